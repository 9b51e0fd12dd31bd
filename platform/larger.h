// The larger or smaller of two numbers that are never NaN, and a value held
// within bounds, inline: std::fmax and std::fmin are library calls, which
// the inner loops of the minimiser cannot afford.
#pragma once

namespace dogpop {

inline double larger(double a, double b) { return a > b ? a : b; }
inline double smaller(double a, double b) { return a < b ? a : b; }
inline double clamped(double lower, double upper, double v) { return smaller(upper, larger(lower, v)); }

}  // namespace dogpop
