// Writes the HTML report of the hand-made results to the file named, so a
// browser can show every kind of zone section, and prints the zone name
// with markup that the page must show as text.
#include <cstdio>
#include <fstream>

#include "cli/report_html.h"
#include "report_fixture.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT.html\n", argv[0]);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << dogpop_cli::format_html(dogpop_cli_test::hand_made_zones(),
                                 {"hand-made results", "2026-01-05 10:00 UTC", 70});
  std::printf("%s\n", dogpop_cli_test::kMarkupZoneName);
  return out.good() ? 0 : 1;
}
