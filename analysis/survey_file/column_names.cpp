#include "analysis/survey_file/column_names.h"

#include <algorithm>

namespace dogpop_analysis {
namespace {

// Names of at least this many characters may have two slips; shorter ones
// one, so that "k1" is not offered for "x9".
constexpr size_t kLengthForTwoSlips = 5;

// Edits (insert, delete, replace, swap of neighbours) from a to b, or
// cap + 1 for any number past `cap`. A header cell may be long: names whose
// lengths differ by more than the cap are never compared, and the table is
// three rows, given up once a whole row is past the cap.
size_t slips(const std::string& a, const std::string& b, size_t cap) {
  const size_t longer = std::max(a.size(), b.size()), shorter = std::min(a.size(), b.size());
  if (longer - shorter > cap) return cap + 1;
  std::vector<size_t> before(b.size() + 1), last(b.size() + 1), row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) last[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    size_t least = row[0];
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replace = last[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({last[j] + 1, row[j - 1] + 1, replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        row[j] = std::min(row[j], before[j - 2] + 1);
      }
      least = std::min(least, row[j]);
    }
    // A swap reaches back two rows, so a row past the cap ends the search
    // only when the one before it is past it too.
    if (least > cap && i > 1 && *std::min_element(last.begin(), last.end()) > cap) return cap + 1;
    before.swap(last);
    last.swap(row);
  }
  return std::min(last[b.size()], cap + 1);
}

}  // namespace

std::string column_letters(std::int64_t column) {
  std::string out;
  for (; column > 0; column = (column - 1) / 26) {
    out.insert(out.begin(), static_cast<char>('A' + (column - 1) % 26));
  }
  return out;
}

std::vector<std::string> nearest_names(const std::string& name,
                                       const std::vector<std::string>& known) {
  const size_t allowed = name.size() >= kLengthForTwoSlips ? 2 : 1;
  std::vector<std::string> best;
  size_t best_slips = allowed + 1;
  for (const std::string& k : known) {
    const size_t n = slips(name, k, allowed);
    if (n < best_slips) {
      best_slips = n;
      best.clear();
    }
    if (n == best_slips && n <= allowed) best.push_back(k);
  }
  return best;
}

}  // namespace dogpop_analysis
