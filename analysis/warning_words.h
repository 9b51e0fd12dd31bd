// A zone's warnings in words, made from the warnings as data in one place:
// the technical words, one sentence per warning, and the plain words, for
// campaign managers rather than statisticians: what is uncertain, how far,
// and what would settle it. A plain sentence goes without its zone's name,
// for a front end to put after it ("Kibera South: street dogs could be
// anywhere from 0 to 46; ...").
#pragma once

#include <string>
#include <vector>

#include "analysis/zone_result.h"
#include "analysis/zone_warnings.h"

namespace dogpop_analysis {

// The kind's key in reports: "open end", "end not found", ...
const char* warning_kind_name(WarningKind kind);

// One warning as the reports print it, for the statistician.
std::string technical_words(const Warning& warning);

// The zone's warnings (and the parameters its data cannot tell) in plain words.
std::vector<std::string> plain_words(const ZoneResult& result);

}  // namespace dogpop_analysis
