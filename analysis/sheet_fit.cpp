// A sheet's survey text read by the survey-file reader and fitted by the fit
// run, as `dogpop fit` reads and fits a file, and each zone's results kept
// as the cells the spreadsheet macro writes. Apart from the entry points, so
// that no container's code is exported with them.
#include "analysis/sheet_fit.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "dogpop_analysis.h"
#include "dogpop_spreadsheet.h"
#include "dogpop_text/text_encoding.h"

namespace {

constexpr int kParts = 4;  // estimate, standard error, lower and upper end

// What the sheet shows of one zone; the full result is not kept, so a
// hundred thousand zones take some hundred megabytes, not gigabytes.
struct SheetZone {
  std::string name, verdict, status, warnings, own_settings;
  int64_t line = 0;
  bool has[DOGPOP_SHEET_QUANTITY_COUNT][kParts] = {};
  double value[DOGPOP_SHEET_QUANTITY_COUNT][kParts] = {};
};

struct Fit {
  std::string name;
  dogpop_survey_file* file = nullptr;
  std::vector<SheetZone> zones;
  std::vector<std::string> problems;
  Fit() = default;
  Fit(const Fit&) = delete;
  Fit& operator=(const Fit&) = delete;
  ~Fit() { dogpop_survey_file_free(file); }
};

void set(SheetZone* z, int quantity, int part, bool has, double value) {
  z->has[quantity][part] = has;
  z->value[quantity][part] = has ? value : 0;
}

void set_interval(SheetZone* z, int quantity, const dogpop_interval& interval) {
  set(z, quantity, DOGPOP_SHEET_LOWER, interval.found, interval.lower);
  set(z, quantity, DOGPOP_SHEET_UPPER, interval.found, interval.upper);
}

SheetZone sheet_zone(const dogpop_survey_zone& zone, const dogpop_result& r) {
  SheetZone z;
  z.name.assign(zone.name, zone.name_size);
  z.line = zone.line;
  z.verdict = dogpop_verdict_text(r.coverage_verdict);
  z.status = r.status;
  const int shown = std::min(r.plain_warning_count, DOGPOP_MAX_WARNINGS);
  for (int w = 0; w < shown; ++w) z.warnings += (w ? "\n" : "") + std::string(r.plain_warning[w]);
  char own[DOGPOP_TEXT_SIZE];
  dogpop_zone_settings_text(&zone.own, own);
  z.own_settings = own;
  // As the command's reports: a parameter the data say nothing about has
  // no estimate; one held by the user keeps its value.
  for (int p = 0; p < DOGPOP_PARAMETER_COUNT; ++p) {
    const dogpop_parameter_result& pr = r.parameter[p];
    set(&z, p, DOGPOP_SHEET_ESTIMATE, pr.role != DOGPOP_NOT_IDENTIFIED, pr.value);
    set(&z, p, DOGPOP_SHEET_SE, pr.has_se, pr.se);
    set_interval(&z, p, pr.interval);
  }
  for (int d = 0; d < DOGPOP_DERIVED_COUNT; ++d) {
    const dogpop_derived_result& dr = r.derived[d];
    const int q = DOGPOP_PARAMETER_COUNT + d;
    set(&z, q, DOGPOP_SHEET_ESTIMATE, dr.has_value, dr.value);
    set_interval(&z, q, dr.interval);
  }
  return z;
}

std::string line_of(const Fit& fit, size_t index) {
  dogpop_survey_zone zone;
  dogpop_survey_zone_at(fit.file, index, &zone);
  return fit.name + ": line " + std::to_string(zone.line) + ": zone \"" +
         std::string(zone.name, zone.name_size) + "\": ";
}

int take_zone(void* context, size_t index, const dogpop_result* result,
              const dogpop_problems* problems) {
  Fit& fit = *static_cast<Fit*>(context);
  if (problems) {
    const int kept = std::min(problems->count, DOGPOP_MAX_PROBLEMS);
    for (int i = 0; i < kept; ++i) {
      fit.problems.push_back(line_of(fit, index) + problems->problem[i].message);
    }
    return 0;
  }
  dogpop_survey_zone zone;
  dogpop_survey_zone_at(fit.file, index, &zone);
  fit.zones.push_back(sheet_zone(zone, *result));
  return 0;
}

void fit_text(const std::string& text, int32_t flags, double coverage_target, double level,
              Fit* fit) {
  dogpop_survey_file* file = dogpop_read_survey_text_with(
      text.data(), text.size(), fit->name.c_str(), static_cast<unsigned>(flags));
  if (!file) throw std::bad_alloc();
  fit->file = file;
  for (size_t i = 0; i < dogpop_survey_problem_count(file); ++i) {
    dogpop_file_problem p;
    dogpop_survey_problem_at(file, i, &p);
    fit->problems.emplace_back(p.text, p.text_size);
  }
  if (fit->problems.empty()) {
    dogpop_settings settings;
    dogpop_default_settings(&settings);
    if (coverage_target != 0) settings.coverage_target = coverage_target;
    if (level != 0) settings.level = level;
    dogpop_problems problems;
    dogpop_run_options options{};  // one job per hardware thread
    if (dogpop_fit_survey_file(file, &settings, &options, take_zone, fit, &problems) ==
            DOGPOP_RUN_REFUSED &&
        fit->problems.empty()) {
      const int kept = std::min(problems.count, DOGPOP_MAX_PROBLEMS);
      for (int i = 0; i < kept; ++i)
        fit->problems.push_back(fit->name + ": " + problems.problem[i].message);
    }
  }
}

// Copies up to `capacity` code units of UTF-8 `text`, as UTF-16, and says
// how many the whole text takes.
int32_t hand_over(std::string_view text, uint16_t* buffer, int32_t capacity) {
  const std::u16string wide = dogpop_analysis::utf8_to_utf16(text);
  const size_t copied =
      buffer ? std::min(wide.size(), static_cast<size_t>(std::max(capacity, 0))) : 0;
  std::copy(wide.begin(), wide.begin() + static_cast<std::ptrdiff_t>(copied), buffer);
  return static_cast<int32_t>(std::min<size_t>(wide.size(), INT32_MAX));
}

std::string from_utf16(const uint16_t* text, int32_t length) {
  if (!text || length <= 0) return {};
  std::u16string wide(static_cast<size_t>(length), u'\0');
  std::copy(text, text + length, wide.begin());
  return dogpop_analysis::utf16_to_utf8(wide);
}

}  // namespace

struct dogpop_sheet {
  std::vector<SheetZone> zones;
  std::vector<std::string> problems;
  std::string notes;
};

namespace {

const SheetZone* zone_at(const dogpop_sheet* sheet, int32_t zone) {
  if (!sheet || zone < 0 || static_cast<size_t>(zone) >= sheet->zones.size()) return nullptr;
  return &sheet->zones[static_cast<size_t>(zone)];
}

const dogpop_quantity* quantity_of(int32_t quantity) {
  return quantity < DOGPOP_PARAMETER_COUNT
             ? dogpop_parameter_quantity(quantity)
             : dogpop_derived_quantity(quantity - DOGPOP_PARAMETER_COUNT);
}

}  // namespace

namespace dogpop_analysis {

dogpop_sheet* sheet_fit(const uint16_t* text, int32_t length, const uint16_t* name,
                        int32_t name_length, int32_t flags, double coverage_target, double level) {
  // Nothing may be thrown into VBA: memory running out gives NULL.
  try {
    Fit fit;
    fit.name = from_utf16(name, name_length);
    if (fit.name.empty()) fit.name = "sheet";
    fit_text(from_utf16(text, length), flags, coverage_target, level, &fit);
    // What the sheet shows outlives the reader's handle: its notes are kept as text.
    auto* sheet = new dogpop_sheet;
    sheet->notes = dogpop_survey_notes(fit.file);
    if (fit.problems.empty()) sheet->zones = std::move(fit.zones);
    sheet->problems = std::move(fit.problems);
    return sheet;
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

void sheet_free(dogpop_sheet* sheet) { delete sheet; }

int32_t sheet_problem_count(const dogpop_sheet* sheet) {
  return sheet ? static_cast<int32_t>(sheet->problems.size()) : 0;
}

int32_t sheet_problem(const dogpop_sheet* sheet, int32_t index, uint16_t* buffer,
                      int32_t capacity) {
  if (!sheet || index < 0 || static_cast<size_t>(index) >= sheet->problems.size()) return 0;
  return hand_over(sheet->problems[static_cast<size_t>(index)], buffer, capacity);
}

int32_t sheet_notes(const dogpop_sheet* sheet, uint16_t* buffer, int32_t capacity) {
  return sheet ? hand_over(sheet->notes, buffer, capacity) : 0;
}

int32_t sheet_zone_count(const dogpop_sheet* sheet) {
  return sheet ? static_cast<int32_t>(sheet->zones.size()) : 0;
}

int32_t sheet_zone_line(const dogpop_sheet* sheet, int32_t zone) {
  const SheetZone* z = zone_at(sheet, zone);
  return z ? static_cast<int32_t>(z->line) : 0;
}

int32_t sheet_zone_text(const dogpop_sheet* sheet, int32_t zone, int32_t text, uint16_t* buffer,
                        int32_t capacity) {
  const SheetZone* z = zone_at(sheet, zone);
  if (!z) return 0;
  switch (text) {
    case DOGPOP_SHEET_ZONE_NAME:
      return hand_over(z->name, buffer, capacity);
    case DOGPOP_SHEET_VERDICT:
      return hand_over(z->verdict, buffer, capacity);
    case DOGPOP_SHEET_STATUS:
      return hand_over(z->status, buffer, capacity);
    case DOGPOP_SHEET_WARNINGS:
      return hand_over(z->warnings, buffer, capacity);
    case DOGPOP_SHEET_OWN_SETTINGS:
      return hand_over(z->own_settings, buffer, capacity);
    default:
      return 0;
  }
}

int32_t sheet_value(const dogpop_sheet* sheet, int32_t zone, int32_t quantity, int32_t part,
                    double* value) {
  const SheetZone* z = zone_at(sheet, zone);
  if (!z || quantity < 0 || quantity >= DOGPOP_SHEET_QUANTITY_COUNT || part < 0 || part >= kParts ||
      !z->has[quantity][part] || !value) {
    return 0;
  }
  *value = z->value[quantity][part];
  return 1;
}

int32_t sheet_quantity_decimals(int32_t quantity) {
  if (quantity < 0 || quantity >= DOGPOP_SHEET_QUANTITY_COUNT) return -1;
  return quantity_of(quantity)->decimals;
}

int32_t sheet_quantity_text(int32_t quantity, int32_t text, uint16_t* buffer, int32_t capacity) {
  if (quantity < 0 || quantity >= DOGPOP_SHEET_QUANTITY_COUNT) return 0;
  const dogpop_quantity* q = quantity_of(quantity);
  switch (text) {
    case DOGPOP_SHEET_NAME:
      return hand_over(q->name, buffer, capacity);
    case DOGPOP_SHEET_LABEL:
      return hand_over(q->label, buffer, capacity);
    case DOGPOP_SHEET_UNIT:
      return hand_over(q->unit, buffer, capacity);
    default:
      return 0;
  }
}

}  // namespace dogpop_analysis
