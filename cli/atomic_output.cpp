#include "cli/atomic_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/output_target.h"

namespace dogpop_cli {
namespace {

// Writes `text` to a temporary file beside `target.path`, flushes it and
// renames it over the target. An existing file keeps its permissions (and,
// where the caller may set them, its owner); a new one gets the usual ones.
std::string replace_file_atomically(const OutputTarget& target, const std::string& text) {
  const std::string& path = target.path;
  std::vector<char> tmp(path.begin(), path.end());
  const char suffix[] = ".tmp-XXXXXX";
  tmp.insert(tmp.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return "cannot create a file beside " + path + ": " + std::strerror(errno);
  auto fail = [&](const char* what) {
    const std::string why = std::string(what) + " " + tmp.data() + ": " + std::strerror(errno);
    close(fd);
    unlink(tmp.data());
    return why;
  };
  mode_t mode = target.mode;
  if (target.kind == OutputKind::kNewFile) {
    const mode_t mask = umask(0);  // mkstemp makes files private
    umask(mask);
    mode = 0666 & ~mask;
  } else if (fchown(fd, target.owner, target.group) != 0) {
    // Only root may give a file away; anyone else keeps the file as theirs.
  }
  if (fchmod(fd, mode) != 0) return fail("cannot set permissions of");
  if (!write_all(fd, text)) return fail("cannot write");
  if (fsync(fd) != 0) return fail("cannot flush");
  if (close(fd) != 0) {
    const std::string why = std::string("cannot close ") + tmp.data() + ": " + std::strerror(errno);
    unlink(tmp.data());
    return why;
  }
  if (std::rename(tmp.data(), path.c_str()) != 0) {
    const std::string why = "cannot rename " + std::string(tmp.data()) + " to " + path + ": " +
                            std::strerror(errno);
    unlink(tmp.data());
    return why;
  }
  return "";
}

std::string write_report_posix(const std::string& path, const std::string& text) {
  OutputTarget target;
  if (const std::string problem = find_output_target(path, &target); !problem.empty()) {
    return problem;
  }
  if (target.kind == OutputKind::kSpecialFile) return write_to_special_file(target.path, text);
  return replace_file_atomically(target, text);
}

}  // namespace

std::string write_file_atomically(const std::string& path, const std::string& text) {
  return write_report_posix(path, text);
}

}  // namespace dogpop_cli
