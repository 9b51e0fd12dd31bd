// The worked example's field data, unpacked for LOGLIK and packed into the
// blocks as a host packs them, shared by the tests.
#pragma once

#include <array>

namespace dogpop_test {

struct Survey {
  double tdog = 100, sdog = 20, cum = 0.3, cm = 0.4, pseen = 0.5, uov = 0.6;
  int isurv = 2;
  std::array<int, 5> k{25, 30, 0, 0, 0};
  std::array<int, 5> m{5, 7, 0, 0, 0};
  int marked_confined = 10, marked_unconfined = 20;
  int smc = 4, smucv = 5, smucuv = 3, sumc = 10, sumucv = 12, sumucuv = 8;
};

// IUSER and USER with TDOG and PSEEN free: IFREE = 1 6 3 4 5 2, values and
// scales (100, 0.01) (20, 0.1) (30, 0.01) (40, 0.01) (60, 0.01) (50, 0.01).
struct Blocks {
  std::array<int, 100> iuser{};
  std::array<double, 100> user{};

  Blocks() {
    const int ifree[6] = {1, 6, 3, 4, 5, 2};
    const int data[13] = {10, 20, 4, 5, 3, 10, 12, 8, 2, 25, 30, 5, 7};
    const double value[6] = {100, 20, 30, 40, 60, 50};
    const double scale[6] = {0.01, 0.1, 0.01, 0.01, 0.01, 0.01};
    for (int i = 0; i < 6; ++i) iuser[i] = ifree[i];
    for (int i = 0; i < 13; ++i) iuser[7 + i] = data[i];
    for (int p = 0; p < 6; ++p) {
      user[4 * p] = value[p];
      user[4 * p + 1] = scale[p];
      user[4 * p + 2] = -7.0;  // the two slots the library ignores
      user[4 * p + 3] = -9.0;
    }
  }
  int& at(int position) { return iuser[position - 1]; }
};

// The Part's reference values, to 7 decimals.
constexpr double kLogLik = -17.5154527;
constexpr double kStreetCountLL = -5.4865926;
constexpr double kStreetCompLL = -3.5110560;
constexpr double kCompoundLL = -8.5178041;

}  // namespace dogpop_test
