// Peak memory of `dogpop fit` against the number of zones, for each report
// form the command writes zone by zone: the same simulated zones the
// throughput measurements fit, written as survey files of each size, the
// command run on each (its report to standard output, discarded), and the
// peak resident set of each run against the smallest file's. A report that
// holds every zone grows with the file; one written as the zones finish
// holds only the zones in flight (the file's zones are read again one at a
// time as they are fitted). The HTML page is measured too: it keeps what it
// shows of each zone, so it grows with them.
//
//   dogpop_fit_memory [JOBS [FIT OPTION...]]   (default: 4 jobs, profile intervals)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "simulated_zones.h"

extern char** environ;

namespace {

// The zone counts measured: a small campaign's, a large one's and ten times
// that; the goal compares the last two.
constexpr int kZoneCounts[] = {1000, 10000, 100000};
constexpr size_t kBase = 1;  // the count the largest is compared with

// Peak at the largest count over that at the smallest, at most.
constexpr double kGoalRatio = 1.5;

// The seed of the simulated zones: the throughput measurements' own.
constexpr std::uint64_t kSeed = 11;

// Runs the command with `args`, standard output discarded; its peak resident
// set in bytes, or -1 when it could not run or ended by a signal (exit
// status 1, a zone that did not converge, still counts).
long long peak_rss_of(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return static_cast<long long>(usage.ru_maxrss) * 1024;  // Linux reports KiB
}

}  // namespace

int main(int argc, char** argv) {
  const std::string jobs = argc > 1 ? argv[1] : "4";
  std::vector<std::string> extra(argv + (argc > 1 ? 2 : 1), argv + argc);
  std::vector<std::string> files;
  for (int count : kZoneCounts) {
    files.push_back("/tmp/dogpop-fit-memory-" + std::to_string(count) + ".csv");
    // Drawn in a child of its own: Linux hands a process's peak resident set
    // on to the programs it starts, so this one must stay small.
    const pid_t writer = fork();
    if (writer == 0) {
      int skipped = 0;
      const auto zones = dogpop_bench::simulate_zones(kSeed, count, {}, &skipped);
      std::ofstream(files.back(), std::ios::binary) << dogpop_bench::survey_file_text(zones);
      _exit(0);
    }
    int status = 0;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || status != 0) return 1;
  }
  const long long fixed = peak_rss_of({DOGPOP_COMMAND, "--version"});
  std::printf("dogpop fit -j %s, simulated zones; fixed memory (--version) %.1f MB\n",
              jobs.c_str(), fixed / 1e6);
  std::printf("%-6s %8s %10s %8s\n", "form", "zones", "peak MB", "ratio");
  int failed = 0;
  // The page holds what it shows of every zone, so it grows with them: it
  // is measured, with no goal.
  for (const char* form : {"json", "csv", "table", "html"}) {
    const bool goal = std::string(form) != "html";
    long long first = 0;
    for (size_t i = 0; i < files.size(); ++i) {
      std::vector<std::string> args = {DOGPOP_COMMAND, "fit", files[i], "--format", form, "-j", jobs};
      args.insert(args.end(), extra.begin(), extra.end());
      const long long peak = peak_rss_of(args);
      if (peak < 0) {
        std::fprintf(stderr, "dogpop_fit_memory: dogpop fit %s --format %s failed\n",
                     files[i].c_str(), form);
        return 1;
      }
      if (i == kBase) first = peak;
      const double ratio = i < kBase ? 0 : static_cast<double>(peak) / static_cast<double>(first);
      std::printf("%-6s %8d %10.1f %8.2f\n", form, kZoneCounts[i], peak / 1e6, ratio);
      if (i + 1 == files.size()) {
        const std::string against =
            goal ? "goal at most " + std::to_string(kGoalRatio).substr(0, 3) : "no goal";
        std::printf("RATIO %s peak at %d zones / at %d = %.2f (%s)\n", form, kZoneCounts[i],
                    kZoneCounts[kBase], ratio, against.c_str());
        failed += goal && ratio > kGoalRatio ? 1 : 0;
      }
    }
  }
  for (const std::string& f : files) unlink(f.c_str());
  return failed == 0 ? 0 : 1;
}
