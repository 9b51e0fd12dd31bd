// The six model parameters as the command shows them: names, units and
// numbering are the analysis layer's.
#pragma once

#include <optional>
#include <string>

#include "dogpop_reports/result_model.h"

namespace dogpop_cli {

// Parameter by name, whatever the case; nullopt for anything else.
inline std::optional<int> parameter_by_name(const std::string& name) {
  const int p = dogpop_parameter_by_name(name.c_str());
  return p < 0 ? std::nullopt : std::optional<int>(p);
}

}  // namespace dogpop_cli
