#include "cli/io/atomic_output.h"

#ifdef _WIN32
// Windows: the temporary file is moved over the target with MoveFileExW,
// which replaces an existing file in one step; write-through makes the move
// itself reach the disk before we report success.
#include <windows.h>

#include <string>

namespace dogpop_cli {
namespace {

// The command's paths arrive in the ANSI code page, as the C runtime's
// narrow file functions that read the input take them.
std::wstring wide(const std::string& path) {
  const int n = MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()),
                                    nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  if (n > 0) {
    MultiByteToWideChar(CP_ACP, 0, path.data(), static_cast<int>(path.size()), &out[0], n);
  }
  return out;
}

std::string last_error_text() {
  const DWORD code = GetLastError();
  char* text = nullptr;
  const DWORD n = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string why = n ? std::string(text, n) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!why.empty() && (why.back() == '\n' || why.back() == '\r' || why.back() == '.'))
    why.pop_back();
  return why;
}

// Names tried for the temporary file before giving up: each is the target's
// name with this process's id and a counter, so only a stale file left by an
// earlier process of the same id collides.
constexpr int kTemporaryNameAttempts = 100;

std::string write_file_atomically_windows(const std::string& path,
                                          const std::function<bool(const WritePiece&)>& pieces) {
  std::string tmp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
    tmp = path + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(attempt);
    file = CreateFileW(wide(tmp).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) break;
  }
  if (file == INVALID_HANDLE_VALUE)
    return "cannot create a file beside " + path + ": " + last_error_text();
  auto fail = [&](const char* what) {
    const std::string why = std::string(what) + " " + tmp + ": " + last_error_text();
    CloseHandle(file);
    DeleteFileW(wide(tmp).c_str());
    return why;
  };
  bool write_failed = false;
  const bool whole = pieces([&](const std::string& text) {
    size_t written = 0;
    while (!write_failed && written < text.size()) {
      // WriteFile takes at most a DWORD at a time.
      const size_t left = text.size() - written;
      const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      DWORD n = 0;
      write_failed = !WriteFile(file, text.data() + written, chunk, &n, nullptr);
      written += n;
    }
    return !write_failed;
  });
  if (write_failed) return fail("cannot write");
  if (!whole) {
    CloseHandle(file);
    DeleteFileW(wide(tmp).c_str());
    return "";
  }
  if (!FlushFileBuffers(file)) return fail("cannot flush");
  if (!CloseHandle(file)) {
    const std::string why = "cannot close " + tmp + ": " + last_error_text();
    DeleteFileW(wide(tmp).c_str());
    return why;
  }
  if (!MoveFileExW(wide(tmp).c_str(), wide(path).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    const std::string why = "cannot rename " + tmp + " to " + path + ": " + last_error_text();
    DeleteFileW(wide(tmp).c_str());
    return why;
  }
  return "";
}

}  // namespace

std::string write_file_atomically(const std::string& path,
                                  const std::function<bool(const WritePiece&)>& pieces) {
  return write_file_atomically_windows(path, pieces);
}

}  // namespace dogpop_cli

#else  // POSIX

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "cli/io/output_target.h"

namespace dogpop_cli {
namespace {

// The signals that end the command while it writes: an interrupt, a kill, a
// closed terminal, and a file grown past the size limit.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ};
constexpr size_t kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The temporary file being written, for the handler to remove: set only
// while those signals are blocked, read only by the handler.
const char* g_pending_path = nullptr;
volatile std::sig_atomic_t g_pending = 0;

extern "C" void remove_pending_file(int signal_number) {
  if (g_pending) unlink(g_pending_path);
  // The handler was reset to the default on entry: the signal, delivered
  // again once this returns, ends the command as it would have.
  raise(signal_number);
}

sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int s : kEndingSignals) sigaddset(&set, s);
  return set;
}

// A temporary file that is removed whatever ends the write: an error, an
// exception or one of the ending signals. Only rename() keeps it, as the target.
class PendingFile {
 public:
  // Creates the file from the mkstemp template `name`; fd() < 0 on failure.
  explicit PendingFile(std::vector<char>* name) : name_(name) {
    const sigset_t block = ending_signals();
    sigset_t old_mask;
    sigprocmask(SIG_BLOCK, &block, &old_mask);
    for (size_t i = 0; i < kEndingSignalCount; ++i) {
      struct sigaction remove {};
      remove.sa_handler = remove_pending_file;
      remove.sa_flags = SA_RESETHAND;
      sigemptyset(&remove.sa_mask);
      sigaction(kEndingSignals[i], &remove, &old_[i]);
      // A signal the caller ignores (nohup's SIGHUP) stays ignored, and one
      // it handles (the command's Ctrl-C, which stops a run whose report is
      // being written) stays handled: the file goes as the write gives up.
      if (old_[i].sa_handler != SIG_DFL) sigaction(kEndingSignals[i], &old_[i], nullptr);
    }
    fd_ = mkstemp(name_->data());
    errno_ = errno;
    if (fd_ >= 0) {
      g_pending_path = name_->data();
      g_pending = 1;
    }
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    errno = errno_;
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  int fd() const { return fd_; }

  // Renames the file over `path`; returns false with errno set (the file is
  // then still removed on leaving).
  bool rename_to(const std::string& path) {
    const sigset_t block = ending_signals();
    sigset_t old_mask;
    sigprocmask(SIG_BLOCK, &block, &old_mask);
    const bool moved = std::rename(name_->data(), path.c_str()) == 0;
    const int saved = errno;
    if (moved) g_pending = 0;
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    errno = saved;
    return moved;
  }

  ~PendingFile() {
    const int saved = errno;
    const sigset_t block = ending_signals();
    sigset_t old_mask;
    sigprocmask(SIG_BLOCK, &block, &old_mask);
    if (g_pending) unlink(name_->data());
    g_pending = 0;
    for (size_t i = 0; i < kEndingSignalCount; ++i) sigaction(kEndingSignals[i], &old_[i], nullptr);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    errno = saved;
  }

 private:
  std::vector<char>* name_;
  int fd_ = -1;
  int errno_ = 0;
  struct sigaction old_[kEndingSignalCount] {};
};

// Writes `text` to a temporary file beside `target.path`, flushes it and
// renames it over the target. An existing file keeps its permissions (and,
// where the caller may set them, its owner); a new one gets the usual ones.
std::string replace_file_atomically(const OutputTarget& target,
                                    const std::function<bool(const WritePiece&)>& pieces) {
  const std::string& path = target.path;
  std::vector<char> tmp(path.begin(), path.end());
  const char suffix[] = ".tmp-XXXXXX";
  tmp.insert(tmp.end(), suffix, suffix + sizeof suffix);  // with the terminating zero
  PendingFile pending(&tmp);
  const int fd = pending.fd();
  if (fd < 0) return "cannot create a file beside " + path + ": " + std::strerror(errno);
  auto fail = [&](const char* what) {
    const std::string why = std::string(what) + " " + tmp.data() + ": " + std::strerror(errno);
    close(fd);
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
  bool write_failed = false;
  int write_errno = 0;
  const bool whole = pieces([&](const std::string& text) {
    if (!write_failed && !write_all(fd, text)) {
      write_failed = true;
      write_errno = errno;
    }
    return !write_failed;
  });
  if (write_failed) {
    errno = write_errno;
    return fail("cannot write");
  }
  if (!whole) {
    close(fd);
    return "";  // the pending file is removed on leaving
  }
  if (fsync(fd) != 0) return fail("cannot flush");
  if (close(fd) != 0) return std::string("cannot close ") + tmp.data() + ": " + std::strerror(errno);
  if (!pending.rename_to(path)) {
    return "cannot rename " + std::string(tmp.data()) + " to " + path + ": " + std::strerror(errno);
  }
  return "";
}

std::string write_report_posix(const std::string& path,
                               const std::function<bool(const WritePiece&)>& pieces) {
  OutputTarget target;
  if (const std::string problem = find_output_target(path, &target); !problem.empty()) {
    return problem;
  }
  if (target.kind == OutputKind::kSpecialFile) {
    // Opening a FIFO waits for its reader: only once the report is whole.
    std::string text;
    const bool whole = pieces([&](const std::string& piece) {
      text += piece;
      return true;
    });
    return whole ? write_to_special_file(target.path, text) : "";
  }
  return replace_file_atomically(target, pieces);
}

}  // namespace

std::string write_file_atomically(const std::string& path,
                                  const std::function<bool(const WritePiece&)>& pieces) {
  return write_report_posix(path, pieces);
}

}  // namespace dogpop_cli

#endif  // _WIN32

namespace dogpop_cli {

std::string write_file_atomically(const std::string& path, const std::string& text) {
  return write_file_atomically(path, [&text](const WritePiece& put) { return put(text); });
}

}  // namespace dogpop_cli
