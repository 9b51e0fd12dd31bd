#include "platform/checked_array.h"

#include <csignal>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/checked_int.h"

namespace {

using dogpop::CheckedArray;
using dogpop::CheckedView;

TEST(CheckedArray, ReadsBackFilledSlotsOneBased) {
  CheckedArray<double, 3> a({"R", "A"});
  a.set(1, 1.5);
  a.set(3, -2.0);
  EXPECT_EQ(a(1), 1.5);
  EXPECT_EQ(a(3), -2.0);
  a.set(2, 0.25);
  EXPECT_EQ(a.data()[1], 0.25);
}

TEST(CheckedArrayDeathTest, IndexOutsideBoundsIsFatal) {
  CheckedArray<int, 5> a({"ROUTINE", "K"});
  EXPECT_DEATH(a.set(6, 1), "^dogpop: fatal error in ROUTINE: K\\(6\\) is outside K\\(1\\.\\.5\\)\n");
  EXPECT_DEATH(a.set(0, 1), "K\\(0\\) is outside");
  EXPECT_DEATH((void)a(-3), "K\\(-3\\) is outside");
}

TEST(CheckedArrayDeathTest, UnfilledSlotIsFatal) {
  CheckedArray<double, 11> a({"FUNCT1", "FACT"});
  for (int i = 1; i <= 6; ++i) a.set(i, 1.0);
  EXPECT_DEATH((void)a(7), "fatal error in FUNCT1: FACT\\(7\\) is read but was never filled");
  EXPECT_DEATH((void)a.leading(8), "FACT\\(7\\) is read but was never filled");
  EXPECT_EQ(a.leading(6)[5], 1.0);
}

TEST(CheckedViewDeathTest, ChecksTheCallersArray) {
  int storage[4] = {1, 2, 3, 4};
  const CheckedView<int, 4> v(storage, {"R", "IUSER"});
  v(4) = 40;
  EXPECT_EQ(storage[3], 40);
  EXPECT_DEATH((void)v(5), "IUSER\\(5\\) is outside IUSER\\(1\\.\\.4\\)");
}

TEST(CheckedIntDeathTest, OverflowIsFatalInBothDirections) {
  EXPECT_EQ(dogpop::checked_add("R", "S", INT_MAX - 1, 1), INT_MAX);
  EXPECT_DEATH((void)dogpop::checked_add("R", "the sum", INT_MAX, 1),
               "fatal error in R: the sum overflows: 2147483647 \\+ 1");
  EXPECT_DEATH((void)dogpop::checked_add("R", "the sum", INT_MIN, -1), "overflows");
}

TEST(FatalErrorDeathTest, FlushesStandardOutputAndAborts) {
  // Output still sitting in the buffer of a redirected standard output (the
  // trace so far) must reach its file before the process ends.
  const std::string path = testing::TempDir() + "dogpop_fatal_flush.txt";
  EXPECT_EXIT(
      {
        if (std::freopen(path.c_str(), "w", stdout) == nullptr) std::_Exit(3);
        std::fputs("1 17.5 1.0\n", stdout);
        dogpop::fatal_error("FUNCT1", "value %d", 7);
      },
      testing::KilledBySignal(SIGABRT), "^dogpop: fatal error in FUNCT1: value 7\n$");
  std::FILE* f = std::fopen(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  char line[64] = {0};
  ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
  std::fclose(f);
  EXPECT_STREQ(line, "1 17.5 1.0\n");
}

}  // namespace
