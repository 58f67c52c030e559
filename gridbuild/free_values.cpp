/*
 * Fills a span of floats from free-form text, one word at a time. The core is feed_free_values,
 * which splits the text at blanks, commas and slashes and hands each word to take_word, where
 * repeats are expanded and read.next moves on. Two readers feed it from a file, one by lines and
 * one by blocks cut after a separator, so that no word is split. Progress is kept in FreeValues,
 * which lets a read go on from one piece of text to the next.
 */
#include "gridbuild/free_values.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <system_error>

#include "system/errors.hpp"
#include "textio/field_read.hpp"

namespace gw {

namespace {

inline bool is_space(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
// Also decides where a block may be cut, so the feed and the block reader must share this one set
// of separators.
inline bool ends_word(char c) {
    return is_space(c) || c == ',' || c == '/';
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// A plain decimal number ([-]digits[.digits][E[sign]digits]) read directly; false for every
// other form and for a value out of range, which the field reader then decides.
bool plain_real(std::string_view word, float& value) {
    const char* begin = word.data();
    const char* const end = begin + word.size();
    const char* first = begin;
    if (first < end && *first == '-') ++first;
    // Keeps "inf" and "nan", which from_chars would accept, away from the direct path.
    if (first == end || !(is_digit(*first) || *first == '.')) return false;
    const auto result = std::from_chars(begin, end, value, std::chars_format::general);
    // A word read only in part is refused here: "1.5D2" stops at the D and goes on to the field
    // reader.
    return result.ec == std::errc() && result.ptr == end;
}

bool read_real(std::string_view word, float& value) {
    return plain_real(word, value) || parse_real_word(word, value);
}

void mark_bad(FreeValues& read, std::string_view word) {
    read.bad = true;
    // Copied, because the word is a view into a line or block that is reused.
    read.bad_word.assign(word.substr(0, 64));
}

// One word (no separator inside); false when it is a bad value.
bool take_word(FreeValues& read, std::string_view word) {
    // Set for r* as well, so that the comma after "2*" closes that word and does not skip one more
    // value.
    read.after_value = true;
    if (word.find_first_of("'\"") != std::string_view::npos) {
        mark_bad(read, word);
        return false;
    }
    // At least 1, as feed_free_values calls only while read.next is below the count.
    const std::size_t remaining = read.values.size() - read.next;
    const std::size_t star = word.find('*');
    if (star != std::string_view::npos && star > 0 &&
        std::all_of(word.begin(), word.begin() + static_cast<std::ptrdiff_t>(star), is_digit)) {
        std::int32_t times = 0;
        if (!parse_integer_field(word.substr(0, star), times) || times <= 0) {
            mark_bad(read, word);
            return false;
        }
        // Cut to the room left: "9*1" with 4 values to fill writes 4, and fill_n stays inside the
        // span.
        const std::size_t repeat = std::min(static_cast<std::size_t>(times), remaining);
        const std::string_view value_text = word.substr(star + 1);
        if (value_text.empty()) { // r*: r values unchanged
            read.next += repeat;
            return true;
        }
        float value = 0.0f;
        if (!read_real(value_text, value)) {
            mark_bad(read, word);
            return false;
        }
        std::fill_n(read.values.begin() + static_cast<std::ptrdiff_t>(read.next), repeat, value);
        read.next += repeat;
        return true;
    }
    // read.next moves only after a success, so after a bad word it still counts the values before
    // it.
    if (!read_real(word, read.values[read.next])) {
        mark_bad(read, word);
        return false;
    }
    ++read.next;
    return true;
}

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
        // Tested at the end of each piece as well as at each line end; lines.open carries over
        // between blocks, so a line is refused as soon as it passes the ceiling, even before its
        // end is read.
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

} // namespace

bool feed_free_values(FreeValues& read, std::string_view text) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const std::size_t count = read.values.size();
    while (p < end && read.next < count) {
        const char c = *p;
        if (is_space(c)) {
            ++p;
            continue;
        }
        if (c == ',') {
            // In "1.5, , 3" the first comma closes 1.5 and clears after_value; the second finds it
            // clear and passes over value 2.
            if (!read.after_value) ++read.next; // nothing between two commas
            read.after_value = false;
            ++p;
            continue;
        }
        if (c == '/') {
            read.slash = true;
            return false;
        }
        const char* const start = p;
        while (p < end && !ends_word(*p)) ++p;
        if (!take_word(read, std::string_view(start, static_cast<std::size_t>(p - start))))
            return false;
    }
    return !read.complete();
}

FreeValuesStatus read_free_values_from_lines(UnitFile& file, FreeValues& read) {
    std::string line;
    while (!read.complete()) {
        if (!read_text_line(file, line)) return FreeValuesStatus::End;
        feed_free_values(read, line);
        // complete() does not look at read.bad, so without this test the loop would go on past the
        // bad word.
        if (read.bad) return FreeValuesStatus::BadValue;
    }
    return FreeValuesStatus::Done;
}

FreeValuesStatus read_free_values_in_blocks(UnitFile& file, FreeValues& read,
                                            std::vector<char>& buffer) {
    if (buffer.size() < FREE_VALUES_BLOCK_BYTES) buffer.resize(FREE_VALUES_BLOCK_BYTES);
    char* const block = buffer.data();
    const std::size_t capacity = buffer.size();
    std::size_t kept = 0; // bytes of an unfinished word at the start of the block
    LineCount lines;
    while (!read.complete()) {
        // The room asked for is never zero, since kept stays below the capacity; a result of 0
        // therefore does not come from a full block.
        const std::size_t got = read_bytes(file, block + kept, capacity - kept);
        if (got == 0) { // the end of the file ends the last word
            feed_free_values(read, std::string_view(block, kept));
            if (read.bad) return FreeValuesStatus::BadValue;
            return read.complete() ? FreeValuesStatus::Done : FreeValuesStatus::End;
        }
        count_lines(lines, block + kept, got, file);
        const std::size_t total = kept + got;
        // A block ending in "12 34" is cut after the blank: "34" waits for the next bytes, as it
        // may be the start of "345".
        std::size_t cut = total; // the block is taken up to just after its last separator
        while (cut > 0 && !ends_word(block[cut - 1])) --cut;
        if (cut == 0) {
            if (total < capacity) { // a word still being read; read on
                kept = total;
                continue;
            }
            mark_bad(read, std::string_view(block, total));
            return FreeValuesStatus::BadValue;
        }
        feed_free_values(read, std::string_view(block, cut));
        if (read.bad) return FreeValuesStatus::BadValue;
        kept = total - cut;
        // The two ranges overlap when the tail is longer than the part taken, hence memmove.
        std::memmove(block, block + cut, kept);
    }
    return FreeValuesStatus::Done;
}

} // namespace gw
