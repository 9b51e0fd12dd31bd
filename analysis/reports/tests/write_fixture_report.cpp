// Writes the HTML report of the hand-made results to the file named, so a
// browser can show every kind of zone section, and prints the zone name
// with markup that the page must show as text. Given a second file, writes
// there the plan page of hand-made plan results in which no design meets
// the target; given a third, the page of the same results against a target
// whose recommended design is borderline.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "dogpop_reports/plan_page.h"
#include "dogpop_reports/fit_page.h"
#include "plan_fixture.h"
#include "report_fixture.h"

namespace {

// A target width no hand-made design reaches.
constexpr double kUnreachedWidthPercent = 10;
// A target within the Monte Carlo range of the cheapest design that meets it.
constexpr double kBorderlineWidthPercent = 30;

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--zones") {
    std::ofstream out(argv[3], std::ios::binary);
    out << dogpop_cli::format_html(dogpop_cli_test::many_zones(std::stoul(argv[2])),
                                   {"many zones", "2026-01-05 10:00 UTC", 70});
    return out.good() ? 0 : 1;
  }
  if (argc < 2 || argc > 4) {
    std::fprintf(stderr,
                 "usage: %s OUTPUT.html [PLAN.html [BORDERLINE_PLAN.html]]\n       %s --zones N OUTPUT.html\n",
                 argv[0], argv[0]);
    return 2;
  }
  std::ofstream out(argv[1], std::ios::binary);
  out << dogpop_cli::format_html(dogpop_cli_test::hand_made_zones(),
                                 {"hand-made results", "2026-01-05 10:00 UTC", 70});
  const double targets[] = {kUnreachedWidthPercent, kBorderlineWidthPercent};
  for (int i = 2; i < argc; ++i) {
    std::ofstream plan(argv[i], std::ios::binary);
    plan << dogpop_cli::format_plan_html(dogpop_cli_test::hand_made_plan(targets[i - 2]),
                                         {"hand-made plan", "2026-01-05 10:00 UTC"});
    if (!plan.good()) return 1;
  }
  std::printf("%s\n", dogpop_cli_test::kMarkupZoneName);
  return out.good() ? 0 : 1;
}
