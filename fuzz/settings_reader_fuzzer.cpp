// Any bytes as a settings file, and as a --fix option: a message or settings
// that check_settings can judge, and every message one UTF-8 line once shown.
#include <cstddef>
#include <cstdint>
#include <string>

#include "dogpop_run_setup/settings_file.h"
#include "dogpop_reports/printable_text.h"
#include "fuzz/fuzz_checks.h"

namespace {

void require_shown_as_one_line(const std::string& message) {
  const std::string shown = dogpop_cli::escape_control_characters(message);
  dogpop_fuzz::require_utf8(shown, "messages are UTF-8 once shown");
  dogpop_fuzz::require(shown.find('\n') == std::string::npos, "one message is one line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  dogpop_cli::UserSettings settings;
  const std::string problem = dogpop_cli::apply_settings_toml(text, "s.toml", &settings);
  require_shown_as_one_line(problem);
  if (problem.empty()) require_shown_as_one_line(dogpop_cli::check_settings(settings));

  dogpop_cli::UserSettings fixed;
  const std::string fix_problem = dogpop_cli::apply_fix_option(text.substr(0, text.find('\n')), &fixed);
  require_shown_as_one_line(fix_problem);
  if (fix_problem.empty()) require_shown_as_one_line(dogpop_cli::check_settings(fixed));
  return 0;
}
