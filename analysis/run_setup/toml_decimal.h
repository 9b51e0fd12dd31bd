// TOML writes whole numbers in hexadecimal, octal and binary too (0x10,
// 0o20, 0b10000): a design or settings file's numbers are decimal, as every
// number a person gives dogpop is, so that 0x10 is never sixteen unseen.
#pragma once

#include <toml++/toml.h>

namespace dogpop_cli {

// False for a whole number written other than in decimal digits.
inline bool written_in_decimal(const toml::node& n) {
  const toml::value<int64_t>* whole = n.as_integer();
  return !whole || whole->flags() == toml::value_flags::none;
}

}  // namespace dogpop_cli
