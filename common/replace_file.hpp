#pragma once
// Rewriting a file safely: the new content is written to a temporary file beside the original
// and renamed over it, so a run that fails leaves the original as it was.
//
// What the name stands for decides how it is written:
// - a symbolic link is followed to its final target, which is rewritten as below; the link
//   stays a link. A link whose target does not exist creates that target, as opening the
//   name for writing would (its folder must exist);
// - a regular file, or no file yet: a temporary file beside it, renamed over it. The new file
//   keeps the permissions of the one it replaces;
// - anything else that exists (a device such as /dev/null, a FIFO) is opened for writing and
//   written directly, without a temporary file; a folder or a socket cannot be opened.
// An existing file that this process may not open for writing is refused before anything is
// written (check_output_writable), as opening it for writing would refuse it.

#include <string_view>

#include "common/program_stop.hpp"

namespace gw {

// Replaces the file `path` with `contents`. A file that cannot be opened or created (a
// folder, a file the process may not write, a temporary file that cannot be made beside it)
// is the run-time open error at `place`; a failure to write, close or rename is the run-time
// write error. A regular file is then unchanged and no temporary file is left.
void replace_file_contents(std::string_view path, std::string_view contents, const IoPlace& place);

// Refuses, with the run-time open error at `place`, a folder and an existing regular file
// (after following symbolic links) that this process may not open for writing. The file is
// opened for writing without being truncated and closed at once, so the answer is the one
// opening it for writing later gives (the superuser may write a read-only file). A name that
// does not exist, or that is a device or a FIFO, passes: creating or opening it reports its
// own errors.
void check_output_writable(std::string_view path, const IoPlace& place);

} // namespace gw
