#pragma once
// Rewriting a file safely: the new content is written to a temporary file beside the original
// and renamed over it, so a run that fails leaves the original as it was.
//
// What the name stands for decides how it is written:
// - a symbolic link is followed to its final target, which is rewritten as below; the link
//   stays a link. A link whose target does not exist creates that target, as opening the
//   name for writing would (its folder must exist);
// - a regular file, or no file yet: a temporary file beside it, renamed over it;
// - anything else that exists (a device such as /dev/null, a FIFO) is opened for writing and
//   written directly, without a temporary file; a folder or a socket cannot be opened.
// The new file keeps the owner and group of the one it replaces, where the process may set
// them, and its permissions. An interrupt removes the temporary file (system/temporary_files).
// An existing file that this process may not open for writing is refused before anything is
// written (check_output_writable), as opening it for writing would refuse it.
//
// On Windows a name is the file itself (links are not followed), the temporary file is moved
// over the original with the system's replace call (MoveFileExW, written through), and a file
// marked read-only or held open by another program is refused saying so, with the system's
// own text.

#include <string>
#include <string_view>
#include <sys/types.h>

#include "system/errors.hpp"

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

// Gives the file `copy` the owner, group and permissions of the existing file `original`, as
// far as the process may set them; for a replacement made by other means.
void keep_owner_and_mode(std::string_view original, std::string_view copy);

// ---- A replacement written in pieces ------------------------------------------------------
//
// For an output too large to collect in memory: the text goes through a buffer of fixed size
// into the temporary file as it is made, and finish_replacement renames the temporary file
// over the target. The outcome is the one replace_file_contents gives for the whole text at
// the time of finish_replacement: its errors, in its order (the target that may not be
// written first, then the temporary file that could not be made, then the writing), are
// raised by finish_replacement only, so a program shows the same output before a failure.
// A target that is no regular file (a device, a FIFO) and a temporary file that cannot be made
// at the start leave the text collected in memory and written by replace_file_contents at
// the end. A replacement left unfinished (a stop before finish_replacement) removes its
// temporary file.
//
//   FileReplacement out;
//   begin_replacement(out, "map.ci", IoPlace{69, "map.ci"});
//   write_replacement(out, text);                // any number of times
//   finish_replacement(out);

struct FileReplacement {
    std::string path; // as named
    IoPlace place;
    std::string target; // after following symbolic links
    std::string temp;   // the temporary file, while it is open
    int fd = -1;
    int write_error = 0;    // the first failure to write to the temporary file (an errno)
    bool in_memory = false; // the whole text is collected in `buffer`
    std::string buffer;

    FileReplacement() = default;
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;
    ~FileReplacement(); // an unfinished replacement removes its temporary file
};

// The buffer between writes to the temporary file.
inline constexpr std::size_t REPLACEMENT_BUFFER_BYTES = std::size_t{1} << 16;

// Starts replacing `path`; nothing is raised here (see above).
void begin_replacement(FileReplacement& out, std::string_view path, const IoPlace& place);

// Adds text to the replacement.
void write_replacement(FileReplacement& out, std::string_view text);

// Puts the new file in the target's place, or raises the error replace_file_contents would.
void finish_replacement(FileReplacement& out);

} // namespace gw
