/*
 * Edits blank-padded texts and turns real numbers into compact text. The case changes touch plain
 * ASCII letters only, whatever the locale. Numbers are first written into a field of 20 columns
 * and then stripped of blanks; round_significant works out how many decimals survive its rounding
 * and leaves the writing to number_text.
 */
#include "textio/text_helpers.hpp"

#include <cmath>
#include <string>

#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/numbers_in_line.hpp"

namespace gw {

void left_adjust(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == 0) return;
    // An empty text also comes here and stays empty, since it is assigned zero blanks.
    if (first == std::string::npos) {
        text.assign(text.size(), ' ');
        return;
    }
    // The length is taken before the erase, which shrinks the text; the append restores it.
    const std::size_t size = text.size();
    text.erase(0, first);
    text.append(size - text.size(), ' ');
}

std::string blank_padded(std::string_view text, std::size_t length) {
    std::string out(text.substr(0, length));
    out.resize(length, ' ');
    return out;
}

std::string_view without_trailing_blanks(std::string_view text, bool tabs_too) {
    const std::size_t end = text.find_last_not_of(tabs_too ? " \t" : " ");
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

void trim_trailing_blanks(std::string& text, bool tabs_too) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || (tabs_too && text[end - 1] == '\t'))) --end;
    text.resize(end);
}

std::string upper_case_copy(std::string_view text) {
    std::string copy(text);
    to_upper_case(copy);
    return copy;
}

std::string lower_case_copy(std::string_view text) {
    std::string copy(text);
    for (char& c : copy)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return copy;
}

void to_upper_case(std::string& text, std::size_t count) {
    if (count > text.size()) count = text.size();
    for (std::size_t i = 0; i < count; ++i) {
        const char c = text[i];
        if (c >= 'a' && c <= 'z') text[i] = static_cast<char>(c - 'a' + 'A');
    }
}

void squeeze_blanks(std::string& text, int& count, const SqueezeCap& cap) {
    // Works on a copy, so the caller's count changes only when a cap applies and write_back is
    // set.
    int n = count;
    if (cap.limit > 0 && n > cap.limit) {
        n = cap.limit;
        if (cap.write_back) count = n;
    }
    // A negative count keeps nothing and blanks the whole text.
    if (n < 0) n = 0;
    const std::size_t keep =
        static_cast<std::size_t>(n) < text.size() ? static_cast<std::size_t>(n) : text.size();
    // out never runs ahead of i, so no character is overwritten before it is read.
    std::size_t out = 0;
    for (std::size_t i = 0; i < keep; ++i)
        if (text[i] != ' ') text[out++] = text[i];
    for (std::size_t i = out; i < text.size(); ++i) text[i] = ' ';
}

std::string number_text(float value, int decimals) {
    if (decimals > NUMBER_TEXT_MAX_DECIMALS)
        refuse_input("a number text with " + std::to_string(decimals) +
                     " decimals is not supported (at most 9)");
    std::string field;
    if (decimals <= 0) {
        // I20 of the nearest integer; a value beyond the integer range does not fit.
        const float magnitude = std::fabs(value);
        // Written as a negated "less than" so that NaN, which fails every comparison, gets
        // asterisks too. Without this test nearest_int would clamp 3.0e9 and the limit would be
        // printed as if it were the value.
        if (!(magnitude + 0.5f < 2147483648.0f)) {
            field.assign(20, '*');
        } else {
            append_integer_field(field, nearest_int(value), 20);
        }
    } else {
        append_fixed_field(field, value, 20, decimals);
    }
    std::string text;
    text.reserve(field.size());
    for (char c : field)
        if (c != ' ') text.push_back(c);
    return text;
}

std::string round_significant(float& value, int digits, int flag) {
    // Negative zero compares equal to zero and is replaced by plain zero here; the logarithm below
    // needs a nonzero value.
    if (value == 0.0f) {
        value = 0.0f;
        return number_text(0.0f, 0);
    }
    if (!std::isfinite(value)) return number_text(value, 0); // no digits to count
    const float sign = value < 0 ? -1.0f : 1.0f;
    const float a = std::fabs(value);
    // Decimal exponent, truncated towards zero.
    const int e = static_cast<int>(std::log(a) / 2.3025851f);
    // 10^e in integer arithmetic is 0 for a negative e; its quotient is then infinite.
    int one = 0;
    // 1534 / 1000 is below 2, so one more digit is kept; 2534 / 1000 is not.
    if (e >= 0 && flag == 1) {
        const double p = std::pow(10.0, e);
        if (static_cast<float>(a / p) < 2.0f) one = 1;
    }
    // f is the power of ten of the last digit kept. For 1234.5 with 3 digits e is 3, f is 1 and q
    // is 10: 123.45 + 0.5 truncates to 123, giving 1230.
    const int f = e - digits - one + 1;
    const float q = static_cast<float>(std::pow(10.0, f));
    value = sign * std::trunc(a / q + 0.5f) * q;
    // Only a negative f leaves decimals to show; below -9 number_text refuses the request.
    return number_text(value, f < 0 ? -f : 0);
}

} // namespace gw
