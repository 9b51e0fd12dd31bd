#include "fitting/blocks.h"

#include "platform/fatal_error.h"

namespace dogpop {

void decode_blocks(const IntegerBlock& iuser, const ParameterBlock& user, DecodedBlocks* out) {
  for (int i = 1; i <= kModelParameters; ++i) out->ifree.set(i, iuser(i));

  // A running read position, incremented before each read: the first read
  // is position 8, and the M counts follow the last K count.
  int iind = kFirstDataPosition - 1;
  out->marked_confined = iuser(++iind);
  out->marked_unconfined = iuser(++iind);
  out->smc = iuser(++iind);
  out->smucv = iuser(++iind);
  out->smucuv = iuser(++iind);
  out->sumc = iuser(++iind);
  out->sumucv = iuser(++iind);
  out->sumucuv = iuser(++iind);
  out->isurv = iuser(++iind);
  if (out->isurv > kMaxStreetSurveys) {
    fatal_error("FUNCT1", "ISURV = %d is outside 0..%d", out->isurv, kMaxStreetSurveys);
  }
  for (int s = 1; s <= out->isurv; ++s) out->k.set(s, iuser(++iind));
  for (int s = 1; s <= out->isurv; ++s) out->m.set(s, iuser(++iind));

  int ind = 0;
  for (int p = 1; p <= kModelParameters; ++p) {
    out->parms.set(p, user(++ind));
    out->fact.set(p, user(++ind));
    (void)user(++ind);  // slots 3 and 4 of an entry are the host's own
    (void)user(++ind);
  }
}

}  // namespace dogpop
