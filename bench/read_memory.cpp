// Peak memory of `dogpop check` on a generated survey file, as a multiple of
// the file's size: the command's fixed memory (its peak on `--version`) is
// taken off first. The reader holds the text once and each zone as its
// counts, so the multiple should stay small whatever the number of rows.
//
//   dogpop_read_memory [ROWS]      (default 1000000, about 47 MB)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// What `dogpop check` may take per byte of file beyond its fixed memory.
constexpr double kGoalMultiple = 8.0;

// Runs the command with `args` (output discarded); its peak resident set in bytes.
long long peak_rss_of(const char* arg1, const char* arg2) {
  char* argv[] = {const_cast<char*>(DOGPOP_COMMAND), const_cast<char*>(arg1),
                  const_cast<char*>(arg2), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ) != 0) return -1;
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports KiB
}

}  // namespace

int main(int argc, char** argv) {
  const long rows = argc > 1 ? std::atol(argv[1]) : 1000000;
  char path[] = "/tmp/dogpop-read-memory-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return 1;
  close(fd);
  long long bytes = 0;
  {
    std::ofstream out(path, std::ios::binary);
    const std::string header =
        "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv,k1,m1,k2,m2\n";
    out << header;
    bytes += static_cast<long long>(header.size());
    char row[96];
    for (long r = 0; r < rows; ++r) {
      const int n = std::snprintf(row, sizeof row, "zone%07ld,20,30,20,18,12,45,63,42,51,8,52,10\n", r);
      out.write(row, n);
      bytes += n;
    }
  }
  const long long fixed = peak_rss_of("--version", nullptr);
  const long long peak = peak_rss_of("check", path);
  unlink(path);
  if (fixed < 0 || peak < 0) {
    std::fprintf(stderr, "dogpop_read_memory: the command failed\n");
    return 1;
  }
  const double multiple = static_cast<double>(peak - fixed) / static_cast<double>(bytes);
  std::printf("dogpop check on %ld rows (%.1f MB): peak %.1f MB, fixed %.1f MB\n", rows, bytes / 1e6,
              peak / 1e6, fixed / 1e6);
  std::printf("RATIO (peak - fixed) / file size = %.2f (goal %.1f)\n", multiple, kGoalMultiple);
  return 0;
}
