/*
 * dogpop for spreadsheet macros: a sheet laid out like a survey file, fitted
 * as `dogpop fit` fits the file, behind entry points a VBA Declare statement
 * can call. They live in dogpop_analysis.dll beside its C interface
 * (dogpop_analysis.h), which they are built on.
 *
 * Calling convention: __stdcall on 32-bit Windows, what VBA's Declare calls
 * (the rest of the DLL stays cdecl for C hosts); 64-bit Windows has one
 * convention. Every routine is exported under its plain name.
 *
 * Types as VBA hands them over, each argument ByVal but the one Double
 * written back:
 *   int32_t            Long
 *   double             Double
 *   double*            ByRef Double
 *   const uint16_t*    a String's UTF-16 text, StrPtr(s), with its length
 *   uint16_t*          a String made to hold the answer, StrPtr(s), with its
 *                      length: the routine writes up to `capacity` code units
 *                      and returns the whole text's length, so a longer text
 *                      is asked for again with room enough
 *   dogpop_sheet*      LongPtr (Long before Office 2010), the fit's handle
 * Texts go as UTF-16 both ways, not through `ByVal s As String`, which VBA
 * converts to the Windows code page and so loses every character outside it.
 */
#ifndef DOGPOP_SPREADSHEET_H
#define DOGPOP_SPREADSHEET_H

#include <stdint.h>

#include "dogpop_analysis.h"

#if defined(_WIN32) && !defined(_WIN64)
#define DOGPOP_SHEET_CALL __stdcall
#else
#define DOGPOP_SHEET_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever a routine below changes its arguments or meaning: the VBA
   module checks it against its own before any fit. */
#define DOGPOP_SHEET_INTERFACE_VERSION 1

/* The quantities of a zone's results, one numbering: the parameters
   DOGPOP_TDOG .. DOGPOP_PSEEN, then the derived quantities
   DOGPOP_TOTAL_DOGS .. DOGPOP_DOGS_TO_VACCINATE after them. */
#define DOGPOP_SHEET_QUANTITY_COUNT (DOGPOP_PARAMETER_COUNT + DOGPOP_DERIVED_COUNT)

/* Of each quantity: its estimate, standard error and interval ends.
   Derived quantities have no standard error. */
enum dogpop_sheet_part {
  DOGPOP_SHEET_ESTIMATE = 0,
  DOGPOP_SHEET_SE = 1,
  DOGPOP_SHEET_LOWER = 2,
  DOGPOP_SHEET_UPPER = 3
};

/* A quantity's words: its key ("TDOG", "total_dogs"), its label ("dogs kept
   by compounds") and its unit ("dogs", "percent" or ""). */
enum dogpop_sheet_quantity_text {
  DOGPOP_SHEET_NAME = 0,
  DOGPOP_SHEET_LABEL = 1,
  DOGPOP_SHEET_UNIT = 2
};

/* A zone's texts: its name; the verdict against the coverage target
   ("below target", ...); the fit's status; its warnings in plain words, one
   a line; the settings of its own from the sheet ("CUM fixed at 30"). */
enum dogpop_sheet_zone_text {
  DOGPOP_SHEET_ZONE_NAME = 0,
  DOGPOP_SHEET_VERDICT = 1,
  DOGPOP_SHEET_STATUS = 2,
  DOGPOP_SHEET_WARNINGS = 3,
  DOGPOP_SHEET_OWN_SETTINGS = 4
};

typedef struct dogpop_sheet dogpop_sheet;

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_interface_version(void);

/* Reads `length` code units of survey text (the sheet's header row and
   zone rows as CSV), named `name` in its problems, as dogpop_read_survey_text_with
   reads a file with `flags`, and fits every zone as `dogpop fit` does: its
   settings but for the coverage target (percent; 0 for the default) and
   the intervals' level (0 for the default), each zone with its own settings
   from the sheet. Returns the handle that holds the zones' results, or the
   problems that stopped the fit (of the text, the settings or a zone);
   NULL only when memory ran out. */
DOGPOP_ANALYSIS_API dogpop_sheet* DOGPOP_SHEET_CALL dogpop_sheet_fit(
    const uint16_t* text, int32_t length, const uint16_t* name, int32_t name_length,
    int32_t flags, double coverage_target, double level);

/* Releases the handle; NULL is ignored. */
DOGPOP_ANALYSIS_API void DOGPOP_SHEET_CALL dogpop_sheet_free(dogpop_sheet* sheet);

/* The problems that stopped the fit (0: every zone was fitted), and problem
   `index` (from 0) in words, as the command writes it. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_problem_count(const dogpop_sheet* sheet);
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_problem(const dogpop_sheet* sheet,
                                                                   int32_t index, uint16_t* buffer,
                                                                   int32_t capacity);

/* The reader's notes, one a line (rows left out as totals, the encoding);
   empty when there is none. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_notes(const dogpop_sheet* sheet,
                                                                 uint16_t* buffer,
                                                                 int32_t capacity);

/* The zones fitted, in the text's order, and the line of zone `zone` (from
   0) in the text, from 1; 0 for no such zone. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_count(const dogpop_sheet* sheet);
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_line(const dogpop_sheet* sheet,
                                                                     int32_t zone);

/* Text `text` (enum dogpop_sheet_zone_text) of zone `zone`; length 0 for
   no such zone or text. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_text(const dogpop_sheet* sheet,
                                                                     int32_t zone, int32_t text,
                                                                     uint16_t* buffer,
                                                                     int32_t capacity);

/* Part `part` (enum dogpop_sheet_part) of quantity `quantity` of zone
   `zone`: 1 with *value set, or 0 where there is none (no interval, a
   parameter held or not identified, a quantity the data cannot tell). */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_value(const dogpop_sheet* sheet,
                                                                 int32_t zone, int32_t quantity,
                                                                 int32_t part, double* value);

/* The digits after the point every report of the command shows for
   `quantity`, the cell's number format; -1 for no such quantity. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_quantity_decimals(int32_t quantity);

/* Text `text` (enum dogpop_sheet_quantity_text) of `quantity`; length 0 for
   no such quantity or text. */
DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_quantity_text(int32_t quantity,
                                                                         int32_t text,
                                                                         uint16_t* buffer,
                                                                         int32_t capacity);

#ifdef __cplusplus
}
#endif

#endif
