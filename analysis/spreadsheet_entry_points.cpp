// The spreadsheet macros' entry points (dogpop_spreadsheet.h), each
// forwarding to its work in analysis/sheet_fit.cpp.
#include "analysis/sheet_fit.h"
#include "dogpop_spreadsheet.h"

extern "C" {

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_interface_version(void) {
  return DOGPOP_SHEET_INTERFACE_VERSION;
}

DOGPOP_ANALYSIS_API dogpop_sheet* DOGPOP_SHEET_CALL
dogpop_sheet_fit(const uint16_t* text, int32_t length, const uint16_t* name, int32_t name_length,
                 int32_t flags, double coverage_target, double level) {
  return dogpop_analysis::sheet_fit(text, length, name, name_length, flags, coverage_target, level);
}

DOGPOP_ANALYSIS_API void DOGPOP_SHEET_CALL dogpop_sheet_free(dogpop_sheet* sheet) {
  dogpop_analysis::sheet_free(sheet);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL
dogpop_sheet_problem_count(const dogpop_sheet* sheet) {
  return dogpop_analysis::sheet_problem_count(sheet);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_problem(const dogpop_sheet* sheet,
                                                                   int32_t index, uint16_t* buffer,
                                                                   int32_t capacity) {
  return dogpop_analysis::sheet_problem(sheet, index, buffer, capacity);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_notes(const dogpop_sheet* sheet,
                                                                 uint16_t* buffer,
                                                                 int32_t capacity) {
  return dogpop_analysis::sheet_notes(sheet, buffer, capacity);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_count(const dogpop_sheet* sheet) {
  return dogpop_analysis::sheet_zone_count(sheet);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_line(const dogpop_sheet* sheet,
                                                                     int32_t zone) {
  return dogpop_analysis::sheet_zone_line(sheet, zone);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_zone_text(const dogpop_sheet* sheet,
                                                                     int32_t zone, int32_t text,
                                                                     uint16_t* buffer,
                                                                     int32_t capacity) {
  return dogpop_analysis::sheet_zone_text(sheet, zone, text, buffer, capacity);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_value(const dogpop_sheet* sheet,
                                                                 int32_t zone, int32_t quantity,
                                                                 int32_t part, double* value) {
  return dogpop_analysis::sheet_value(sheet, zone, quantity, part, value);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_quantity_decimals(int32_t quantity) {
  return dogpop_analysis::sheet_quantity_decimals(quantity);
}

DOGPOP_ANALYSIS_API int32_t DOGPOP_SHEET_CALL dogpop_sheet_quantity_text(int32_t quantity,
                                                                         int32_t text,
                                                                         uint16_t* buffer,
                                                                         int32_t capacity) {
  return dogpop_analysis::sheet_quantity_text(quantity, text, buffer, capacity);
}

}  // extern "C"
