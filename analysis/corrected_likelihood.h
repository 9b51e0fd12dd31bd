// The log-likelihood with known corrections for lost marks and for marked
// dogs counted more (or less) readily than unmarked ones: LOGLIK's compound
// survey term, and normal terms for the street counts with the corrected
// means and variances (street_fit.h). It lives beside LOGLIK, which hosts
// keep as it is; with no correction the analysis uses LOGLIK itself.
#pragma once

#include "analysis/parameters.h"
#include "analysis/zone_data.h"

namespace dogpop_analysis {

double corrected_loglik(const ZoneData& zone, const ParameterValues& values);

// Its parts: LOGLIK's compound survey term; one street count's normal
// log-density (with no spread the count is its mean for certain, as in
// LOGLIK); and one street survey's two counts at the values given.
double compound_survey_loglik(const ZoneData& zone, const ParameterValues& values);
double count_log_density(int count, double mean, double variance);
double street_survey_loglik(const ZoneData& zone, const ParameterValues& values, int survey);

}  // namespace dogpop_analysis
