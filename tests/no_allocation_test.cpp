// The exported routines allocate nothing: every heap allocation of the
// process is counted (malloc and friends replaced for the whole process,
// which also covers operator new) around calls of each routine.
#include <atomic>
#include <cstddef>
#include <cstdio>

#include <gtest/gtest.h>

#include "dogpop.h"
#include "worked_example.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);

static std::atomic<long> allocations{0};

void* malloc(size_t size) {
  ++allocations;
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  ++allocations;
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  ++allocations;
  return __libc_realloc(p, size);
}
void* memalign(size_t alignment, size_t size) {
  ++allocations;
  return __libc_memalign(alignment, size);
}
}

namespace {

TEST(NoAllocation, ExportedRoutinesAllocateNothing) {
  dogpop_test::Survey s;
  dogpop_test::Blocks b;
  const int n = 2;
  const double xc[12] = {1.0, 0.5};
  double fc = 0.0;
  // Standard output's buffer is the C library's, made on its first use.
  std::printf("warming up standard output\n");
  std::fflush(stdout);

  const long before = allocations.load();
  double sum = 0.0;
  for (int round = 0; round < 3; ++round) {
    const int cells = 42;
    const double p[6] = {0.12, 0.108, 0.072, 0.21, 0.294, 0.196};
    const int k[6] = {4, 5, 3, 10, 12, 8};
    sum += LOGMULTI(&cells, p, k);
    const double trials = 10.5, half = 0.5;
    const int three = 3;
    sum += LOGBIN(&trials, &half, &three);
    sum += LOGLIK(&s.tdog, &s.sdog, &s.cum, &s.cm, &s.pseen, &s.isurv, s.k.data(), s.m.data(),
                  &s.marked_confined, &s.marked_unconfined, &s.smc, &s.smucv, &s.smucuv,
                  &s.sumc, &s.sumucv, &s.sumucuv, &s.uov);
    b.at(100) = 0;  // traced calls, which write to standard output
    FUNCT1(&n, xc, &fc, b.iuser.data(), b.user.data());
    b.at(100) = 30;  // untraced calls
    FUNCT1(&n, xc, &fc, b.iuser.data(), b.user.data());
    sum += fc;
    // A complete fit, its first evaluations traced.
    const int ibound = 0, liw = 20, lw = 500;
    double bl[12] = {0.31, 0.01}, bu[12] = {50.0, 0.99}, x[12] = {1.0, 0.5}, f, w[500];
    int iw[20], ifail = 1;
    b.at(100) = 0;
    N_E04JYF(&n, &ibound, bl, bu, x, &f, iw, &liw, w, &lw, b.iuser.data(), b.user.data(), &ifail);
    sum += f;
  }
  EXPECT_EQ(allocations.load() - before, 0);

  // The count sees an allocation made from inside a shared library.
  std::FILE* f = std::tmpfile();
  EXPECT_GT(allocations.load(), before);
  if (f != nullptr) std::fclose(f);
  EXPECT_TRUE(sum == sum);
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
