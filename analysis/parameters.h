// The six model parameters: their names, units and the range in which a
// value means something.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "dogpop_analysis.h"
#include "analysis/quantities.h"

namespace dogpop_analysis {

// Index i is model parameter number i + 1 of the library's blocks.
enum Parameter { kTdog, kSdog, kCum, kCm, kUov, kPseen, kParameterCount };
static_assert(int{kParameterCount} == int{DOGPOP_PARAMETER_COUNT} && int{kPseen} == int{DOGPOP_PSEEN},
              "one numbering of the parameters");

using ParameterValues = std::array<double, kParameterCount>;

inline const dogpop_quantity& parameter_quantity(int p) { return kParameterQuantities[p]; }

inline const char* parameter_name(int p) { return kParameterQuantities[p].name; }

// As the reports print them next to a value: "dogs" or "%".
inline const char* parameter_unit(int p) { return unit_after_value(kParameterQuantities[p]); }

inline bool is_percentage(int p) { return kParameterQuantities[p].unit[0] == 'p'; }

// Parameter by name, whatever the case; nullopt for anything else.
std::optional<int> parameter_by_name(const std::string& name);

// Shares strictly inside (0, 100): at 0 or 100 a counted category would have
// no chance at all. Dogs: TDOG above 0, SDOG 0 or more.
bool in_meaningful_range(int p, double v);

// Inside the model's domain, where its likelihood is defined: a finite
// value, TDOG above 0, SDOG 0 or more, a share from 0 to 100 percent.
bool in_model_domain(int p, double v);
const char* meaningful_range_text(int p);

}  // namespace dogpop_analysis
