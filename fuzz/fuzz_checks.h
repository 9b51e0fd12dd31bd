// What every harness asserts beyond "no sanitizer report": a broken promise
// stops the run like a crash, with the promise named on standard error.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "dogpop_text/text_encoding.h"

namespace dogpop_fuzz {

inline void require(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "broken promise: %s\n", promise);
  std::abort();
}

// What a person or a program reads must be UTF-8.
inline void require_utf8(const std::string& text, const char* what) {
  require(dogpop_analysis::is_valid_utf8(text), what);
}

}  // namespace dogpop_fuzz
