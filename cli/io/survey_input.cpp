#include "cli/io/survey_input.h"

#include <new>

namespace dogpop_cli {
namespace {

SurveyFile opened(dogpop_survey_file* handle) {
  if (!handle) throw std::bad_alloc();
  SurveyFile out;
  out.handle.reset(handle);
  const size_t problems = dogpop_survey_problem_count(handle);
  for (size_t i = 0; i < problems; ++i) {
    dogpop_file_problem p;
    dogpop_survey_problem_at(handle, i, &p);
    // A file that could not be read at all is the command's own complaint.
    const std::string text(p.text, p.text_size);
    out.problems.push_back(p.line == 0 ? "dogpop: " + text : text);
  }
  out.encoding_note = dogpop_survey_encoding_note(handle);
  return out;
}

SurveyInput every_zone(SurveyFile file) {
  SurveyInput out;
  out.zones.reserve(file.zone_count());
  for (size_t i = 0; i < file.zone_count(); ++i) out.zones.push_back(file.zone(i));
  out.problems = std::move(file.problems);
  out.encoding_note = std::move(file.encoding_note);
  return out;
}

}  // namespace

size_t SurveyFile::zone_count() const { return dogpop_survey_zone_count(handle.get()); }

ZoneData SurveyFile::zone(size_t index) const {
  dogpop_survey_zone z;
  dogpop_survey_zone_at(handle.get(), index, &z);
  return {std::string(z.name, z.name_size), z.line, z.counts, z.own};
}

SurveyFile open_survey_file(const std::string& path) {
  return opened(dogpop_read_survey_file(path.c_str()));
}

SurveyInput read_survey_input(const std::string& path) { return every_zone(open_survey_file(path)); }

SurveyInput read_survey_text(const std::string& text, const std::string& name) {
  return every_zone(opened(dogpop_read_survey_text(text.data(), text.size(), name.c_str())));
}

}  // namespace dogpop_cli
