#include "analysis/survey_file/column_names.h"

#include <algorithm>

namespace dogpop_analysis {
namespace {

// Names of at least this many characters may have two slips; shorter ones
// one, so that "k1" is not offered for "x9".
constexpr size_t kLengthForTwoSlips = 5;

// Edits (insert, delete, replace, swap of neighbours) from a to b.
size_t slips(const std::string& a, const std::string& b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t replace = d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, replace});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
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
    const size_t n = slips(name, k);
    if (n < best_slips) {
      best_slips = n;
      best.clear();
    }
    if (n == best_slips && n <= allowed) best.push_back(k);
  }
  return best;
}

}  // namespace dogpop_analysis
