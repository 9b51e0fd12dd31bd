// One zone's field data as read from a survey file, in the library's units:
// counts of dogs, and up to five street surveys.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dogpop_cli {

constexpr int kMaxSurveys = 5;

struct ZoneData {
  std::string name;
  std::int64_t line = 0;  // the file line the zone was read from
  int marked_confined = 0;
  int marked_unconfined = 0;
  int smc = 0, smucv = 0, smucuv = 0, sumc = 0, sumucv = 0, sumucuv = 0;
  int isurv = 0;
  std::array<int, kMaxSurveys> k{};
  std::array<int, kMaxSurveys> m{};

  // Validated input keeps these sums inside the 32-bit range.
  int marked() const { return marked_confined + marked_unconfined; }
  int marked_in_compounds() const { return smc + smucv + smucuv; }
  int unmarked_in_compounds() const { return sumc + sumucv + sumucuv; }
  int compound_total() const { return marked_in_compounds() + unmarked_in_compounds(); }
};

}  // namespace dogpop_cli
