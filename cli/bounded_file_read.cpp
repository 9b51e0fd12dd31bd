#include "cli/bounded_file_read.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dogpop_cli {
namespace {

constexpr size_t kChunkBytes = size_t{1} << 16;  // one read() call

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

std::string read_bounded_file(const std::string& path, const ReadLimits& limits,
                              std::string* text) {
  const std::string cannot = "cannot read " + path + ": ";
  const FileDescriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (fd.get() < 0) return cannot + std::strerror(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0) return cannot + std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return cannot + "it is a directory";
  const std::string too_large =
      cannot + "it is larger than " + size_text(limits.max_bytes) + ", the most an input file may hold";
  if (S_ISREG(st.st_mode)) {
    if (static_cast<std::uint64_t>(st.st_size) > limits.max_bytes) return too_large;
  }
  text->clear();
  // Room for the whole file and one more chunk (the read that finds its
  // end), so a regular file is never copied on the way in.
  if (S_ISREG(st.st_mode)) text->reserve(static_cast<size_t>(st.st_size) + kChunkBytes);
  LineLengthGuard lines(limits.max_line_bytes);
  while (true) {
    const size_t old_size = text->size();
    text->resize(old_size + kChunkBytes);
    const ssize_t n = read(fd.get(), &(*text)[old_size], kChunkBytes);
    if (n < 0) {
      text->resize(old_size);
      if (errno == EINTR) continue;
      return cannot + std::strerror(errno);
    }
    text->resize(old_size + static_cast<size_t>(n));
    if (n == 0) break;
    if (!lines.add(text->data() + old_size, static_cast<std::uint64_t>(n))) {
      return cannot + "line " + std::to_string(lines.line()) + " is longer than " +
             size_text(limits.max_line_bytes) + ", the most one line may hold";
    }
    if (text->size() > limits.max_bytes) return too_large;
  }
  return "";
}

}  // namespace dogpop_cli
