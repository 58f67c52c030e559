/*
 * Keeps open files in a table keyed by unit number and reads and writes them as lines or raw
 * bytes. Opening a unit first closes whatever it held, and an entry is made only once the new file
 * is open. Line reads go through read_head, which starts and counts a line, and scan_line, which
 * consumes its characters; both work on the stream position and the counters in UnitFile. A head
 * read that reports Longer leaves the stream inside the line, so read_rest_of_line must follow
 * before the next line is read.
 */
#include "textio/unit_table.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "system/platform.hpp"

namespace gw {

namespace {
// Text modes are opened as binary too, so no line ends are translated and scan_line deals with
// carriage returns itself.
const char* mode_text(FileMode mode) {
    switch (mode) {
    case FileMode::ReadText:
        return "rb";
    case FileMode::WriteText:
        return "wb";
    case FileMode::AppendText:
        return "ab";
    case FileMode::ReadBinary:
        return "rb";
    case FileMode::WriteBinary:
        return "wb";
    }
    return "rb";
}

constexpr std::size_t FILE_BUFFER_BYTES = 1 << 16;
} // namespace

// Drops the handles still held without the check close_unit makes; call close_unit first where a
// failed last write must be noticed.
UnitTable::~UnitTable() {
    for (auto& [unit, file] : files) {
        file.handle.reset();
    }
}

UnitFile* open_unit(UnitTable& table, int unit, std::string_view name, FileMode mode) {
    // The old file goes first, so a failed open leaves the unit with no file.
    close_unit(table, unit);
    std::string path(name);
    FileHandle handle = open_file(path, mode_text(mode)); // a folder: EISDIR
    if (!handle) return nullptr;
    // The buffer has to be set before the first read or write on the stream.
    std::setvbuf(handle.get(), nullptr, _IOFBF, FILE_BUFFER_BYTES);
    UnitFile& file = table.files[unit];
    file.unit = unit;
    file.name = std::move(path);
    file.mode = mode;
    file.handle = std::move(handle);
    file.lines_read = 0;
    return &file;
}

UnitFile& open_unit_or_raise(UnitTable& table, int unit, std::string_view name, FileMode mode) {
    UnitFile* file = open_unit(table, unit, name, mode);
    // errno still carries the reason of the failed open, so nothing that might change it belongs
    // in between.
    if (file == nullptr)
        raise_io_error(IoErrorKind::Open, IoPlace{unit, name}, std::strerror(errno));
    return *file;
}

UnitFile* find_unit(UnitTable& table, int unit) {
    auto it = table.files.find(unit);
    return it == table.files.end() ? nullptr : &it->second;
}

void close_unit(UnitTable& table, int unit) {
    auto it = table.files.find(unit);
    if (it == table.files.end()) return;
    // Handle and name are taken out before the erase destroys the entry. The unit is therefore
    // free even when closing fails, which can be the first sign that buffered bytes were not
    // written.
    FileHandle handle = std::move(it->second.handle);
    const std::string name = it->second.name;
    table.files.erase(it);
    if (!close_file(handle))
        raise_io_error(IoErrorKind::Write, IoPlace{unit, name}, std::strerror(errno));
}

namespace {

[[noreturn]] void refuse_over_ceiling(const UnitFile& file) {
    refuse_input("file " + file.name + ", line " + std::to_string(file.lines_read) +
                 ": longer than " + std::to_string(TEXT_LINE_CEILING) +
                 " characters, the longest line that is read");
}

// A character or the end of the file; a read error is the run-time error of the unit.
int next_char(UnitFile& file) {
    // EOF stands for both the end and a failed read; ferror tells them apart.
    const int c = read_char_unlocked(file.handle.get());
    if (c == EOF && std::ferror(file.handle.get()))
        raise_io_error(IoErrorKind::Read, place_of(file));
    return c;
}

// Makes room in `line` for more characters, never for more than `keep` in all (the string's
// own growth could take twice the room a long line needs).
void grow_line(std::string& line, std::size_t keep, std::size_t wanted) {
    // With keep at 10000, a line that grows by full blocks asks for 4096, then 8192, then 10000
    // instead of 16384.
    const std::size_t room =
        std::min(keep, std::max({wanted, 2 * line.capacity(), std::size_t{256}}));
    std::string grown;
    grown.reserve(room);
    grown.append(line);
    line.swap(grown);
}

enum class Scan { LineEnd, TextBeyond };

// Reads the characters of the current line up to its end, appending to `line` while it holds
// fewer than `keep`; with `stop_at_text` it stops at the first character beyond them that is
// not a blank. Characters gather in a small block and join `line` a block at a time.
Scan scan_line(UnitFile& file, std::string& line, std::size_t keep, bool stop_at_text) {
    char block[4096];
    std::size_t held = 0;
    const auto flush = [&] {
        if (held == 0) return;
        if (line.size() + held > line.capacity()) grow_line(line, keep, line.size() + held);
        line.append(block, held);
        held = 0;
    };
    for (;;) {
        const int c = next_char(file);
        // The end of the file also ends a line, so a last line without a line feed is read whole.
        if (c == '\n' || c == EOF) {
            flush();
            return Scan::LineEnd;
        }
        // A carriage return is dropped only before a line feed or the end of the file; elsewhere
        // it is an ordinary character and the one read after it is put back.
        if (c == '\r') {
            const int after = next_char(file);
            if (after == '\n' || after == EOF) {
                flush();
                return Scan::LineEnd;
            }
            std::ungetc(after, file.handle.get());
        }
        // Characters beyond keep count as well, and the count runs on through read_rest_of_line
        // because only read_head resets it.
        if (++file.line_chars > TEXT_LINE_CEILING) refuse_over_ceiling(file);
        if (line.size() + held < keep) {
            block[held++] = static_cast<char>(c);
            if (held == sizeof block) flush();
        } else if (stop_at_text && c != ' ') {
            flush();
            return Scan::TextBeyond;
        }
    }
}

LineHead read_head(UnitFile& file, std::string& line, std::size_t keep, bool stop_at_text) {
    line.clear();
    file.line_chars = 0;
    // One character is read ahead to tell the end of the file from an empty line, so lines_read
    // grows only when a line exists.
    const int first = next_char(file);
    if (first == EOF) return LineHead::End;
    std::ungetc(first, file.handle.get());
    ++file.lines_read;
    const Scan scan = scan_line(file, line, keep, stop_at_text);
    return scan == Scan::TextBeyond ? LineHead::Longer : LineHead::Whole;
}

} // namespace

// Blanks beyond keep are dropped without complaint; other text there is refused or skipped, as
// beyond says. False means the end of the file.
bool read_text_line(UnitFile& file, std::string& line, std::size_t keep, LongLine beyond) {
    const LineHead head = read_head(file, line, keep, beyond == LongLine::Refuse);
    if (head == LineHead::Longer) {
        refuse_input("file " + file.name + ", line " + std::to_string(file.lines_read) +
                     ": longer than " + std::to_string(keep) + " characters");
    }
    return head != LineHead::End;
}

LineHead read_text_line_head(UnitFile& file, std::string& line, std::size_t keep) {
    return read_head(file, line, keep, true);
}

// With keep at 0 nothing is stored. Called after a line was read whole, it would swallow the next
// one.
void read_rest_of_line(UnitFile& file) {
    std::string none;
    scan_line(file, none, 0, false);
}

void rewind_unit(UnitFile& file) {
    // rewind also clears the stream's end and error marks, so reading can start again after the
    // end was met.
    std::rewind(file.handle.get());
    file.lines_read = 0;
}

void write_bytes(UnitFile& file, const void* data, std::size_t size) {
    if (size == 0) return;
    if (std::fwrite(data, 1, size, file.handle.get()) != size)
        raise_io_error(IoErrorKind::Write, place_of(file), std::strerror(errno));
}

std::size_t read_bytes(UnitFile& file, void* data, std::size_t size) {
    // Fewer bytes than asked for is a normal result at the end of the file; only a stream error is
    // raised.
    const std::size_t got = std::fread(data, 1, size, file.handle.get());
    if (got < size && std::ferror(file.handle.get()))
        raise_io_error(IoErrorKind::Read, place_of(file));
    return got;
}

} // namespace gw
