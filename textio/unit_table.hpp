#pragma once
// Files opened on unit numbers. Opening a unit that is open closes the earlier file first.
// Read and write failures are run-time errors that name the unit and the file.

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "system/errors.hpp"
#include "system/file_handle.hpp"

namespace gw {

enum class FileMode {
    ReadText,    // an existing file, read line by line
    WriteText,   // created, or replaced from its start
    AppendText,  // created, or written after its existing content
    ReadBinary,  // an existing file, read as a byte stream
    WriteBinary, // created, or replaced from its start, written as a byte stream
};

// An open file; the table it is in owns it (a UnitFile is moved, not copied).
struct UnitFile {
    int unit = 0;
    std::string name;
    FileMode mode = FileMode::ReadText;
    FileHandle handle;
    long lines_read = 0;        // text lines read so far, for messages
    std::size_t line_chars = 0; // characters of the current line read so far
};

inline IoPlace place_of(const UnitFile& file) {
    return IoPlace{file.unit, file.name};
}

struct UnitTable {
    std::map<int, UnitFile> files;

    UnitTable() = default;
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    ~UnitTable(); // closes every file still open, in the order of their units
};

// Opens `name` on `unit`, closing whatever the unit held. Returns nullptr when the file cannot
// be opened (the caller decides what that means).
UnitFile* open_unit(UnitTable& table, int unit, std::string_view name, FileMode mode);

// As open_unit, but a failure is the run-time open error.
UnitFile& open_unit_or_raise(UnitTable& table, int unit, std::string_view name, FileMode mode);

// The file open on `unit`, or nullptr.
UnitFile* find_unit(UnitTable& table, int unit);

// Closes the file on `unit`, if any. A write error on closing is a run-time write error.
void close_unit(UnitTable& table, int unit);

// The longest text line that is read at all, from a file or from standard input: a line
// with more characters is refused (exit status 1), whatever part of it the reader keeps. It
// ends a source without line ends (a device that never stops, a file of one endless line)
// within a fixed amount of reading. The longest lines the programs take in ordinary use are
// free-form rows; even a whole code file of hsuarrays at its capacity on one line (about 61
// MB with four-digit codes) stays below it.
inline constexpr std::size_t TEXT_LINE_CEILING = std::size_t{64} << 20; // 64 MiB

// What a read does with the characters of a line beyond those it keeps.
enum class LongLine {
    Cut,    // they are read over to the line end and dropped
    Refuse, // blanks are read over; any other character is refused (exit status 1, the message
            // names the file, the line and the characters kept)
};

// Reads the next text line without its line end (a carriage return before the line end, or
// before the end of the file, is removed too), keeping its first `keep` characters; the rest
// is treated as `beyond` says. A line of more than TEXT_LINE_CEILING characters is refused.
// A NUL byte is a character like any other. Returns false at end of file; a read error is a
// run-time read error. The default keeps the whole line (free-form input).
bool read_text_line(UnitFile& file, std::string& line, std::size_t keep = TEXT_LINE_CEILING,
                    LongLine beyond = LongLine::Refuse);

// How a line read by read_text_line_head ended.
enum class LineHead {
    End,    // the file had ended: no line was read
    Whole,  // the whole line was read (characters beyond `keep` were blanks and are dropped)
    Longer, // the line goes on beyond `keep` with a character other than a blank: that
            // character is read and dropped, the rest of the line is not read yet
};

// As read_text_line for a caller that decides for itself about a longer line: after Longer it
// either refuses the line or reads over its rest with read_rest_of_line.
LineHead read_text_line_head(UnitFile& file, std::string& line, std::size_t keep);

// Reads over the rest of the current line, up to and including its line end (the ceiling
// counts the whole line).
void read_rest_of_line(UnitFile& file);

// Goes back to the start of the file.
void rewind_unit(UnitFile& file);

// Writes bytes; a failure is a run-time write error.
void write_bytes(UnitFile& file, const void* data, std::size_t size);
inline void write_text(UnitFile& file, std::string_view text) {
    write_bytes(file, text.data(), text.size());
}

// Reads up to `size` bytes; returns how many were read (fewer only at end of file).
// A read error is a run-time read error.
std::size_t read_bytes(UnitFile& file, void* data, std::size_t size);

} // namespace gw
