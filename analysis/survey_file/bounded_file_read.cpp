#include "dogpop_text/bounded_file_read.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Flags some systems lack; O_BINARY (Windows only) keeps CRLF as it is.
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NOCTTY
#define O_NOCTTY 0
#endif
#ifndef O_BINARY
#define O_BINARY 0
#endif

namespace dogpop_analysis {
namespace {

constexpr size_t kChunkBytes = size_t{1} << 16;  // one read() call
constexpr size_t kBlockBytes = size_t{1} << 20;  // pieces of a pipe's text

std::string size_text(std::uint64_t bytes) {
  if (bytes % (std::uint64_t{1} << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
  return std::to_string(bytes) + " bytes";
}


class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::string too_large(const std::string& cannot, const ReadLimits& limits) {
  return cannot + "it is larger than " + size_text(limits.max_bytes) +
         ", the most an input file may hold";
}

std::string too_long_line(const std::string& cannot, std::int64_t line, const ReadLimits& limits) {
  return cannot + "line " + std::to_string(line) + " is longer than " +
         size_text(limits.max_line_bytes) + ", the most one line may hold";
}

bool LineLengthGuard::add(const char* bytes, std::uint64_t size) {
  for (std::uint64_t i = 0; i < size; ++i) {
    const char c = bytes[i];
    if (c == '\n' || c == '\r') {
      // LF, CR and CRLF each end one line.
      if (!(c == '\n' && after_cr_)) ++line_;
      after_cr_ = c == '\r';
      length_ = 0;
      continue;
    }
    after_cr_ = false;
    if (++length_ > max_) return false;
  }
  return true;
}

std::string check_text_limits(std::string_view text, const std::string& name,
                              const ReadLimits& limits) {
  const std::string cannot = "cannot read " + name + ": ";
  if (text.size() > limits.max_bytes) return too_large(cannot, limits);
  LineLengthGuard lines(limits.max_line_bytes);
  if (!lines.add(text.data(), text.size())) return too_long_line(cannot, lines.line(), limits);
  return "";
}

int open_for_reading(const std::string& path) {
  return open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_BINARY);
}

std::string read_bounded_file(const std::string& path, const ReadLimits& limits,
                              std::string* text) {
  const std::string cannot = "cannot read " + path + ": ";
  const FileDescriptor fd(open_for_reading(path));
  if (fd.get() < 0) return cannot + std::strerror(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return cannot + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return cannot + "it is a directory";
  if (S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > limits.max_bytes) return too_large(cannot, limits);
  }
  text->clear();
  // A regular file goes straight into room for all of it (and the read that
  // finds its end). A pipe or device, whose size is unknown, is gathered in
  // blocks and joined once at the end: growing one string by doubling would
  // hold up to three times the limit at once.
  const bool sized = S_ISREG(st.st_mode);
  if (sized) text->reserve(static_cast<size_t>(st.st_size) + kChunkBytes);
  std::vector<std::string> blocks;
  std::uint64_t total = 0;
  LineLengthGuard lines(limits.max_line_bytes);
  std::vector<char> chunk(kChunkBytes);
  while (true) {
    const ssize_t n = read(fd.get(), chunk.data(), chunk.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return cannot + std::strerror(errno);
    }
    if (n == 0) break;
    const auto got = static_cast<std::uint64_t>(n);
    if (!lines.add(chunk.data(), got)) {
      return too_long_line(cannot, lines.line(), limits);
    }
    total += got;
    if (total > limits.max_bytes) return too_large(cannot, limits);
    std::string* into = text;
    if (!sized) {
      if (blocks.empty() || blocks.back().size() + chunk.size() > kBlockBytes) {
        blocks.emplace_back();
        blocks.back().reserve(kBlockBytes);
      }
      into = &blocks.back();
    }
    into->append(chunk.data(), static_cast<size_t>(n));
  }
  if (!sized) {
    text->reserve(static_cast<size_t>(total));
    for (std::string& block : blocks) {
      text->append(block);
      std::string().swap(block);  // let it go at once
    }
  }
  return "";
}

}  // namespace dogpop_analysis
