/*
 * Wraps the C survey reader, giving its problems, notes and zones as C++ values. Both ways in,
 * from a path or from text, go through opened, which takes over the reader's handle and copies out
 * the problems and notes. open_survey_file keeps the handle for reading zones one at a time, while
 * every_zone copies them all and lets the handle be freed on return.
 */
#include "dogpop_run_setup/survey_input.h"

#include <new>

namespace dogpop_cli {
namespace {

SurveyFile opened(dogpop_survey_file* handle) {
  // A null handle counts as lack of memory, not as a bad file: defects arrive as problems inside a
  // handle.
  if (!handle) throw std::bad_alloc();
  SurveyFile out;
  // Owned before the copying below, which may throw and would otherwise leak the handle.
  out.handle.reset(handle);
  const size_t problems = dogpop_survey_problem_count(handle);
  for (size_t i = 0; i < problems; ++i) {
    dogpop_file_problem p;
    dogpop_survey_problem_at(handle, i, &p);
    // A file that could not be read at all is the command's own complaint.
    const std::string text(p.text, p.text_size);
    out.problems.push_back(p.line == 0 ? "dogpop: " + text : text);
  }
  out.separator = static_cast<char>(dogpop_survey_separator(handle));
  const std::string notes = dogpop_survey_notes(handle);
  // One note for each line: "a\nb" gives "a" and "b". A newline at the very end adds no empty
  // note, since start then equals the size.
  for (size_t start = 0; start < notes.size();) {
    size_t end = notes.find('\n', start);
    if (end == std::string::npos) end = notes.size();
    out.notes.push_back(notes.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

SurveyInput every_zone(SurveyFile file) {
  SurveyInput out;
  out.zones.reserve(file.zone_count());
  for (size_t i = 0; i < file.zone_count(); ++i) out.zones.push_back(file.zone(i));
  out.problems = std::move(file.problems);
  out.notes = std::move(file.notes);
  out.separator = file.separator;
  return out;
}

unsigned flags(bool keep_total_rows) { return keep_total_rows ? DOGPOP_SURVEY_KEEP_TOTAL_ROWS : 0u; }

}  // namespace

size_t SurveyFile::zone_count() const { return dogpop_survey_zone_count(handle.get()); }

SurveyFileZone SurveyFile::zone(size_t index) const {
  dogpop_survey_zone z;
  dogpop_survey_zone_at(handle.get(), index, &z);
  // The name is copied by its size, not up to a terminator.
  return {std::string(z.name, z.name_size), z.line, z.counts, z.own};
}

SurveyFile open_survey_file(const std::string& path, bool keep_total_rows, bool on_demand) {
  const unsigned demand = on_demand ? DOGPOP_SURVEY_ZONES_ON_DEMAND : 0u;
  return opened(dogpop_read_survey_file_with(path.c_str(), flags(keep_total_rows) | demand));
}

SurveyInput read_survey_input(const std::string& path, bool keep_total_rows) {
  return every_zone(open_survey_file(path, keep_total_rows));
}

SurveyInput read_survey_text(const std::string& text, const std::string& name,
                             bool keep_total_rows) {
  return every_zone(opened(dogpop_read_survey_text_with(text.data(), text.size(), name.c_str(),
                                                        flags(keep_total_rows))));
}

std::string zone_problem_line(const std::string& file, const SurveyFileZone& zone,
                              const std::string& problem) {
  return file + ": line " + std::to_string(zone.line) + ": zone \"" + zone.name + "\": " + problem;
}

}  // namespace dogpop_cli
