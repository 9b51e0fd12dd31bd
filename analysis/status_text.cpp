#include "analysis/status_text.h"

#include <array>
#include <string>

#include "platform/minimise.h"

namespace dogpop_analysis {
namespace {

using dogpop::MinimiseStatus;

// What a user of a zone's fit can do about each outcome, in words every
// front end can use; the minimiser says what happened.
const char* advice(MinimiseStatus status) {
  switch (status) {
    case MinimiseStatus::kBudgetSpent:
      return "; give start values or fix a parameter";
    case MinimiseStatus::kNoFiniteStart:
      return "; give other start values";
    case MinimiseStatus::kBadArguments:
      return "; check the settings";
    default:
      return "";
  }
}

constexpr int kStatusCount = 5;  // IFAIL 0..4

}  // namespace

const char* status_text(int ifail) {
  // Formed once, on first use (thread-safe); the last is for an unknown status.
  static const std::array<std::string, kStatusCount + 1> texts = [] {
    std::array<std::string, kStatusCount + 1> t;
    for (int i = 0; i <= kStatusCount; ++i) {
      const auto status = static_cast<MinimiseStatus>(i);
      t[i] = std::string(dogpop::status_text(status)) + advice(status);
    }
    return t;
  }();
  return texts[ifail >= 0 && ifail < kStatusCount ? ifail : kStatusCount].c_str();
}

bool status_converged(int ifail) {
  return dogpop::minimum_found(static_cast<MinimiseStatus>(ifail));
}

}  // namespace dogpop_analysis
