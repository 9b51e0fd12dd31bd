// Texts into the fixed, NUL-terminated buffers of the C interface.
#pragma once

#include <cstring>
#include <string>

namespace dogpop_analysis {

// Copies as much of `text` as fits, never cutting a UTF-8 character apart.
template <size_t N>
void copy_text(const std::string& text, char (&out)[N]) {
  size_t n = text.size() < N - 1 ? text.size() : N - 1;
  while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

}  // namespace dogpop_analysis
