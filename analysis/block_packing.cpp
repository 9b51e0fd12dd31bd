#include "analysis/block_packing.h"

#include <algorithm>

namespace dogpop_analysis {

FitBlocks pack_blocks(const ZoneData& z, const ZoneSetup& setup, const ParameterValues& values,
                      const std::vector<int>& free_parameters, int counter_start) {
  FitBlocks b;
  b.n = static_cast<int>(free_parameters.size());
  // IFREE(1..n) name the free parameters (numbered from 1); the rest of the
  // six slots take the held ones, so all six stay distinct.
  int slot = 0;
  for (int p : free_parameters) b.iuser[slot++] = p + 1;
  for (int p = 0; p < kParameterCount; ++p) {
    if (std::find(free_parameters.begin(), free_parameters.end(), p) == free_parameters.end()) {
      b.iuser[slot++] = p + 1;
    }
  }
  int pos = kFirstDataIndex;
  for (int v : {z.marked_confined, z.marked_unconfined, z.smc, z.smucv, z.smucuv, z.sumc,
                z.sumucv, z.sumucuv, z.surveys}) {
    b.iuser[pos++] = v;
  }
  for (int s = 0; s < z.surveys; ++s) b.iuser[pos++] = z.k[s];
  for (int s = 0; s < z.surveys; ++s) b.iuser[pos++] = z.m[s];  // straight after the K counts
  b.iuser[kCounterIndex] = counter_start;

  for (int p = 0; p < kParameterCount; ++p) {
    const ParameterSetup& pp = setup.parameter[p];
    double* entry = &b.user[kEntrySlots * p];
    entry[0] = values[p];
    entry[1] = pp.scale;
    entry[2] = pp.lower;  // the two slots the library ignores
    entry[3] = pp.upper;
  }
  for (int i = 0; i < b.n; ++i) {
    const int p = free_parameters[i];
    const ParameterSetup& pp = setup.parameter[p];
    b.xc[i] = std::min(std::max(values[p], pp.lower), pp.upper) * pp.scale;
    b.bl[i] = pp.lower * pp.scale;
    b.bu[i] = pp.upper * pp.scale;
  }
  return b;
}

ParameterValues unpack_point(const FitBlocks& b, const ParameterValues& values,
                             const std::vector<int>& free_parameters) {
  ParameterValues out = values;
  for (int i = 0; i < b.n; ++i) {
    const int p = free_parameters[i];
    out[p] = b.xc[i] / b.user[kEntrySlots * p + 1];
  }
  return out;
}

}  // namespace dogpop_analysis
