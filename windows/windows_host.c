/*
 * A Windows host of dogpop.dll (32- or 64-bit, as built), as a spreadsheet macro or a desktop
 * program uses it: loads the DLL by name at run time, looks up the five
 * routines, evaluates the worked examples and runs one fit, and compares
 * every result with the Linux build's (REFERENCE_FILE, written by
 * dogpop_platform_reference). The fit's trace, written by the DLL to this
 * process's standard output, is captured in TRACE_FILE and checked.
 *
 *   dogpop_windows_host.exe REFERENCE_FILE TRACE_FILE
 *
 * Exit status 0 when every check holds.
 */
#include <windows.h>

#include <fcntl.h>
#include <io.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "platform_cases.h"

#define TRACED_EVALUATIONS 19

static int failures = 0;

static void failed(const char* what, const char* detail) {
  ++failures;
  printf("FAILED  %s: %s\n", what, detail);
}

/* GetProcAddress hands back a generic function address; each routine's own
   type comes from the table. */
typedef void (*any_routine)(void);

static any_routine resolve(HMODULE dll, const char* name) {
  any_routine found = (any_routine)GetProcAddress(dll, name);
  if (found)
    printf("resolved %s\n", name);
  else
    failed(name, "not found in dogpop.dll's export table");
  return found;
}

static int load_routines(HMODULE dll, struct routine_table* r) {
  r->logmulti = (logmulti_routine)resolve(dll, "LOGMULTI");
  r->logbin = (logbin_routine)resolve(dll, "LOGBIN");
  r->loglik = (loglik_routine)resolve(dll, "LOGLIK");
  r->funct1 = (funct1_routine)resolve(dll, "FUNCT1");
  r->fit = (fit_routine)resolve(dll, "N_E04JYF");
  return r->logmulti && r->logbin && r->loglik && r->funct1 && r->fit;
}

/* Standard output goes to PATH until end_capture: the DLL writes through the
   same C runtime, so its trace lands there too. */
static int begin_capture(const char* path) {
  fflush(stdout);
  int saved = _dup(1);
  int file = _open(path, _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (saved < 0 || file < 0 || _dup2(file, 1) != 0) {
    failed("capture", "cannot send standard output to the trace file");
    return -1;
  }
  _close(file);
  return saved;
}

static void end_capture(int saved) {
  fflush(stdout);
  _dup2(saved, 1);
  _close(saved);
}

/* One record "ICALL FC XC(1) .. XC(N)" for each of the first
   min(evaluations, 19) evaluations, numbered from 1, and nothing else. */
static void check_trace(const char* path, int free_variables, int evaluations) {
  const int expected = evaluations < TRACED_EVALUATIONS ? evaluations : TRACED_EVALUATIONS;
  FILE* in = fopen(path, "rb");
  if (!in) {
    failed("trace", "the captured trace cannot be read");
    return;
  }
  char line[1024], detail[1200];
  int records = 0;
  while (fgets(line, sizeof line, in)) {
    ++records;
    char* cursor = line;
    char* end;
    long icall = strtol(cursor, &end, 10);
    int fields = end == cursor ? 0 : 1;
    for (cursor = end;; cursor = end) {
      (void)strtod(cursor, &end);
      if (end == cursor) break;
      ++fields;
    }
    while (*cursor == ' ' || *cursor == '\r' || *cursor == '\n') ++cursor;
    if (icall != records || fields != free_variables + 2 || *cursor != '\0') {
      snprintf(detail, sizeof detail, "record %d is not \"%d FC XC(1)..XC(%d)\": %s", records,
               records, free_variables, line);
      failed("trace", detail);
    }
  }
  fclose(in);
  printf("trace: %d records for %d evaluations\n", records, evaluations);
  if (evaluations <= TRACED_EVALUATIONS)
    failed("trace", "the fit stopped within the traced evaluations, so the end of the "
                    "trace went untested");
  if (records != expected) {
    snprintf(detail, sizeof detail, "%d records where %d evaluations should leave %d", records,
             evaluations, expected);
    failed("trace", detail);
  }
}

static int agrees(double windows, double linux_value, enum agreement rule) {
  if (windows == linux_value) return 1;
  const double difference = fabs(windows - linux_value);
  switch (rule) {
    case AGREE_LOGLIK: return difference <= 1e-12 * fabs(linux_value);
    case AGREE_POINT: return difference <= 1e-6 * fabs(linux_value);
    case AGREE_MINIMUM: return difference <= 1e-9 * fabs(linux_value);
    case AGREE_EXACTLY: return 0;
    case AGREE_NOT_REQUIRED: return 1;
  }
  return 0;
}

static void compare_with_linux(const struct case_values* windows, const char* reference_path) {
  FILE* in = fopen(reference_path, "r");
  if (!in) {
    failed("reference", "the Linux build's values cannot be read");
    return;
  }
  char name[128], number[64], detail[256];
  int matched = 0, identical = 0;
  printf("%-26s %-25s %-25s\n", "value", "Windows", "Linux");
  while (fscanf(in, "%127s %63s", name, number) == 2) {
    const double linux_value = strtod(number, 0);
    const struct case_value* mine = find_case_value(windows, name);
    if (!mine) {
      failed(name, "in the Linux values but not evaluated here");
      continue;
    }
    ++matched;
    if (memcmp(&mine->value, &linux_value, sizeof linux_value) == 0) ++identical;
    const int ok = agrees(mine->value, linux_value, mine->rule);
    printf("%-26s %-25.17g %-25.17g%s\n", name, mine->value, linux_value,
           ok ? "" : "  <- differs");
    if (!ok) {
      snprintf(detail, sizeof detail, "%.17g on Windows, %.17g on Linux", mine->value,
               linux_value);
      failed(name, detail);
    }
  }
  fclose(in);
  printf("%d of %d values bit-identical to the Linux build's\n", identical, matched);
  if (matched != windows->count) {
    snprintf(detail, sizeof detail, "%d of the %d values evaluated here have a Linux value",
             matched, windows->count);
    failed("reference", detail);
  }
}

int main(int argc, char** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: %s REFERENCE_FILE TRACE_FILE\n", argv[0]);
    return 2;
  }
  HMODULE dll = LoadLibraryA("dogpop.dll");
  if (!dll) {
    printf("FAILED  LoadLibrary(\"dogpop.dll\"): error %lu\n", (unsigned long)GetLastError());
    return 1;
  }
  char where[MAX_PATH];
  if (GetModuleFileNameA(dll, where, sizeof where)) printf("loaded %s\n", where);

  struct routine_table routines;
  if (!load_routines(dll, &routines)) return 1;

  struct case_values values = {0};
  run_worked_examples(&routines, &values);

  int free_variables = 0, evaluations = 0;
  const int saved = begin_capture(argv[2]);
  if (saved < 0) return 1;
  run_fit_case(&routines, &values, &free_variables, &evaluations);
  end_capture(saved);
  check_trace(argv[2], free_variables, evaluations);

  compare_with_linux(&values, argv[1]);

  if (!FreeLibrary(dll)) failed("FreeLibrary", "the DLL did not unload");
  printf("%s: %d checks failed\n", failures ? "FAILED" : "passed", failures);
  return failures ? 1 : 0;
}
