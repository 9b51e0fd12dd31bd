#include "analysis/survey_file/zone_name_lines.h"

#include "dogpop_analysis.h"

namespace dogpop_analysis {
namespace {

// A line fits the table's 32 bits: a file within the limit has fewer lines
// than bytes.
static_assert(DOGPOP_SURVEY_FILE_MAX_BYTES < (std::uint64_t{1} << 32));

// Slots to start with, and the share of them in use past which the table
// doubles: open addressing stays short-probed below four fifths full.
constexpr size_t kFirstSlots = 1024;
constexpr size_t kFullNumerator = 4, kFullDenominator = 5;

// FNV-1a over the bytes, then the splitmix64 finaliser so that every bit of
// the name reaches the slot's bits.
std::uint64_t name_hash(std::string_view name) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (char c : name) {
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  h ^= h >> 30;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 27;
  h *= 0x94d049bb133111ebull;
  h ^= h >> 31;
  return h == 0 ? 1 : h;  // 0 marks an empty slot
}

}  // namespace

void ZoneNameLines::grow() {
  std::vector<Entry> old(slots_.empty() ? kFirstSlots : slots_.size() * 2);
  old.swap(slots_);
  const size_t mask = slots_.size() - 1;
  for (const Entry& e : old) {
    if (e.low == 0 && e.high == 0) continue;
    size_t at = e.low & mask;
    while (slots_[at].low != 0 || slots_[at].high != 0) at = (at + 1) & mask;
    slots_[at] = e;
  }
}

std::int64_t ZoneNameLines::first_line(std::string_view name, std::int64_t line) {
  if ((used_ + 1) * kFullDenominator > slots_.size() * kFullNumerator) grow();
  const std::uint64_t h = name_hash(name);
  const auto low = static_cast<std::uint32_t>(h), high = static_cast<std::uint32_t>(h >> 32);
  const size_t mask = slots_.size() - 1;
  size_t at = low & mask;
  for (;; at = (at + 1) & mask) {
    Entry& e = slots_[at];
    if (e.low == low && e.high == high) return e.line;
    if (e.low == 0 && e.high == 0) break;
  }
  slots_[at] = {low, high, static_cast<std::uint32_t>(line)};
  ++used_;
  return 0;
}

}  // namespace dogpop_analysis
