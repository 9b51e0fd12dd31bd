#include "analysis/survey_file/survey_source.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "analysis/survey_file/workbook_bytes.h"
#include "dogpop_text/bounded_file_read.h"
#include "dogpop_text/text_encoding.h"

namespace dogpop_analysis {
namespace {

// One read() of a file: large enough that a pass costs few calls, small
// enough that a pass holds next to nothing.
constexpr size_t kPieceBytes = size_t{1} << 16;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

class MemorySource : public SurveySource {
 public:
  MemorySource(std::string raw, const std::string& name, std::string problem) {
    problem_ = std::move(problem);
    if (problem_.empty()) problem_ = check_text_limits(raw, name, kInputFileLimits);
    if (!problem_.empty()) return;
    workbook_ = workbook_kind(raw);
    if (!workbook_.empty()) return;
    SurveyText text = survey_text_as_utf8(std::move(raw));
    windows1252_from_line_ = text.converted_from_line;
    text_ = std::move(text.utf8);
  }

  std::unique_ptr<Reading> read() const override { return std::make_unique<Whole>(text_); }

 private:
  class Whole : public Reading {
   public:
    explicit Whole(const std::string& text) : text_(text) {}
    const std::string* whole() const override { return &text_; }
    bool more(std::string*) override { return false; }

   private:
    const std::string& text_;
  };
  std::string text_;
};

// Where the first byte that is not UTF-8 is, over bytes that come in
// pieces: a character split between two pieces is judged whole.
class Utf8Scan {
 public:
  void add(std::string_view bytes, bool last) {
    if (bad_ >= 0) return;
    const std::int64_t start = fed_ - static_cast<std::int64_t>(held_.size());
    fed_ += static_cast<std::int64_t>(bytes.size());
    std::string s = held_ + std::string(bytes);
    size_t cut = s.size();
    for (size_t k = 1; !last && k <= 3 && k <= s.size(); ++k) {
      const auto b = static_cast<unsigned char>(s[s.size() - k]);
      if (b < 0x80) break;
      if (b < 0xC0) continue;  // a continuation byte: look further back
      const size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
      if (length > k) cut = s.size() - k;
      break;
    }
    const size_t invalid = first_invalid_utf8(std::string_view(s).substr(0, cut));
    if (invalid < cut) bad_ = start + static_cast<std::int64_t>(invalid);
    held_ = s.substr(cut);
  }
  std::int64_t bad() const { return bad_; }  // -1 while all is UTF-8

 private:
  std::string held_;  // an unfinished character at the end of the last piece
  std::int64_t fed_ = 0, bad_ = -1;
};

class FileSource : public SurveySource {
 public:
  // Reads the open regular file `fd` once through; falls back to holding
  // it whole when it may be a workbook (workbook_kind looks at every byte).
  FileSource(int fd, const struct stat& st, const std::string& path)
      : fd_(fd), size_(st.st_size), modified_(st.st_mtime) {
    const std::string cannot = "cannot read " + path + ": ";
    if (static_cast<std::uint64_t>(st.st_size) > kInputFileLimits.max_bytes) {
      problem_ = too_large(cannot, kInputFileLimits);
      return;
    }
    LineLengthGuard lines(kInputFileLimits.max_line_bytes);
    Utf8Scan utf8;
    std::int64_t total = 0;
    std::string piece;
    for (std::int64_t at = 0;; at += static_cast<std::int64_t>(piece.size())) {
      if (!read_at(at, &piece)) {
        problem_ = cannot + std::strerror(errno);
        return;
      }
      if (at == 0 && starts_like_workbook(piece)) {
        whole_ = true;
        return;
      }
      if (!lines.add(piece.data(), piece.size())) {
        problem_ = too_long_line(cannot, lines.line(), kInputFileLimits);
        return;
      }
      total += static_cast<std::int64_t>(piece.size());
      if (static_cast<std::uint64_t>(total) > kInputFileLimits.max_bytes) {
        problem_ = too_large(cannot, kInputFileLimits);
        return;
      }
      utf8.add(piece, piece.empty());
      if (piece.empty()) break;
    }
    size_ = total;
    if (utf8.bad() >= 0) windows1252_from_line_ = line_at(utf8.bad());
  }
  ~FileSource() override { close(fd_); }

  // Whether the file is to be read whole after all.
  bool whole() const { return whole_; }

  std::unique_ptr<Reading> read() const override { return std::make_unique<Pieces>(*this); }

 private:
  class Pieces : public Reading {
   public:
    explicit Pieces(const FileSource& file) : file_(file) {}
    bool more(std::string* text) override {
      if (ended_) return false;
      if (!file_.read_at(at_, &piece_)) {
        failed_ = ended_ = true;
        return false;
      }
      if (piece_.empty()) {
        ended_ = true;
        return false;
      }
      std::string_view bytes = piece_;
      if (file_.windows1252_from_line_ != 0) {
        // A byte-order mark says UTF-8 but the rest was not: it is kept
        // (the CSV reader skips it), as survey_text_as_utf8 keeps it.
        if (at_ == 0 && bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
          text->append(kByteOrderMark);
          bytes.remove_prefix(kByteOrderMark.size());
        }
        text->append(windows1252_to_utf8(bytes));
      } else {
        text->append(bytes);
      }
      at_ += static_cast<std::int64_t>(piece_.size());
      return true;
    }
    bool changed() const override { return failed_ || at_ != file_.size_ || file_.changed(); }

   private:
    const FileSource& file_;
    std::string piece_;
    std::int64_t at_ = 0;
    bool ended_ = false, failed_ = false;
  };

  // The piece at `offset` (empty at the end); false when the read failed.
  // Readings share the descriptor, one read at a time.
  bool read_at(std::int64_t offset, std::string* piece) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    piece->resize(kPieceBytes);
    if (lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0) return false;
    while (true) {
      const ssize_t n = ::read(fd_, &(*piece)[0], piece->size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return false;
      piece->resize(static_cast<size_t>(n));
      return true;
    }
  }

  // The line of byte `offset`, counted as line_of_offset counts it.
  std::int64_t line_at(std::int64_t offset) const {
    LineLengthGuard lines(~std::uint64_t{0});
    std::string piece;
    for (std::int64_t at = 0; at < offset && read_at(at, &piece) && !piece.empty();
         at += static_cast<std::int64_t>(piece.size())) {
      lines.add(piece.data(), std::min<std::uint64_t>(piece.size(), offset - at));
    }
    return lines.line();
  }

  bool changed() const {
    struct stat st;
    return fstat(fd_, &st) != 0 || st.st_size != size_ || st.st_mtime != modified_;
  }

  int fd_;
  std::int64_t size_;
  time_t modified_;
  bool whole_ = false;
  mutable std::mutex mutex_;
};

}  // namespace

SurveySource::~SurveySource() = default;
SurveySource::Reading::~Reading() = default;

std::unique_ptr<SurveySource> memory_source(std::string raw, const std::string& name) {
  return std::make_unique<MemorySource>(std::move(raw), name, "");
}

std::unique_ptr<SurveySource> file_source(const std::string& path) {
  const std::string cannot = "cannot read " + path + ": ";
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
    const int fd = open_for_reading(path);
    if (fd < 0) return std::make_unique<MemorySource>("", path, cannot + std::strerror(errno));
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
      auto file = std::make_unique<FileSource>(fd, st, path);
      if (!file->whole()) return file;
    } else {
      close(fd);
    }
  }
  // Not a regular file (or a workbook): read whole, once.
  std::string text;
  std::string problem = read_bounded_file(path, kInputFileLimits, &text);
  if (!problem.empty()) text.clear();
  return std::make_unique<MemorySource>(std::move(text), path, std::move(problem));
}

}  // namespace dogpop_analysis
