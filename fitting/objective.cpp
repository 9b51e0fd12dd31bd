#include "fitting/objective.h"

#include "fitting/blocks.h"
#include "fitting/evaluation_trace.h"
#include "likelihood/survey_loglik.h"
#include "platform/checked_int.h"

namespace dogpop {

void evaluate_objective(int n, const double* xc, double* fc, int* iuser_first,
                        const double* user_first) {
  const IntegerBlock iuser(iuser_first, {"FUNCT1", "IUSER"});
  const ParameterBlock user(user_first, {"FUNCT1", "USER"});
  const CheckedView<const double, kMaxScaledVariables> scaled(xc, {"FUNCT1", "XC"});

  const int icall = checked_add("FUNCT1", "the evaluation counter IUSER(100)",
                                iuser(kCounterPosition), 1);
  iuser(kCounterPosition) = icall;

  DecodedBlocks blocks;
  decode_blocks(iuser, user, &blocks);

  // Later free variables win when two name the same parameter.
  for (int i = 1; i <= n; ++i) {
    const int j = blocks.ifree(i);
    blocks.parms.set(j, scaled(i) / blocks.fact(j));
  }

  const double tdog = blocks.parms(1);
  const double sdog = blocks.parms(2);
  const double cum = blocks.parms(3) / 100.0;
  const double cm = blocks.parms(4) / 100.0;
  const double uov = blocks.parms(5) / 100.0;
  const double pseen = blocks.parms(6) / 100.0;

  *fc = -survey_loglik(tdog, sdog, cum, cm, pseen, blocks.isurv,
                       blocks.k.leading(blocks.isurv), blocks.m.leading(blocks.isurv),
                       blocks.marked_confined, blocks.marked_unconfined, blocks.smc,
                       blocks.smucv, blocks.smucuv, blocks.sumc, blocks.sumucv, blocks.sumucuv,
                       uov);

  if (icall < kTracedBelow) write_trace_record(icall, *fc, xc, n);
}

void DOGPOP_PLATFORM_CALL objective_callback(const int* n, const double* xc, double* fc,
                                             int* iuser, double* user) {
  evaluate_objective(*n, xc, fc, iuser, user);
}

}  // namespace dogpop
