#include "cli/atomic_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dogpop_cli {

std::string write_file_atomically(const std::string& path, const std::string& text) {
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
  // New files get the usual permissions (mkstemp makes them private).
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) return fail("cannot set permissions of");
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<size_t>(n);
  }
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

}  // namespace dogpop_cli
