// The survey-file reader behind the C interface: one handle owns the zones
// or problems and every text handed out from them.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "dogpop_analysis.h"
#include "analysis/survey_file/survey_file_handle.h"
#include "analysis/input_checks.h"
#include "analysis/parameters.h"

using namespace dogpop_analysis;

namespace {

SurveyReadOptions options_of(unsigned flags) {
  SurveyReadOptions options;
  options.keep_total_rows = (flags & DOGPOP_SURVEY_KEEP_TOTAL_ROWS) != 0;
  options.zones_on_demand = (flags & DOGPOP_SURVEY_ZONES_ON_DEMAND) != 0;
  return options;
}

// The zone a fit run is handing over on this thread, if any.
thread_local const dogpop_survey_file* handed_file = nullptr;
thread_local size_t handed_index = 0;
thread_local const SurveyZone* handed_zone = nullptr;

}  // namespace

namespace dogpop_analysis {

HandedZone::HandedZone(const dogpop_survey_file* file, size_t index, const SurveyZone* zone)
    : file_before_(handed_file), index_before_(handed_index), zone_before_(handed_zone) {
  handed_file = file;
  handed_index = index;
  handed_zone = zone;
}

HandedZone::~HandedZone() {
  handed_file = file_before_;
  handed_index = index_before_;
  handed_zone = zone_before_;
}

const SurveyZone* HandedZone::of(const dogpop_survey_file* file, size_t index) {
  return file == handed_file && index == handed_index ? handed_zone : nullptr;
}

}  // namespace dogpop_analysis

extern "C" {

dogpop_survey_file* dogpop_read_survey_file_with(const char* path, unsigned flags) {
  try {
    auto out = std::make_unique<dogpop_survey_file>();
    read_survey_path(path ? path : "", &out->read, options_of(flags));
    return out.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

dogpop_survey_file* dogpop_read_survey_text_with(const char* text, size_t size, const char* name,
                                                 unsigned flags) {
  try {
    auto out = std::make_unique<dogpop_survey_file>();
    read_survey_memory(std::string_view(text ? text : "", text ? size : 0), name ? name : "input",
                       &out->read, options_of(flags));
    return out.release();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

dogpop_survey_file* dogpop_read_survey_file(const char* path) {
  return dogpop_read_survey_file_with(path, 0);
}

dogpop_survey_file* dogpop_read_survey_text(const char* text, size_t size, const char* name) {
  return dogpop_read_survey_text_with(text, size, name, 0);
}

void dogpop_survey_file_free(dogpop_survey_file* file) { delete file; }

size_t dogpop_survey_zone_count(const dogpop_survey_file* file) {
  return file ? file->read.file.zone_count : 0;
}

size_t dogpop_survey_problem_count(const dogpop_survey_file* file) {
  return file ? file->read.file.problems.size() : 0;
}

int dogpop_survey_zone_at(const dogpop_survey_file* file, size_t index, dogpop_survey_zone* out) {
  *out = dogpop_survey_zone{};
  const SurveyZone* handed = HandedZone::of(file, index);
  if (!handed && (!file || index >= file->read.file.zones.size())) return 1;
  const SurveyZone& z = handed ? *handed : file->read.file.zones[index];
  out->name = z.name.c_str();
  out->name_size = z.name.size();
  out->line = z.line;
  out->counts = z.counts;
  out->own = z.own;
  return 0;
}

int dogpop_apply_zone_settings(const dogpop_zone_settings* own, dogpop_settings* settings) {
  if (!own || !settings) return 0;
  int any = 0;
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    if (!own->has_fixed[p]) continue;
    settings->parameter[p].has_fixed = 1;
    settings->parameter[p].fixed = own->fixed[p];
    any = 1;
  }
  if (own->has_mark_retention) {
    settings->mark_retention = own->mark_retention;
    any = 1;
  }
  if (own->has_marked_sighting_ratio) {
    settings->marked_sighting_ratio = own->marked_sighting_ratio;
    any = 1;
  }
  return any;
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

void dogpop_zone_settings_text(const dogpop_zone_settings* own, char text[DOGPOP_TEXT_SIZE]) {
  std::string words;
  const auto add = [&](const std::string& part) { words += (words.empty() ? "" : ", ") + part; };
  if (own) {
    for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
      if (own->has_fixed[p]) add(std::string(parameter_name(p)) + " fixed at " + number_text(own->fixed[p]));
    }
    if (own->has_mark_retention) add("mark retention " + number_text(own->mark_retention) + "%");
    if (own->has_marked_sighting_ratio) {
      add("marked sighting ratio " + number_text(own->marked_sighting_ratio));
    }
  }
  // Six parameters and two corrections stay far inside the buffer.
  const size_t n = std::min(words.size(), static_cast<size_t>(DOGPOP_TEXT_SIZE - 1));
  std::memcpy(text, words.data(), n);
  text[n] = '\0';
}

int dogpop_survey_separator(const dogpop_survey_file* file) {
  return file ? file->read.file.separator : ',';
}

const char* dogpop_survey_notes(const dogpop_survey_file* file) {
  return file ? file->read.notes.c_str() : "";
}

size_t dogpop_survey_left_out_count(const dogpop_survey_file* file) {
  return file ? file->read.file.rows_left_out.size() : 0;
}

}  // extern "C"
