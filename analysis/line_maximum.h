// The maximum of a function of one variable on a closed range, by Brent's
// method (golden sections with parabolic steps), with the range's ends
// compared too, since a street survey's best chance of seeing a dog can be
// its bound.
#pragma once

#include <functional>

namespace dogpop_analysis {

struct LineMaximum {
  double x = 0, value = 0;
  bool at_lower = false, at_upper = false;  // the maximum is that end of the range
};

// `tolerance` is the absolute resolution in x.
LineMaximum line_maximum(const std::function<double(double)>& f, double lower, double upper,
                         double tolerance);

}  // namespace dogpop_analysis
