#include "gridbuild/free_form_blocks.hpp"

#include <cstring>
#include <string>
#include <string_view>

#include "system/errors.hpp"

namespace gw {

namespace {

// The longest part of a bad word that is reported.
constexpr std::size_t BAD_WORD_SHOWN = 64;

// The lines of a block read: a line longer than the line ceiling is refused.
struct LineCount {
    std::size_t ended = 0; // line ends read so far
    std::size_t open = 0;  // characters of the line not yet ended
};

void count_lines(LineCount& lines, const char* bytes, std::size_t size, const UnitFile& file) {
    const char* p = bytes;
    const char* const end = bytes + size;
    while (true) {
        const void* found = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        const char* const line_end = found != nullptr ? static_cast<const char*>(found) : end;
        lines.open += static_cast<std::size_t>(line_end - p);
        if (lines.open > TEXT_LINE_CEILING)
            refuse_input(
                "file " + file.name + ", line " +
                std::to_string(static_cast<std::size_t>(file.lines_read) + lines.ended + 1) +
                ": longer than " + std::to_string(TEXT_LINE_CEILING) +
                " characters, the longest line that is read");
        if (found == nullptr) return;
        ++lines.ended;
        lines.open = 0;
        p = line_end + 1;
    }
}

// Feeds one piece; BadValue when a fault ended the read.
bool feed(FreeFormFeed& read, std::span<float> values, std::string_view piece) {
    feed_free_form(read, values, piece, FreeFormDialect::Numbers);
    if (read.fault == FreeFormFeed::Fault::None) return true;
    if (read.bad_word.size() > BAD_WORD_SHOWN) read.bad_word.resize(BAD_WORD_SHOWN);
    return false;
}

} // namespace

FreeFormBlocks read_free_form_blocks(UnitFile& file, FreeFormFeed& read, std::span<float> values,
                                     std::vector<char>& buffer) {
    if (buffer.size() < FREE_FORM_BLOCK_BYTES) buffer.resize(FREE_FORM_BLOCK_BYTES);
    char* const block = buffer.data();
    const std::size_t capacity = buffer.size();
    std::size_t kept = 0; // bytes of an unfinished word at the start of the block
    LineCount lines;
    while (!read.complete()) {
        const std::size_t got = read_bytes(file, block + kept, capacity - kept);
        if (got == 0) { // the end of the file ends the last word
            if (!feed(read, values, std::string_view(block, kept))) return FreeFormBlocks::BadValue;
            return read.complete() ? FreeFormBlocks::Done : FreeFormBlocks::End;
        }
        count_lines(lines, block + kept, got, file);
        const std::size_t total = kept + got;
        std::size_t cut = total; // the block is taken up to just after its last separator
        while (cut > 0 && !ends_free_form_number(block[cut - 1])) --cut;
        if (cut == 0) {
            if (total < capacity) { // a word still being read; read on
                kept = total;
                continue;
            }
            read.fault = FreeFormFeed::Fault::BadValue;
            read.bad_word.assign(block, BAD_WORD_SHOWN);
            return FreeFormBlocks::BadValue;
        }
        if (!feed(read, values, std::string_view(block, cut))) return FreeFormBlocks::BadValue;
        kept = total - cut;
        std::memmove(block, block + cut, kept);
    }
    return FreeFormBlocks::Done;
}

} // namespace gw
