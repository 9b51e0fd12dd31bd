// The search for one end of an interval: from a value inside, step outward
// toward a limit until the log-likelihood has dropped as far as the end
// asks, then narrow the bracket. Profile intervals ask a fixed drop,
// calibrated ones a drop that varies with the value; each makes its own
// sense of an end the search cannot settle.
#pragma once

#include <functional>

namespace dogpop_analysis {

// The log-likelihood's drop below its maximum at a value (half the
// likelihood-ratio statistic), and the drop an end has there.
struct Reading {
  double drop;
  double target;
};

struct Probed {
  double value;
  Reading reading;
};

using ReadingAt = std::function<Reading(double value)>;

enum class EndOutcome {
  kEnd,           // a value whose drop is within the tolerance of its target
  kLimit,         // the limit, still inside
  kJump,          // the bracket closed on a jump past the target: no value has it
  kEdge,          // the bracket closed on a jump to no likelihood at all
  kNotBracketed,  // the outward steps ran out, still inside
  kNotNarrowed,   // the narrowing steps ran out
};

struct EndSearch {
  EndOutcome outcome;
  // The end at kEnd, the limit at kLimit, else the farthest value known inside.
  double value;
  // The drop at `value` (at kLimit: at the farthest value probed inside).
  double drop;
  // The nearest value known outside, once there is a bracket.
  double outside;
};

// Values of a quantity between `estimate` and `limit` this close are one.
double value_resolution(double estimate, double limit);

// Outward from `from` (inside) toward `limit`, the first step `first_step`
// (a tenth of the room when not positive), then narrowing.
EndSearch search_end(const ReadingAt& read, const Probed& from, double limit, double resolution,
                     double first_step, double tolerance);

// Narrows a bracket: `inside` short of its target, `outside` past it. Each
// step is the secant point of the signed root of twice the drop (regula
// falsi with the Anderson-Bjorck rule), kept at least 2 % of the bracket
// from either end, and the midpoint only while the outside has no
// likelihood.
EndSearch narrow_end(const ReadingAt& read, const Probed& inside, const Probed& outside,
                     double tolerance);

}  // namespace dogpop_analysis
