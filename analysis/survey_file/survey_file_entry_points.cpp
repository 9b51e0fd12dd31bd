// The survey-file reader behind the C interface: one handle owns the zones
// or problems and every text handed out from them.
#include <memory>
#include <new>

#include "dogpop_analysis.h"
#include "analysis/survey_file/survey_file.h"

using namespace dogpop_analysis;

struct dogpop_survey_file {
  SurveyRead read;
};

extern "C" {

dogpop_survey_file* dogpop_read_survey_file(const char* path) {
  try {
    auto out = std::make_unique<dogpop_survey_file>();
    read_survey_path(path ? path : "", &out->read);
    return out.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

dogpop_survey_file* dogpop_read_survey_text(const char* text, size_t size, const char* name) {
  try {
    auto out = std::make_unique<dogpop_survey_file>();
    read_survey_memory(std::string_view(text ? text : "", text ? size : 0), name ? name : "input",
                       &out->read);
    return out.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void dogpop_survey_file_free(dogpop_survey_file* file) { delete file; }

size_t dogpop_survey_zone_count(const dogpop_survey_file* file) {
  return file ? file->read.file.zones.size() : 0;
}

size_t dogpop_survey_problem_count(const dogpop_survey_file* file) {
  return file ? file->read.file.problems.size() : 0;
}

int dogpop_survey_zone_at(const dogpop_survey_file* file, size_t index, dogpop_survey_zone* out) {
  *out = dogpop_survey_zone{};
  if (!file || index >= file->read.file.zones.size()) return 1;
  const SurveyZone& z = file->read.file.zones[index];
  out->name = z.name.c_str();
  out->name_size = z.name.size();
  out->line = z.line;
  out->counts = z.counts;
  return 0;
}

int dogpop_survey_problem_at(const dogpop_survey_file* file, size_t index,
                             dogpop_file_problem* out) {
  *out = dogpop_file_problem{};
  if (!file || index >= file->read.file.problems.size()) return 1;
  const FileProblem& p = file->read.file.problems[index];
  out->line = p.line;
  out->column = p.column;
  const std::string& text = file->read.problem_texts[index];
  out->message = p.message.c_str();
  out->message_size = p.message.size();
  out->text = text.c_str();
  out->text_size = text.size();
  return 0;
}

int64_t dogpop_survey_windows1252_line(const dogpop_survey_file* file) {
  return file ? file->read.file.windows1252_from_line : 0;
}

const char* dogpop_survey_encoding_note(const dogpop_survey_file* file) {
  return file ? file->read.encoding_note.c_str() : "";
}

}  // extern "C"
