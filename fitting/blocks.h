// The two blocks through which the host hands all field data and parameter
// settings to the objective: IUSER (100 integers) and USER (100 doubles).
//
// IUSER: 1-6 the parameter number each free variable drives; 7 unused;
// 8-16 the marking records, the six compound-survey counts and ISURV; then
// the K counts of the street surveys and, packed right after them, the M
// counts; 100 the evaluation counter.
// USER: six entries of four slots, one per model parameter: its value in
// natural units, its scale factor, and two slots the library ignores.
#pragma once

#include "exports/dogpop.h"
#include "likelihood/survey_loglik.h"
#include "platform/checked_array.h"

namespace dogpop {

constexpr int kBlockSize = DOGPOP_BLOCK_SIZE;              // IUSER and USER alike
constexpr int kFirstDataPosition = DOGPOP_FIRST_DATA_POSITION;  // IUSER(8)
constexpr int kCounterPosition = DOGPOP_COUNTER_POSITION;  // IUSER(100)
constexpr int kModelParameters = 6;           // TDOG SDOG CUM CM UOV PSEEN
constexpr int kParameterTableSlots = 11;      // IFREE, PARMS, FACT
constexpr int kSlotsPerParameterEntry = DOGPOP_ENTRY_SLOTS;
constexpr int kMaxScaledVariables = DOGPOP_SCALED_SIZE;   // the declared size of XC, BL, BU
static_assert(kMaxStreetSurveys == DOGPOP_MAX_STREET_SURVEYS, "one limit on street surveys");

using IntegerBlock = CheckedView<int, kBlockSize>;
using ParameterBlock = CheckedView<const double, kBlockSize>;

// Everything the objective reads from the blocks in one evaluation.
struct DecodedBlocks {
  CheckedArray<int, kParameterTableSlots> ifree{{"FUNCT1", "IFREE"}};
  CheckedArray<double, kParameterTableSlots> parms{{"FUNCT1", "PARMS"}};
  CheckedArray<double, kParameterTableSlots> fact{{"FUNCT1", "FACT"}};
  CheckedArray<int, kMaxStreetSurveys> k{{"FUNCT1", "K"}};
  CheckedArray<int, kMaxStreetSurveys> m{{"FUNCT1", "M"}};
  int marked_confined = 0;
  int marked_unconfined = 0;
  int smc = 0, smucv = 0, smucuv = 0, sumc = 0, sumucv = 0, sumucuv = 0;
  int isurv = 0;
};

// Reads IFREE(1..6), the data (positions 8 onwards) and the six parameter
// entries. ISURV above 5 is fatal; ISURV <= 0 reads no street counts.
void decode_blocks(const IntegerBlock& iuser, const ParameterBlock& user, DecodedBlocks* out);

}  // namespace dogpop
