// Any IUSER and USER blocks, free-variable count and point through FUNCT1,
// which decodes the blocks afresh on every call. Blocks outside the
// routine's contract end the process on purpose (a fatal error naming the
// fault), so the harness keeps to the contract and looks for everything else.
#include <cstddef>
#include <cstdint>

#include <fuzzer/FuzzedDataProvider.h>

#include "dogpop.h"

namespace {

constexpr int kBlockSize = 100;
constexpr int kMaxFreeVariables = 6;
constexpr int kMaxScaledVariables = 12;
constexpr int kMaxStreetSurveys = DOGPOP_MAX_STREET_SURVEYS;
// Each count at most 2^24 in size: no sum of them overflows an int, an
// overflow the library reports as a fatal error by design.
constexpr int kCountMagnitude = 1 << 24;
// The evaluation counter starts past the traced calls, so nothing is printed.
constexpr int kFirstUntracedCall = 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  int iuser[kBlockSize] = {0};
  double user[kBlockSize] = {0};
  double xc[kMaxScaledVariables] = {0};

  const int n = in.ConsumeIntegralInRange(-1, kMaxFreeVariables);
  for (int i = 0; i < 6; ++i) iuser[i] = in.ConsumeIntegralInRange(1, 6);   // IFREE(1..6)
  iuser[6] = in.ConsumeIntegral<int>();                                     // unused slot
  for (int i = 7; i < 15; ++i) {                                            // marking, compound
    iuser[i] = in.ConsumeIntegralInRange(-kCountMagnitude, kCountMagnitude);
  }
  iuser[15] = in.ConsumeIntegralInRange(-3, kMaxStreetSurveys);             // ISURV
  for (int i = 16; i < 26; ++i) {                                           // K then M
    iuser[i] = in.ConsumeIntegralInRange(-kCountMagnitude, kCountMagnitude);
  }
  iuser[kBlockSize - 1] = kFirstUntracedCall + in.ConsumeIntegralInRange(0, 1000);
  for (double& u : user) u = in.ConsumeFloatingPoint<double>();
  for (double& x : xc) x = in.ConsumeFloatingPoint<double>();

  double fc = 0;
  FUNCT1(&n, xc, &fc, iuser, user);
  return 0;
}
