/*
 * A Windows host of dogpop_analysis.dll's spreadsheet entry points that
 * calls them as the VBA module (dogpop.bas) does from Excel: the DLL loaded
 * by path at run time, each routine found by its plain name and called
 * __stdcall (32-bit VBA knows no other convention), every argument of the
 * type a Declare line gives it: Long as int32_t, Double as double, ByRef
 * Double as double*, the handle as a pointer-sized integer (LongPtr), and
 * texts as the UTF-16 of a BSTR, StrPtr(s), with its length: the sheet's
 * text made with SysAllocStringLen as VBA makes a String, and each answer
 * read into a String of String$(n, 0) asked for again when it was too short.
 *
 *   dogpop_sheet_host.exe SURVEY_FILE RESULTS_FILE
 *
 * Reads SURVEY_FILE (UTF-8, as a sheet's cells hold it once Excel has
 * opened the file), fits it, and writes what the module writes into the
 * cells, as tab-separated UTF-8 lines (the numbers with every digit; the
 * cells show them to the decimals written beside):
 *   zone   INDEX  NAME  LINE  VERDICT
 *   value  INDEX  QUANTITY  PART  DECIMALS  VALUE
 * or, when the fit is refused, the problems one a line on standard output
 * and exit status 2. Exit status 1 for a fault of the host or the DLL.
 */
#include <windows.h>
#include <oleauto.h>

#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* For its constants alone: the routines are called through the types below. */
#include "dogpop_spreadsheet.h"

/* As the module's Declare lines state them. */
typedef int32_t(WINAPI* version_routine)(void);
typedef intptr_t(WINAPI* fit_routine)(const uint16_t* text, int32_t length, const uint16_t* name,
                                      int32_t name_length, int32_t flags, double coverage_target,
                                      double level);
typedef void(WINAPI* free_routine)(intptr_t sheet);
typedef int32_t(WINAPI* count_routine)(intptr_t sheet);
typedef int32_t(WINAPI* indexed_text_routine)(intptr_t sheet, int32_t index, uint16_t* buffer,
                                              int32_t capacity);
typedef int32_t(WINAPI* zone_text_routine)(intptr_t sheet, int32_t zone, int32_t text,
                                           uint16_t* buffer, int32_t capacity);
typedef int32_t(WINAPI* zone_line_routine)(intptr_t sheet, int32_t zone);
typedef int32_t(WINAPI* value_routine)(intptr_t sheet, int32_t zone, int32_t quantity,
                                       int32_t part, double* value);
typedef int32_t(WINAPI* decimals_routine)(int32_t quantity);
typedef int32_t(WINAPI* quantity_text_routine)(int32_t quantity, int32_t text, uint16_t* buffer,
                                               int32_t capacity);

#define PARTS 4 /* DOGPOP_SHEET_ESTIMATE .. DOGPOP_SHEET_UPPER */
/* The module's first guess at an answer's length, in characters. */
#define FIRST_BUFFER 256

static const char* const part_names[PARTS] = {"estimate", "se", "lower", "upper"};

static HMODULE dll;

/* GetProcAddress hands back a generic function address; each routine's own
   type is the Declare line's. */
typedef void (*any_routine)(void);

static any_routine routine(const char* name) {
  any_routine found = (any_routine)GetProcAddress(dll, name);
  if (!found) {
    printf("FAILED  %s is not exported under its plain name\n", name);
    exit(1);
  }
  return found;
}

/* The text of a routine answering into a String: the module's loop. */
typedef int32_t (*asker)(void* context, uint16_t* buffer, int32_t capacity);

static char* as_utf8(const uint16_t* text, int length) {
  int size = WideCharToMultiByte(CP_UTF8, 0, (LPCWCH)text, length, NULL, 0, NULL, NULL);
  char* out = malloc((size_t)size + 1);
  WideCharToMultiByte(CP_UTF8, 0, (LPCWCH)text, length, out, size, NULL, NULL);
  out[size] = '\0';
  return out;
}

static char* answer(asker ask, void* context) {
  int32_t capacity = FIRST_BUFFER;
  for (;;) {
    BSTR buffer = SysAllocStringLen(NULL, (UINT)capacity); /* String$(capacity, 0) */
    const int32_t length = ask(context, (uint16_t*)buffer, capacity);
    if (length <= capacity) {
      char* out = as_utf8((const uint16_t*)buffer, length);
      SysFreeString(buffer);
      return out;
    }
    SysFreeString(buffer);
    capacity = length;
  }
}

struct indexed_question {
  indexed_text_routine routine;
  intptr_t sheet;
  int32_t index;
};
static int32_t ask_indexed(void* c, uint16_t* buffer, int32_t capacity) {
  struct indexed_question* q = c;
  return q->routine(q->sheet, q->index, buffer, capacity);
}

struct zone_question {
  zone_text_routine routine;
  intptr_t sheet;
  int32_t zone, text;
};
static int32_t ask_zone(void* c, uint16_t* buffer, int32_t capacity) {
  struct zone_question* q = c;
  return q->routine(q->sheet, q->zone, q->text, buffer, capacity);
}

struct quantity_question {
  quantity_text_routine routine;
  int32_t quantity, text;
};
static int32_t ask_quantity(void* c, uint16_t* buffer, int32_t capacity) {
  struct quantity_question* q = c;
  return q->routine(q->quantity, q->text, buffer, capacity);
}

/* The file's bytes as the String a sheet's cells make: UTF-16. */
static BSTR read_as_string(const char* path) {
  FILE* in = fopen(path, "rb");
  if (!in) return NULL;
  static char bytes[1 << 22];
  const size_t size = fread(bytes, 1, sizeof bytes, in);
  fclose(in);
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, NULL, 0);
  BSTR text = SysAllocStringLen(NULL, (UINT)length);
  MultiByteToWideChar(CP_UTF8, 0, bytes, (int)size, text, length);
  return text;
}

/* The DLL beside this program, by its full path, as the module loads it
   from the workbook's folder. */
static HMODULE load_beside(const wchar_t* name) {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(NULL, path, MAX_PATH);
  wchar_t* slash = wcsrchr(path, L'\\');
  if (length == 0 || !slash || (size_t)(slash + 1 - path) + wcslen(name) >= MAX_PATH) return NULL;
  wcscpy(slash + 1, name);
  return LoadLibraryExW(path, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
}

int main(int argc, char** argv) {
  if (argc != 3) {
    printf("usage: dogpop_sheet_host.exe SURVEY_FILE RESULTS_FILE\n");
    return 1;
  }
  dll = load_beside(L"dogpop_analysis.dll");
  if (!dll) {
    printf("FAILED  dogpop_analysis.dll (or dogpop.dll beside it) could not be loaded\n");
    return 1;
  }
  version_routine version = (version_routine)routine("dogpop_sheet_interface_version");
  fit_routine fit = (fit_routine)routine("dogpop_sheet_fit");
  free_routine release = (free_routine)routine("dogpop_sheet_free");
  count_routine problem_count = (count_routine)routine("dogpop_sheet_problem_count");
  indexed_text_routine problem = (indexed_text_routine)routine("dogpop_sheet_problem");
  count_routine zone_count = (count_routine)routine("dogpop_sheet_zone_count");
  zone_line_routine zone_line = (zone_line_routine)routine("dogpop_sheet_zone_line");
  zone_text_routine zone_text = (zone_text_routine)routine("dogpop_sheet_zone_text");
  value_routine value = (value_routine)routine("dogpop_sheet_value");
  decimals_routine decimals = (decimals_routine)routine("dogpop_sheet_quantity_decimals");
  quantity_text_routine quantity_text = (quantity_text_routine)routine("dogpop_sheet_quantity_text");
  if (version() != DOGPOP_SHEET_INTERFACE_VERSION) {
    printf("FAILED  the DLL's spreadsheet interface is version %d, the module's %d\n",
           (int)version(), DOGPOP_SHEET_INTERFACE_VERSION);
    return 1;
  }

  BSTR text = read_as_string(argv[1]);
  if (!text) {
    printf("FAILED  %s could not be read\n", argv[1]);
    return 1;
  }
  BSTR name = SysAllocString(L"Survey");
  const intptr_t sheet = fit((const uint16_t*)text, (int32_t)SysStringLen(text),
                             (const uint16_t*)name, (int32_t)SysStringLen(name), 0, 0.0, 0.0);
  SysFreeString(text);
  SysFreeString(name);
  if (!sheet) {
    printf("FAILED  the fit ran out of memory\n");
    return 1;
  }
  const int32_t problems = problem_count(sheet);
  if (problems > 0) {
    for (int32_t i = 0; i < problems; ++i) {
      struct indexed_question q = {problem, sheet, i};
      char* line = answer(ask_indexed, &q);
      printf("%s\n", line);
      free(line);
    }
    release(sheet);
    return 2;
  }

  FILE* out = fopen(argv[2], "wb");
  if (!out) {
    printf("FAILED  %s could not be written\n", argv[2]);
    return 1;
  }
  char* quantity_names[DOGPOP_SHEET_QUANTITY_COUNT];
  for (int32_t q = 0; q < DOGPOP_SHEET_QUANTITY_COUNT; ++q) {
    struct quantity_question question = {quantity_text, q, DOGPOP_SHEET_NAME};
    quantity_names[q] = answer(ask_quantity, &question);
  }
  const int32_t zones = zone_count(sheet);
  for (int32_t z = 0; z < zones; ++z) {
    struct zone_question name_q = {zone_text, sheet, z, DOGPOP_SHEET_ZONE_NAME};
    struct zone_question verdict_q = {zone_text, sheet, z, DOGPOP_SHEET_VERDICT};
    char* zone_name = answer(ask_zone, &name_q);
    char* verdict = answer(ask_zone, &verdict_q);
    fprintf(out, "zone\t%d\t%s\t%d\t%s\n", (int)z, zone_name, (int)zone_line(sheet, z), verdict);
    free(zone_name);
    free(verdict);
    for (int32_t q = 0; q < DOGPOP_SHEET_QUANTITY_COUNT; ++q) {
      for (int32_t p = 0; p < PARTS; ++p) {
        double v = 0;
        if (value(sheet, z, q, p, &v)) {
          fprintf(out, "value\t%d\t%s\t%s\t%d\t%.17g\n", (int)z, quantity_names[q], part_names[p],
                  (int)decimals(q), v);
        }
      }
    }
  }
  for (int32_t q = 0; q < DOGPOP_SHEET_QUANTITY_COUNT; ++q) free(quantity_names[q]);
  fclose(out);
  release(sheet);
  printf("fitted %d zones of %s through the spreadsheet entry points\n", (int)zones, argv[1]);
  return 0;
}
