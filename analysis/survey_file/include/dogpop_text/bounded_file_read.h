// Reads an input file whole, but never more than a stated size nor a line
// longer than a stated length: /dev/zero, /dev/urandom, a pipe or a file of
// the wrong kind are refused once a limit is passed, reading no further.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dogpop_analysis.h"

namespace dogpop_analysis {

struct ReadLimits {
  std::uint64_t max_bytes;
  std::uint64_t max_line_bytes;
};

// The survey file's limits.
constexpr ReadLimits kInputFileLimits{DOGPOP_SURVEY_FILE_MAX_BYTES,
                                      DOGPOP_SURVEY_FILE_MAX_LINE_BYTES};

// Settings and design files: a few hundred bytes each, a MiB with room for
// any comments. Their TOML reader takes some 25 times a text's size (75 MB
// of one long list took 1.8 GB), so a larger one is refused before it is read.
constexpr ReadLimits kSmallFileLimits{std::uint64_t{1} << 20, DOGPOP_SURVEY_FILE_MAX_LINE_BYTES};

// Returns "" and fills *text, or the one-line reason the file is refused
// ("cannot read PATH: ..."). A regular file larger than the limit is refused
// from its size, before reading.
std::string read_bounded_file(const std::string& path, const ReadLimits& limits,
                              std::string* text);

// The same limits for a text already in memory (a file a browser read, say):
// "" or the reason it is refused, as read_bounded_file words it for `name`.
std::string check_text_limits(std::string_view text, const std::string& name,
                              const ReadLimits& limits);

// A descriptor of the file at `path` opened to read its bytes as they are
// (no CRLF undone, never a controlling terminal, closed across exec), or -1
// with errno set.
int open_for_reading(const std::string& path);

// The reasons a file over a limit is refused, after `cannot` ("cannot read
// PATH: "), for a reader that checks the limits as it goes.
std::string too_large(const std::string& cannot, const ReadLimits& limits);
std::string too_long_line(const std::string& cannot, std::int64_t line, const ReadLimits& limits);

// Line and line-length bookkeeping over a text that arrives in pieces.
class LineLengthGuard {
 public:
  explicit LineLengthGuard(std::uint64_t max_line_bytes) : max_(max_line_bytes) {}
  // Counts `size` more bytes; false once the current line is longer than the limit.
  bool add(const char* bytes, std::uint64_t size);
  std::int64_t line() const { return line_; }  // 1-based, of the last byte added

 private:
  std::uint64_t max_;
  std::uint64_t length_ = 0;  // bytes of the current line so far
  std::int64_t line_ = 1;
  bool after_cr_ = false;
};

}  // namespace dogpop_analysis
