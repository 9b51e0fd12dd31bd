// The frame every HTML page of dogpop shares: the head with its content
// security policy (nothing may be fetched, no script may run), the common
// style sheet for screen and A4 print, and the closing tags.
#pragma once

#include <string>
#include <string_view>

namespace dogpop_cli::report {

// Everything up to and including <body>. `title` is outside text (it holds
// file names) and is escaped; `page_css` is the page's own rules, written
// after the common ones.
std::string page_head(std::string_view title, std::string_view page_css);

constexpr const char* kPageEnd = "</body>\n</html>\n";

}  // namespace dogpop_cli::report
