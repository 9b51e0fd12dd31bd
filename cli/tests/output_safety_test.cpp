// Reports are safe to write and to open: the output file goes where the user
// meant and nowhere else, and names from the survey file cannot forge a line
// of the table or run as a spreadsheet formula.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <thread>

#include "cli/io/atomic_output.h"
#include "dogpop_reports/result_model.h"
#include "dogpop_reports/fit_reports.h"
#include "run_command.h"

namespace dogpop_cli {
namespace {

using dogpop_cli_test::read_file;
using dogpop_cli_test::temp_file;

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

// The names in `folder`, to show that no temporary file is left behind.
std::vector<std::string> listing(const std::string& folder) {
  std::vector<std::string> names;
  DIR* d = opendir(folder.c_str());
  while (dirent* e = readdir(d)) names.push_back(e->d_name);
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

struct stat status_of(const std::string& path) {
  struct stat st{};
  lstat(path.c_str(), &st);
  return st;
}

TEST(OutputFile, ASymbolicLinkIsFollowedAndKept) {
  const std::string target = temp_file("linked-report.txt", "old\n");
  const std::string link = folder_of(target) + "/link-to-report.txt";
  unlink(link.c_str());
  ASSERT_EQ(symlink("linked-report.txt", link.c_str()), 0);  // relative, as ln -s makes them
  chmod(target.c_str(), 0640);
  EXPECT_EQ(write_file_atomically(link, "new\n"), "");
  EXPECT_TRUE(S_ISLNK(status_of(link).st_mode));
  EXPECT_EQ(read_file(target), "new\n");
  EXPECT_EQ(status_of(target).st_mode & 0777, 0640u);  // its permissions kept

  const std::string dangling = folder_of(target) + "/dangling.txt";
  const std::string created = folder_of(target) + "/created-through-link.txt";
  unlink(dangling.c_str());
  unlink(created.c_str());
  ASSERT_EQ(symlink(created.c_str(), dangling.c_str()), 0);
  EXPECT_EQ(write_file_atomically(dangling, "made\n"), "");
  EXPECT_TRUE(S_ISLNK(status_of(dangling).st_mode));
  EXPECT_EQ(read_file(created), "made\n");

  const std::string loop = folder_of(target) + "/loop.txt";
  unlink(loop.c_str());
  ASSERT_EQ(symlink("loop.txt", loop.c_str()), 0);
  EXPECT_EQ(write_file_atomically(loop, "x"), "cannot write " + loop + ": Too many levels of symbolic links");
  EXPECT_TRUE(S_ISLNK(status_of(loop).st_mode));
}

// The rule: a file is refused when the caller may not write it, or when its
// permissions let no one write it; the second holds for root as well, who
// could write anything.
TEST(OutputFile, AFileThatMayNotBeWrittenIsRefused) {
  const std::string path = temp_file("read-only-report.txt", "keep me\n");
  ASSERT_EQ(chmod(path.c_str(), 0444), 0);
  const std::vector<std::string> before = listing(folder_of(path));
  EXPECT_EQ(write_file_atomically(path, "new\n"),
            "cannot write " + path + ": it is read-only (make it writable first to replace it)");
  EXPECT_EQ(read_file(path), "keep me\n");
  EXPECT_EQ(listing(folder_of(path)), before);

  const std::string survey = temp_file(
      "one-zone.csv", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n"
                      "north,20,30,20,18,12,45,63,42\n");
  const dogpop_cli_test::CommandResult r =
      dogpop_cli_test::run_dogpop({"fit", survey, "--no-intervals", "-o", path});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "dogpop: cannot write " + path +
                       ": it is read-only (make it writable first to replace it)\n");
  EXPECT_EQ(read_file(path), "keep me\n");

  const std::string folder = folder_of(path);
  EXPECT_EQ(write_file_atomically(folder, "x"), "cannot write " + folder + ": it is a directory");
}

TEST(OutputFile, ADeviceOrFifoIsWrittenDirectly) {
  EXPECT_EQ(write_file_atomically("/dev/null", "report\n"), "");
  EXPECT_TRUE(S_ISCHR(status_of("/dev/null").st_mode));

  const std::string fifo = folder_of(temp_file("x", "")) + "/report.fifo";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = read_file(fifo); });
  EXPECT_EQ(write_file_atomically(fifo, "through the fifo\n"), "");
  reader.join();
  EXPECT_EQ(received, "through the fifo\n");
  EXPECT_TRUE(S_ISFIFO(status_of(fifo).st_mode));
}

// The command's report to `target` with its standard output and error both
// on one pipe (as `dogpop fit ... -o /dev/stdout | cat`): what came through
// the pipe, and the exit status.
std::pair<std::string, int> through_a_pipe(const std::string& survey, const std::string& target) {
  int ends[2];
  if (pipe(ends) != 0) return {"", -1};
  const pid_t child = fork();
  if (child == 0) {
    dup2(ends[1], 1);
    dup2(ends[1], 2);
    close(ends[0]);
    close(ends[1]);
    execl(DOGPOP_COMMAND, DOGPOP_COMMAND, "fit", survey.c_str(), "--no-intervals", "--csv", "-o",
          target.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(ends[1]);
  std::string got;
  char buf[4096];
  for (ssize_t n; (n = read(ends[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return {got, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

// A pipe or terminal named through /dev/stdout, /dev/stderr or
// /proc/self/fd/N is written as it is, never replaced; and a FIFO no one
// reads yet is left at the first Ctrl-C.
TEST(OutputFile, APipeByAnyOfItsNamesIsWrittenDirectly) {
  const std::string survey = temp_file(
      "piped.csv", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n"
                   "north,20,30,20,18,12,45,63,42\n");
  const std::string report = dogpop_cli_test::run_dogpop({"fit", survey, "--no-intervals", "--csv"}).out;
  ASSERT_NE(report, "");
  for (const char* target : {"/dev/stdout", "/dev/stderr", "/proc/self/fd/1", "/dev/fd/2"}) {
    const auto [got, status] = through_a_pipe(survey, target);
    EXPECT_EQ(status, 0) << target << ": " << got;
    EXPECT_EQ(got, report) << target;
  }

  const std::string fifo = folder_of(survey) + "/unread.fifo";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execl(DOGPOP_COMMAND, DOGPOP_COMMAND, "fit", survey.c_str(), "--no-intervals", "-o",
          fifo.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  usleep(500000);  // the fit is done long before: the command waits on the FIFO
  kill(child, SIGINT);
  int status = 0;
  pid_t ended = 0;
  for (int wait = 0; wait < 100 && ended == 0; ++wait) {
    ended = waitpid(child, &status, WNOHANG);
    if (ended == 0) usleep(50000);
  }
  if (ended == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_EQ(ended, child) << "the first Ctrl-C did not end the command";
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
}

ZoneResult zone_named(const std::string& name) {
  ZoneResult r;
  r.zone = name;
  r.line = 2;
  r.status = "converged";
  r.loglik = -12.5;
  return r;
}

TEST(ReportNames, CannotForgeATableLine) {
  const std::string table =
      format_table({zone_named("A\nZone \"B\" (line 9): converged\x1b[2J")});
  EXPECT_EQ(table.substr(0, table.find('\n')),
            "Zone \"A\\x0aZone \"B\" (line 9): converged\\x1b[2J\" (line 2): converged");
}

TEST(ReportNames, CsvTextThatLooksLikeAFormulaIsGuarded) {
  const std::pair<const char*, const char*> cases[] = {
      {"=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\""}, {"+1", "'+1"}, {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"}, {"\tx", "\"'\tx\""}, {"\rx", "\"'\rx\""},
      {"a=b", "a=b"}, {"M\xC3\xBCnster", "M\xC3\xBCnster"}, {"1,5", "\"1,5\""},
      {"North; East", "\"North; East\""},
  };
  for (const auto& [name, cell] : cases) {
    const std::string csv = format_csv({zone_named(name)}, kDefaultCoverageTarget, {',', true});
    const std::string row = csv.substr(csv.find('\n') + 1);
    EXPECT_EQ(row.substr(0, row.find(",2,")), cell) << name;
    EXPECT_NE(row.find(",-12.5,"), std::string::npos) << "numbers stay as they are";
  }
}

TEST(ReportNames, JsonNeverFailsOnBytesThatAreNotUtf8) {
  std::string json;
  EXPECT_NO_THROW(json = format_json({zone_named("\xFF" "bad")}, kDefaultCoverageTarget));
  EXPECT_EQ(nlohmann::json::parse(json)["zones"][0]["zone"], "\xEF\xBF\xBD" "bad");
}

// A report named as one of its own inputs is refused before any work, the
// input untouched: the same name, a link to it, a hard link, another path
// to it, the settings file, and a plan's design file.
TEST(OutputFile, AnInputIsNeverOverwritten) {
  const std::string survey = temp_file(
      "survey-kept.csv", "zone,marked_confined,marked_unconfined,smc,smucv,smucuv,sumc,sumucv,sumucuv\n"
                         "north,20,30,20,18,12,45,63,42\n");
  const std::string settings = temp_file("settings-kept.toml", "[CUM]\nfixed = 30\n");
  const std::string design = temp_file("design-kept.toml", read_file(DOGPOP_EXAMPLES "/plan_design.toml"));
  const std::string folder = folder_of(survey);
  const std::string link = folder + "/survey-link.csv", hard = folder + "/survey-hard.csv";
  unlink(link.c_str());
  unlink(hard.c_str());
  ASSERT_EQ(symlink("survey-kept.csv", link.c_str()), 0);
  ASSERT_EQ(::link(survey.c_str(), hard.c_str()), 0);
  const std::string survey_bytes = read_file(survey), design_bytes = read_file(design);
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
  };
  const Case cases[] = {
      {"the same name", {"fit", survey, "--csv", "-o", survey}, survey},
      {"a symbolic link to it", {"fit", survey, "--csv", "-o", link}, survey},
      {"the input through a link", {"fit", link, "--html", "-o", survey}, link},
      {"a hard link to it", {"fit", survey, "--json", "-o", hard}, survey},
      {"another path to it", {"fit", survey, "-o", folder + "/./../" + folder.substr(folder.rfind('/') + 1) + "/survey-kept.csv"}, survey},
      {"the settings file", {"fit", survey, "--settings", settings, "-o", settings}, settings},
      {"a plan's design", {"plan", design, "--replicates", "2", "-o", design}, design},
  };
  for (const Case& c : cases) {
    const dogpop_cli_test::CommandResult r = dogpop_cli_test::run_dogpop(c.args);
    EXPECT_EQ(r.status, 2) << c.what;
    EXPECT_EQ(r.err, "dogpop: -o " + c.args.back() + " is the input " + c.input +
                         ": the report would overwrite it; name another file\n")
        << c.what;
    EXPECT_EQ(r.out, "") << c.what;
  }
  EXPECT_EQ(read_file(survey), survey_bytes);
  EXPECT_EQ(read_file(settings), "[CUM]\nfixed = 30\n");
  EXPECT_EQ(read_file(design), design_bytes);
  EXPECT_TRUE(S_ISLNK(status_of(link).st_mode));
  // Another file beside it is written as ever.
  EXPECT_EQ(dogpop_cli_test::run_dogpop({"fit", survey, "--no-intervals", "-o", folder + "/report.txt"}).status, 0);
}

// A write ended by a signal (an interrupt, a kill, a closed terminal, a file
// past the size limit) leaves the target as it was and no temporary file:
// the write runs in a child, which is signalled once its temporary file is there.
TEST(OutputFile, ASignalDuringTheWriteLeavesNoTemporaryFile) {
  const std::string target = temp_file("interrupted-report.html", "old report\n");
  const std::string folder = folder_of(target);
  constexpr size_t kLargeReport = 256u << 20;  // long enough to be caught while it is written
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ}) {
    const std::vector<std::string> before = listing(folder);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (signal_number == SIGXFSZ) {
        const rlimit small{1 << 20, 1 << 20};  // the write itself raises the signal
        setrlimit(RLIMIT_FSIZE, &small);
      }
      write_file_atomically(target, std::string(kLargeReport, 'x'));
      _exit(0);
    }
    if (signal_number != SIGXFSZ) {
      bool seen = false;
      for (int wait = 0; wait < 200000 && !seen; ++wait) {
        for (const std::string& name : listing(folder)) seen = seen || name.find(".tmp-") != std::string::npos;
        if (!seen) usleep(50);
      }
      EXPECT_TRUE(seen) << "no temporary file to interrupt, signal " << signal_number;
      kill(child, signal_number);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << signal_number;
    EXPECT_EQ(listing(folder), before) << signal_number;
    EXPECT_EQ(read_file(target), "old report\n") << signal_number;
  }
}

}  // namespace
}  // namespace dogpop_cli
