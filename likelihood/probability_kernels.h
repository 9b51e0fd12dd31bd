// Log-probabilities of a six-cell multinomial outcome and of a binomial
// outcome whose number of trials may be any real number.
#pragma once

namespace dogpop {

constexpr int kMultinomialCells = 6;

// ln of n! / (k(1)!...k(6)!) * prod p(i)^k(i). A cell whose probability is
// zero, negative or NaN adds no probability term, whatever its count; its
// -ln k(i)! term still counts. Nothing is checked: the caller sees to it that
// the counts sum to n and the probabilities to 1.
double log_multinomial(int n, const double* p, const int* k);

// ln of Gamma(n+1) / (Gamma(k+1) Gamma(n-k+1)) * p^k * (1-p)^(n-k). Both
// logarithms are always taken, so p outside (0, 1) gives NaN or infinity.
double log_binomial(double n, double p, int k);

}  // namespace dogpop
