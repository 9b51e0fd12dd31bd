// The evaluation trace: one line per traced evaluation on standard output,
// "ICALL FC XC(1) .. XC(N)", every double with 17 significant digits so that
// it reads back to the same value.
#pragma once

#include "exports/dogpop.h"

namespace dogpop {

// Evaluations whose counter value is below this are traced.
constexpr int kTracedBelow = DOGPOP_TRACED_BELOW;

// Writes the record with a single call and flushes it, so records of fits on
// separate threads never interleave within a line. Allocates nothing.
void write_trace_record(int icall, double fc, const double* xc, int n);

}  // namespace dogpop
