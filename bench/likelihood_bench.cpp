// LOGLIK, FUNCT1 and LOGMULTI against their floors: the seven ln Gamma calls
// and the logarithms and square roots each routine cannot avoid, measured in
// the same run with the same arguments.
#include <benchmark/benchmark.h>

#include <cmath>

#include "dogpop.h"
#include "platform/log_gamma.h"
#include "ratio_report.h"

namespace {

// A five-survey zone at a point inside the model's domain.
struct Zone {
  double tdog = 412.0, sdog = 63.0, cum = 0.34, cm = 0.52, pseen = 0.41, uov = 0.57;
  int isurv = 5;
  int k[5] = {61, 55, 70, 58, 66};
  int m[5] = {9, 12, 8, 11, 10};
  int marked_confined = 57, marked_unconfined = 49;
  int cells[6] = {14, 6, 5, 31, 22, 19};
  double p[6] = {0.072, 0.051, 0.038, 0.254, 0.276, 0.309};
};

double ln_gamma(double x) {
  int ifail = 1;
  return S14ABF(&x, &ifail);
}

// What any evaluation of the multinomial term costs: seven ln Gamma calls and
// six logarithms of the cell probabilities.
double multinomial_floor(Zone& z) {
  int n = 0;
  for (int c : z.cells) n += c;
  double sum = ln_gamma(n + 1.0);
  for (int i = 0; i < 6; ++i) {
    benchmark::DoNotOptimize(z.p[i]);
    sum += ln_gamma(z.cells[i] + 1.0) + std::log(z.p[i]);
  }
  return sum;
}

// The likelihood adds the two normal deviations: two square roots and two
// logarithms of them.
double likelihood_floor(Zone& z) {
  double v1 = z.sdog * 0.2, v2 = z.uov * 7.0;
  benchmark::DoNotOptimize(v1);
  benchmark::DoNotOptimize(v2);
  return multinomial_floor(z) + std::log(std::sqrt(v1)) + std::log(std::sqrt(v2));
}

// The divisions the written arithmetic asks for, which no reordering can
// turn into multiplications without changing the last bits: 16 in the
// likelihood (ten normal terms, six cell probabilities) and 10 more in the
// objective (six scaled variables, four percentages).
double divisions(Zone& z, int count) {
  double sum = 0.0;
  for (int i = 0; i < count; ++i) {
    double numerator = z.tdog + i;
    benchmark::DoNotOptimize(numerator);
    sum += numerator / z.sdog;
  }
  return sum;
}

void BM_likelihood_floor_with_divisions(benchmark::State& state) {
  Zone z;
  for (auto _ : state) benchmark::DoNotOptimize(likelihood_floor(z) + divisions(z, 16));
}

void BM_objective_floor_with_divisions(benchmark::State& state) {
  Zone z;
  for (auto _ : state) benchmark::DoNotOptimize(likelihood_floor(z) + divisions(z, 26));
}

void BM_LOGMULTI(benchmark::State& state) {
  Zone z;
  int n = 0;
  for (int c : z.cells) n += c;
  for (auto _ : state) {
    benchmark::DoNotOptimize(z.p);
    benchmark::DoNotOptimize(LOGMULTI(&n, z.p, z.cells));
  }
}

void BM_LOGMULTI_floor(benchmark::State& state) {
  Zone z;
  for (auto _ : state) benchmark::DoNotOptimize(multinomial_floor(z));
}

void BM_LOGLIK_5_surveys(benchmark::State& state) {
  Zone z;
  const int* c = z.cells;
  for (auto _ : state) {
    benchmark::DoNotOptimize(z.tdog);
    benchmark::DoNotOptimize(LOGLIK(&z.tdog, &z.sdog, &z.cum, &z.cm, &z.pseen, &z.isurv, z.k,
                                    z.m, &z.marked_confined, &z.marked_unconfined, &c[0], &c[1],
                                    &c[2], &c[3], &c[4], &c[5], &z.uov));
  }
}

void BM_likelihood_floor(benchmark::State& state) {
  Zone z;
  for (auto _ : state) benchmark::DoNotOptimize(likelihood_floor(z));
}

void BM_FUNCT1_untraced(benchmark::State& state) {
  Zone z;
  int iuser[100] = {1, 2, 3, 4, 5, 6};
  double user[100] = {0};
  int pos = 7;
  iuser[pos++] = z.marked_confined;
  iuser[pos++] = z.marked_unconfined;
  for (int c : z.cells) iuser[pos++] = c;
  iuser[pos++] = z.isurv;
  for (int v : z.k) iuser[pos++] = v;
  for (int v : z.m) iuser[pos++] = v;
  const double values[6] = {z.tdog, z.sdog, 100 * z.cum, 100 * z.cm, 100 * z.uov, 100 * z.pseen};
  const double scales[6] = {0.01, 0.01, 0.01, 0.01, 0.01, 0.01};
  double xc[12] = {0};
  for (int p = 0; p < 6; ++p) {
    user[4 * p] = values[p];
    user[4 * p + 1] = scales[p];
    xc[p] = values[p] * scales[p];
  }
  const int n = 6;
  double fc = 0.0;
  iuser[99] = 19;  // the trace is off from here on
  for (auto _ : state) {
    if (iuser[99] > 2000000000) iuser[99] = 19;
    benchmark::DoNotOptimize(xc);
    FUNCT1(&n, xc, &fc, iuser, user);
    benchmark::DoNotOptimize(fc);
  }
}

BENCHMARK(BM_LOGMULTI);
BENCHMARK(BM_LOGMULTI_floor);
BENCHMARK(BM_LOGLIK_5_surveys);
BENCHMARK(BM_likelihood_floor);
BENCHMARK(BM_FUNCT1_untraced);
BENCHMARK(BM_likelihood_floor_with_divisions);
BENCHMARK(BM_objective_floor_with_divisions);

}  // namespace

int main(int argc, char** argv) {
  return dogpop_bench::run_with_ratios(argc, argv,
                                       {{"BM_LOGLIK_5_surveys", "BM_likelihood_floor", 1.3},
                                        {"BM_FUNCT1_untraced", "BM_likelihood_floor", 1.5},
                                        {"BM_LOGMULTI", "BM_LOGMULTI_floor", 0},
                                        {"BM_LOGLIK_5_surveys", "BM_likelihood_floor_with_divisions", 0},
                                        {"BM_FUNCT1_untraced", "BM_objective_floor_with_divisions", 0}});
}
