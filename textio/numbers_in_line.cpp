#include "textio/numbers_in_line.hpp"

#include <cmath>
#include <limits>

#include "textio/field_read.hpp"

namespace gw {

namespace {

// Tabs, commas, colons and equals signs separate words like blanks.
inline bool is_separator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ':' || c == '=';
}

// The widest word the Fw.0 layout can name: its width is written with two digits.
constexpr std::size_t MAX_WORD_WIDTH = 99;

} // namespace

NumbersInLine find_numbers_in_line(std::span<float> values, std::string_view text,
                                   std::size_t text_length) {
    const std::size_t wanted = values.size();
    const std::size_t last = text_length; // last column, 1-based
    if (text.size() > last) text = text.substr(0, last);
    // Column col (1-based) of the work copy; columns past the text are blank.
    auto separator_at = [&](std::size_t col) {
        return col > text.size() || is_separator(text[col - 1]);
    };

    NumbersInLine result;
    result.words_passed = -1;
    std::size_t found = 0;
    std::size_t col = 1;
    std::size_t end_column = last;
    if (wanted == 0) {
        result.words_passed = 0;
        result.end_column = static_cast<int>(last);
        return result;
    }
    bool count_word = true;
    while (true) {
        if (count_word) ++result.words_passed;
        count_word = false;
        // Columns past the text (at most `last` long) are blank: none of them starts a word.
        while (col <= text.size() && is_separator(text[col - 1])) ++col;
        if (col > text.size()) col = last + 1;
        if (col >= last) break; // the last column never starts a word
        const std::size_t start = col;
        while (col <= last && !separator_at(col)) ++col;
        const std::size_t word_end = col - 1; // last column of the word
        const std::string_view word = text.substr(start - 1, word_end - start + 1);
        float value = 0.0f;
        if (word.size() > MAX_WORD_WIDTH || !parse_real_field(word, 0, 0, value)) {
            count_word = true;
            continue;
        }
        values[found++] = value;
        if (found >= wanted || word_end >= last) {
            if (found >= wanted) end_column = word_end;
            break;
        }
    }
    result.end_column = static_cast<int>(end_column);
    result.missing = static_cast<int>(wanted - found);
    return result;
}

int nearest_int(float x) {
    if (std::isnan(x)) return 0;
    const float rounded = std::trunc(std::fabs(x) + 0.5f);
    // 2^31 is exactly representable; anything at or above it does not fit.
    if (rounded >= 2147483648.0f)
        return x < 0 ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    const int magnitude = static_cast<int>(rounded);
    return x < 0 ? -magnitude : magnitude;
}

} // namespace gw
