// The spreadsheet entry points' work (dogpop_spreadsheet.h says what each
// does): the entry points of the shared library forward to these.
#pragma once

#include <cstdint>

#include "dogpop_spreadsheet.h"

namespace dogpop_analysis {

dogpop_sheet* sheet_fit(const uint16_t* text, int32_t length, const uint16_t* name,
                        int32_t name_length, int32_t flags, double coverage_target, double level);
void sheet_free(dogpop_sheet* sheet);
int32_t sheet_problem_count(const dogpop_sheet* sheet);
int32_t sheet_problem(const dogpop_sheet* sheet, int32_t index, uint16_t* buffer, int32_t capacity);
int32_t sheet_notes(const dogpop_sheet* sheet, uint16_t* buffer, int32_t capacity);
int32_t sheet_zone_count(const dogpop_sheet* sheet);
int32_t sheet_zone_line(const dogpop_sheet* sheet, int32_t zone);
int32_t sheet_zone_text(const dogpop_sheet* sheet, int32_t zone, int32_t text, uint16_t* buffer,
                        int32_t capacity);
int32_t sheet_value(const dogpop_sheet* sheet, int32_t zone, int32_t quantity, int32_t part,
                    double* value);
int32_t sheet_quantity_decimals(int32_t quantity);
int32_t sheet_quantity_text(int32_t quantity, int32_t text, uint16_t* buffer, int32_t capacity);

}  // namespace dogpop_analysis
