// POSIX only: on Windows the report is written by atomic_output.cpp's own branch.
#ifndef _WIN32

#include "cli/io/output_target.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dogpop_cli {
namespace {

// As many links as the system itself follows before giving up (ELOOP).
constexpr int kMaxLinksFollowed = 40;

std::string directory_of(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash + 1);
}

// The text of the symbolic link at `path`, or false with errno set.
bool read_link(const std::string& path, std::string* contents) {
  std::vector<char> buf(256);
  while (true) {
    const ssize_t n = readlink(path.c_str(), buf.data(), buf.size());
    if (n < 0) return false;
    if (static_cast<size_t>(n) < buf.size()) {
      contents->assign(buf.data(), static_cast<size_t>(n));
      return true;
    }
    buf.resize(buf.size() * 2);
  }
}

}  // namespace

std::string find_output_target(const std::string& path, OutputTarget* target) {
  const std::string cannot = "cannot write " + path + ": ";
  // A pipe or terminal reached through /dev/stdout or /proc/self/fd/N: the
  // system follows those links to the open file itself, while their text
  // ("pipe:[4521]") names nothing to walk to. Written to as it is.
  struct stat reached;
  if (stat(path.c_str(), &reached) == 0 && !S_ISREG(reached.st_mode) && !S_ISDIR(reached.st_mode)) {
    *target = OutputTarget{path, OutputKind::kSpecialFile};
    return "";
  }
  std::string current = path;
  for (int links = 0;; ++links) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return cannot + std::strerror(errno);
      *target = OutputTarget{current, OutputKind::kNewFile};
      return "";
    }
    if (S_ISLNK(st.st_mode)) {
      if (links == kMaxLinksFollowed) return cannot + std::strerror(ELOOP);
      std::string next;
      if (!read_link(current, &next)) return cannot + std::strerror(errno);
      current = next.rfind('/', 0) == 0 ? next : directory_of(current) + next;
      continue;
    }
    if (S_ISDIR(st.st_mode)) return cannot + "it is a directory";
    if (!S_ISREG(st.st_mode)) {
      *target = OutputTarget{current, OutputKind::kSpecialFile};
      return "";
    }
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
      return cannot + "it is read-only (make it writable first to replace it)";
    }
    if (access(current.c_str(), W_OK) != 0) return cannot + std::strerror(errno);
    *target = OutputTarget{current, OutputKind::kRegularFile, st.st_mode & 0777, st.st_uid,
                           st.st_gid};
    return "";
  }
}

bool write_all(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return true;
}

std::string write_to_special_file(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return "cannot write " + path + ": " + std::strerror(errno);
  if (!write_all(fd, text)) {
    const std::string why = "cannot write " + path + ": " + std::strerror(errno);
    close(fd);
    return why;
  }
  if (close(fd) != 0) return "cannot write " + path + ": " + std::strerror(errno);
  return "";
}

}  // namespace dogpop_cli

#endif  // _WIN32
