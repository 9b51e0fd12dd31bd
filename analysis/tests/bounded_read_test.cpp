// Input files are read whole but within limits: a file too large, a line too
// long, or an endless device is refused with one line, reading no further.
#include "dogpop_text/bounded_file_read.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

namespace dogpop_analysis {
namespace {

std::string temp_file(const std::string& name, const std::string& text) {
  static const std::string dir = [] {
    char pattern[] = "/tmp/dogpop-read-test-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  const std::string path = dir + "/" + name;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

TEST(BoundedRead, ReadsAFileWithinTheLimits) {
  const std::string path = temp_file("small.csv", std::string(99, 'x') + "\r\n" + std::string(100, 'y'));
  std::string text;
  EXPECT_EQ(read_bounded_file(path, {202, 100}, &text), "");
  EXPECT_EQ(text.size(), 201u);
}

TEST(BoundedRead, RefusesWhatPassesALimit) {
  const std::string too_long = temp_file("long.csv", "a\nb\r\nc\rd\n" + std::string(101, 'x') + "\n");
  const std::string too_big = temp_file("big.csv", std::string(150, '\n'));
  struct Case {
    std::string path;
    std::string error;
  } cases[] = {
      {too_long, "cannot read " + too_long + ": line 5 is longer than 100 bytes, the most one line may hold"},
      {too_big, "cannot read " + too_big + ": it is larger than 128 bytes, the most an input file may hold"},
      {"/dev/zero", "cannot read /dev/zero: line 1 is longer than 100 bytes, the most one line may hold"},
      {"/dev/urandom", ""},  // lines too long or the file too big, whichever comes first
      {"/tmp", "cannot read /tmp: it is a directory"},
      {"/nonexistent/x.csv", "cannot read /nonexistent/x.csv: No such file or directory"},
  };
  for (const Case& c : cases) {
    std::string text;
    const std::string error = read_bounded_file(c.path, {128, 100}, &text);
    if (c.error.empty()) {
      EXPECT_EQ(error.rfind("cannot read " + c.path + ": ", 0), 0u) << error;
    } else {
      EXPECT_EQ(error, c.error);
    }
  }
}

// A pipe that would never end: the reader stops at the limit.
TEST(BoundedRead, StopsReadingAnEndlessPipe) {
  signal(SIGPIPE, SIG_IGN);  // the writer learns of the closed pipe from write()
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  std::thread writer([&] {
    const std::string line = "zone,1,2,3\n";
    while (write(fds[1], line.data(), line.size()) > 0) {
    }
  });
  std::string text;
  const std::string path = "/dev/fd/" + std::to_string(fds[0]);
  EXPECT_EQ(read_bounded_file(path, {std::uint64_t{1} << 20, 100}, &text),
            "cannot read " + path + ": it is larger than 1 MiB, the most an input file may hold");
  close(fds[0]);  // the writer's next write fails
  writer.join();
  close(fds[1]);
}

TEST(BoundedRead, TextInMemoryMeetsTheSameLimits) {
  EXPECT_EQ(check_text_limits(std::string(99, 'x') + "\r\n" + std::string(100, 'y'), "t", {202, 100}), "");
  EXPECT_EQ(check_text_limits("a\r\n" + std::string(101, 'x'), "t", {202, 100}),
            "cannot read t: line 2 is longer than 100 bytes, the most one line may hold");
  EXPECT_EQ(check_text_limits(std::string(203, '\n'), "t", {202, 100}),
            "cannot read t: it is larger than 202 bytes, the most an input file may hold");
}

TEST(BoundedRead, CountsLinesIn64Bits) {
  LineLengthGuard guard(4);
  static_assert(std::is_same_v<decltype(guard.line()), std::int64_t>);
  EXPECT_TRUE(guard.add("ab\r\ncd\n\nefgh\r", 13));
  EXPECT_EQ(guard.line(), 5);
  EXPECT_TRUE(guard.add("\nabcd", 5));  // the CR's LF arrives in the next piece
  EXPECT_EQ(guard.line(), 5);
  EXPECT_FALSE(guard.add("e", 1));
}

}  // namespace
}  // namespace dogpop_analysis
