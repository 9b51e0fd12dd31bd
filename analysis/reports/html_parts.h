// Pieces the HTML reports' sections share.
#pragma once

#include <optional>
#include <string>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli::report {

// The anchor of a zone's section, from its place in the file: names can be
// anything, places are unique.
std::string zone_anchor(size_t index);

// A number as shown, with the full value and the JSON field it comes from
// (e.g. "derived.total_dogs.estimate") kept in attributes, so a program can
// read the page back and compare; `title`, when given, its tooltip.
std::string number_span(double value, int decimals, const std::string& json_path,
                        const std::string& title = "");

// "lower – upper" of an interval, each end a number_span under `json_path`;
// a calibrated end's tooltip gives its Monte Carlo standard error.
std::string interval_spans(const Interval& in, int decimals, const std::string& json_path);


// What a parameter is, in words: "dogs kept by compounds".
inline const char* parameter_meaning(int p) { return dogpop_parameter_quantity(p)->label; }

// The decimals shown for each parameter and derived quantity.
inline int parameter_decimals(int p) { return dogpop_parameter_quantity(p)->decimals; }
inline int derived_decimals(int d) { return dogpop_derived_quantity(d)->decimals; }

// A zone's section: its numbers, notes and warnings, and its profile curves
// and street surveys drawn; a light section (for pages of many zones) has
// the tables alone, numbers without the attributes programs read.
std::string zone_section(const ZoneResult& zone, size_t index, bool light = false);

}  // namespace dogpop_cli::report
