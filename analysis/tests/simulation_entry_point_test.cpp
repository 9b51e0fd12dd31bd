// The simulator through its C interface, as a front end calls it: the same
// counts as the simulator inside, and every argument out of range refused
// with the output left alone.
#include <gtest/gtest.h>

#include <cmath>

#include "dogpop_analysis.h"

namespace {

dogpop_population example() {
  dogpop_population p{};
  p.tdog = 200;
  p.sdog = 40;
  p.marked_percent = 50;
  p.cum = 40;
  p.cm = 30;
  p.uov = 60;
  p.pseen = 50;
  return p;
}

TEST(SimulationEntryPoint, CountsOfTheModelThroughPlainStructs) {
  const dogpop_population p = example();
  dogpop_zone z;
  ASSERT_EQ(dogpop_simulate_zone(&p, 2, 20, DOGPOP_ROAMING_ANEW, 1, 0, &z), 0);
  // The counts pinned for this seed in the simulator's own tests.
  const int got[] = {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc,
                     z.sumucv, z.sumucuv, z.k[0], z.m[0], z.k[1], z.m[1]};
  const int pinned[] = {33, 67, 6, 2, 7, 6, 7, 4, 36, 14, 33, 21};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(got[i], pinned[i]) << "count " << i;
  EXPECT_EQ(z.surveys, 2);
  EXPECT_EQ(z.k[2] + z.m[2] + z.k[4] + z.m[4], 0) << "surveys not made are 0";
  EXPECT_EQ(dogpop_marked_dogs(&p), 100);

  dogpop_zone same;
  ASSERT_EQ(dogpop_simulate_zone(&p, 2, 20, DOGPOP_ROAMING_SAME, 1, 0, &same), 0);
  EXPECT_EQ(same.marked_confined, z.marked_confined) << "the same dogs under either rule";
  EXPECT_EQ(same.sumucuv, z.sumucuv);
}

TEST(SimulationEntryPoint, ArgumentsOutOfRangeAreRefused) {
  struct Bad {
    const char* what;
    dogpop_population population;
    int surveys;
    double compound;
    int roaming;
  };
  auto with = [](auto change) {
    dogpop_population p = example();
    change(p);
    return p;
  };
  const Bad cases[] = {
      {"no compound dogs", with([](auto& p) { p.tdog = 0; }), 2, 20, DOGPOP_ROAMING_ANEW},
      {"too many dogs", with([](auto& p) { p.sdog = DOGPOP_MAX_SIMULATED_DOGS + 1; }), 2, 20,
       DOGPOP_ROAMING_ANEW},
      {"negative street dogs", with([](auto& p) { p.sdog = -1; }), 2, 20, DOGPOP_ROAMING_ANEW},
      {"share above 100", with([](auto& p) { p.uov = 100.5; }), 2, 20, DOGPOP_ROAMING_ANEW},
      {"share not a number", with([](auto& p) { p.pseen = std::nan(""); }), 2, 20,
       DOGPOP_ROAMING_ANEW},
      {"marked share below 0", with([](auto& p) { p.marked_percent = -1; }), 2, 20,
       DOGPOP_ROAMING_ANEW},
      {"six street surveys", example(), 6, 20, DOGPOP_ROAMING_ANEW},
      {"negative street surveys", example(), -1, 20, DOGPOP_ROAMING_ANEW},
      {"compound survey above 100", example(), 2, 101, DOGPOP_ROAMING_ANEW},
      {"unknown roaming", example(), 2, 20, 2},
  };
  for (const Bad& c : cases) {
    dogpop_zone z{};
    z.smc = 12345;
    EXPECT_EQ(dogpop_simulate_zone(&c.population, c.surveys, c.compound, c.roaming, 1, 0, &z), 1)
        << c.what;
    EXPECT_EQ(z.smc, 12345) << c.what;
  }
  const dogpop_population p = example();
  EXPECT_EQ(dogpop_simulate_zone(nullptr, 2, 20, DOGPOP_ROAMING_ANEW, 1, 0, nullptr), 1);
  EXPECT_EQ(dogpop_simulate_zone(&p, 2, 20, DOGPOP_ROAMING_ANEW, 1, 0, nullptr), 1);
  EXPECT_EQ(dogpop_marked_dogs(nullptr), -1);
}

}  // namespace
