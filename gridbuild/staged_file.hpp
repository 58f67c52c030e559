#pragma once
// A binary output written as a stream through a temporary file beside it, renamed over it at
// the end, so that the file holds only what its writer marked complete. A symbolic link is
// followed to its target (the link stays); a device or a FIFO is written directly.
//
//   StagedFile out = begin_staged_file(units, 30, "EX.BINARY.heads");
//   ... write to staged_stream(units, out) ...; mark_staged_complete(units, out);
//   finish_staged_file(units, out);            // or, on a failure,
//   finish_staged_file_after_failure(units, out);

#include <cstdio>
#include <string>

#include "common/unit_table.hpp"

namespace gw {

struct StagedFile {
    int unit = 0;
    std::string name;   // as given, for messages
    std::string target; // the file finally written (links followed)
    std::string temp;   // the temporary file; empty when the target is written directly
    long complete = 0;  // bytes marked complete
};

inline IoPlace place_of(const StagedFile& file) {
    return IoPlace{file.unit, file.name};
}

// Opens the temporary file on `unit`. A folder, or a file that may not be written, is the
// run-time open error.
StagedFile begin_staged_file(UnitTable& units, int unit, const std::string& name);

std::FILE* staged_stream(UnitTable& units, const StagedFile& file);

// Everything written so far is complete (it is flushed to the file now).
void mark_staged_complete(UnitTable& units, StagedFile& file);

// Closes the temporary file and renames it over the target.
void finish_staged_file(UnitTable& units, StagedFile& file);

// After a failure: cuts the temporary file back to what was marked complete and renames it
// over the target; when even that fails, the temporary file is removed. Never throws.
void finish_staged_file_after_failure(UnitTable& units, StagedFile& file) noexcept;

} // namespace gw
