// Runs the dogpop command as a user would and captures what it writes.
#pragma once

#include <string>
#include <vector>

namespace dogpop_cli_test {

struct CommandResult {
  int status = -1;  // exit status; -1 if it did not exit normally
  std::string out, err;
};

// DOGPOP_COMMAND is the path of the built executable.
CommandResult run_dogpop(const std::vector<std::string>& args);

// A fresh file under the test's temporary folder holding `text`.
std::string temp_file(const std::string& name, const std::string& text);

std::string read_file(const std::string& path);

}  // namespace dogpop_cli_test
