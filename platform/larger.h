// The larger of two numbers that are never NaN, inline: std::fmax is a
// library call, which the inner loops of the minimiser cannot afford.
#pragma once

namespace dogpop {

inline double larger(double a, double b) { return a > b ? a : b; }

}  // namespace dogpop
