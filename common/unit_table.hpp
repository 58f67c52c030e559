#pragma once
// Files opened on unit numbers. Opening a unit that is open closes the earlier file first.
// Read and write failures are run-time errors that name the unit and the file.

#include <cstddef>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

#include "common/program_stop.hpp"

namespace gw {

enum class FileMode {
    ReadText,    // an existing file, read line by line
    WriteText,   // created, or replaced from its start
    AppendText,  // created, or written after its existing content
    ReadBinary,  // an existing file, read as a byte stream
    WriteBinary, // created, or replaced from its start, written as a byte stream
};

struct UnitFile {
    int unit = 0;
    std::string name;
    FileMode mode = FileMode::ReadText;
    std::FILE* handle = nullptr;
    long lines_read = 0; // text lines read so far, for messages
};

inline IoPlace place_of(const UnitFile& file) {
    return IoPlace{file.unit, file.name};
}

struct UnitTable {
    std::map<int, UnitFile> files;

    UnitTable() = default;
    UnitTable(const UnitTable&) = delete;
    UnitTable& operator=(const UnitTable&) = delete;
    ~UnitTable(); // closes every file still open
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

// Reads the next text line without its line end (a carriage return before the line end is
// removed too). Returns false at end of file; a read error is a run-time read error.
bool read_text_line(UnitFile& file, std::string& line);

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
