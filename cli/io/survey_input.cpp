#include "cli/io/survey_input.h"

#include <memory>
#include <new>

#include "dogpop_analysis.h"

namespace dogpop_cli {
namespace {

using SurveyHandle = std::unique_ptr<dogpop_survey_file, decltype(&dogpop_survey_file_free)>;

SurveyInput from_handle(SurveyHandle file) {
  if (!file) throw std::bad_alloc();
  SurveyInput out;
  const size_t problems = dogpop_survey_problem_count(file.get());
  for (size_t i = 0; i < problems; ++i) {
    dogpop_file_problem p;
    dogpop_survey_problem_at(file.get(), i, &p);
    // A file that could not be read at all is the command's own complaint.
    const std::string text(p.text, p.text_size);
    out.problems.push_back(p.line == 0 ? "dogpop: " + text : text);
  }
  const size_t zones = dogpop_survey_zone_count(file.get());
  out.zones.reserve(zones);
  for (size_t i = 0; i < zones; ++i) {
    dogpop_survey_zone z;
    dogpop_survey_zone_at(file.get(), i, &z);
    out.zones.push_back({std::string(z.name, z.name_size), z.line, z.counts});
  }
  out.encoding_note = dogpop_survey_encoding_note(file.get());
  return out;
}

}  // namespace

SurveyInput read_survey_input(const std::string& path) {
  return from_handle(SurveyHandle(dogpop_read_survey_file(path.c_str()), &dogpop_survey_file_free));
}

SurveyInput read_survey_text(const std::string& text, const std::string& name) {
  return from_handle(SurveyHandle(dogpop_read_survey_text(text.data(), text.size(), name.c_str()),
                                  &dogpop_survey_file_free));
}

}  // namespace dogpop_cli
