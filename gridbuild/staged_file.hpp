#pragma once
// A binary output written as a stream through a temporary file beside it, renamed over it at
// the end, so that the file holds only what its writer marked complete. A symbolic link is
// followed to its target (the link stays); a device or a FIFO is written directly.
//
//   StagedFile out = begin_staged_file(units, 30, "EX.BINARY.heads");
//   ... write to staged_stream(units, out) ...; mark_staged_complete(units, out);
//   finish_staged_file(units, out);            // or, on a failure,
//   finish_staged_file_after_failure(units, out);
//
// A text file built in pieces is written with write_text_file: the new file replaces the old
// one only when the whole text is written.
//
//   write_text_file(units, 8, "EX.DIS.txt", [&](TextFileWriter& out) {
//       out.text += ...; write_pending(out);   // the text is written in large pieces
//   });

#include <cstddef>
#include <cstdio>
#include <string>

#include "textio/unit_table.hpp"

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

// Closes and removes the temporary file: the target stays as it was. Never throws.
void abandon_staged_file(UnitTable& units, StagedFile& file) noexcept;

// A text being written to a staged file.
struct TextFileWriter {
    UnitTable& units;
    StagedFile file;
    std::string text; // formatted, not yet written
};

// Writes the pending text once it holds more than TEXT_PIECE_BYTES.
inline constexpr std::size_t TEXT_PIECE_BYTES = std::size_t{1} << 20;
void write_pending(TextFileWriter& out, bool all = false);

// Writes the text file `name` on `unit` as `produce(TextFileWriter&)` builds it.
template <typename Produce>
void write_text_file(UnitTable& units, int unit, const std::string& name, Produce&& produce) {
    TextFileWriter out{units, begin_staged_file(units, unit, name), {}};
    try {
        out.text.reserve(TEXT_PIECE_BYTES + 65536);
        produce(out);
        write_pending(out, true);
        finish_staged_file(units, out.file);
    } catch (...) {
        abandon_staged_file(units, out.file);
        throw;
    }
}

} // namespace gw
