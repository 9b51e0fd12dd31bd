// Writes a report file so that readers see either the old file or the whole
// new one: the text goes to a temporary file beside it, is flushed to disk
// and renamed into place. A symbolic link is followed and kept; a file that
// may not be written is refused; a device or FIFO is written directly.
#pragma once

#include <functional>
#include <string>

namespace dogpop_cli {

// Returns "" on success, else what went wrong; the target is then untouched
// and no temporary file is left behind.
std::string write_file_atomically(const std::string& path, const std::string& text);

// A report made piece by piece while its file is open, so that it is never
// held whole: `pieces` is handed a function that writes one piece (false
// once a write failed) and returns whether the report is whole. One it gives
// up on leaves the target untouched; that, too, returns "". A device or FIFO
// is written once the report is whole. A signal the caller handles itself
// (the command's Ctrl-C, which stops the run) stays the caller's.
using WritePiece = std::function<bool(const std::string& piece)>;
std::string write_file_atomically(const std::string& path,
                                  const std::function<bool(const WritePiece& put)>& pieces);

}  // namespace dogpop_cli
