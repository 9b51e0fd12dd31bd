// The C interface's survey file, for the analysis layer's own entry points
// (a fit run reads its zones from it).
#pragma once

#include <cstddef>

#include "analysis/survey_file/survey_file.h"

struct dogpop_survey_file {
  dogpop_analysis::SurveyRead read;
};

namespace dogpop_analysis {

// While it lives, zone `index` of `file` is the one a fit run is handing
// over on this thread: dogpop_survey_zone_at gives it, though a file read
// on demand keeps no zone of its own.
class HandedZone {
 public:
  HandedZone(const dogpop_survey_file* file, size_t index, const SurveyZone* zone);
  ~HandedZone();
  HandedZone(const HandedZone&) = delete;
  HandedZone& operator=(const HandedZone&) = delete;
  // The zone handed over, if it is `index` of `file`; else null.
  static const SurveyZone* of(const dogpop_survey_file* file, size_t index);

 private:
  const dogpop_survey_file* file_before_;
  size_t index_before_;
  const SurveyZone* zone_before_;
};

}  // namespace dogpop_analysis
