// Hand-made zone results for the HTML report's tests: one zone of each kind
// a reader has to be told apart (estimated with curves and surveys, not
// identified, not converged, partly fixed), one of them with a name full of
// markup.
#pragma once

#include <vector>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli_test {

// Zone 0's name, which must show as text and never as markup.
extern const char* const kMarkupZoneName;

std::vector<dogpop_cli::ZoneResult> hand_made_zones();

// The hand-made zones over and over, `count` of them, each named apart.
std::vector<dogpop_cli::ZoneResult> many_zones(size_t count);

// Judges a hand-made zone against `target` as the analysis layer judges a
// fitted one, its marked dogs read back from its coverage.
void judge(double target, dogpop_cli::ZoneResult* zone);

}  // namespace dogpop_cli_test
