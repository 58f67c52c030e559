#pragma once
// Rewriting a file safely: the new content is written to a temporary file beside the original
// and renamed over it, so a run that fails leaves the original as it was.

#include <string_view>

#include "common/program_stop.hpp"

namespace gw {

// Replaces the file `path` with `contents`. A failure to write or rename is the run-time
// write error at `place`; the original file is then unchanged.
void replace_file_contents(std::string_view path, std::string_view contents, const IoPlace& place);

} // namespace gw
