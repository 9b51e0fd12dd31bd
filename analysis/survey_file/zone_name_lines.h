// The line each zone name was first read on, for the duplicate check, in
// some 12 to 24 bytes a name whatever its length: a name is kept as a 64-bit
// hash, never as text. Two names share a hash by chance once in 2^64 pairs
// (a file within the size limit holds under 2^24 rows: one false duplicate
// in some 10^5 files of the most rows a file can hold).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace dogpop_analysis {

class ZoneNameLines {
 public:
  // The line `name` was first read on, or 0 the first time, when `line`
  // becomes its line.
  std::int64_t first_line(std::string_view name, std::int64_t line);

 private:
  struct Entry {  // 12 bytes: the hash in two halves, 0 for an empty slot
    std::uint32_t low = 0, high = 0, line = 0;
  };
  void grow();
  std::vector<Entry> slots_;
  size_t used_ = 0;
};

}  // namespace dogpop_analysis
