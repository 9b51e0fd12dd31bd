// The six model parameters as the host sees them: their names, units and the
// range in which a value means something.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace dogpop_cli {

// Index i is model parameter number i + 1 of the library's blocks.
enum Parameter { kTdog, kSdog, kCum, kCm, kUov, kPseen, kParameterCount };

using ParameterValues = std::array<double, kParameterCount>;

inline const char* parameter_name(int p) {
  static const char* const names[] = {"TDOG", "SDOG", "CUM", "CM", "UOV", "PSEEN"};
  return names[p];
}

inline const char* parameter_unit(int p) { return p <= kSdog ? "dogs" : "%"; }

inline bool is_percentage(int p) { return p >= kCum; }

// Parameter by name, whatever the case; nullopt for anything else.
std::optional<int> parameter_by_name(const std::string& name);

}  // namespace dogpop_cli
