/*
 * Lays out numbers and text in fixed-width columns in the manner of Fortran's I, F, E and G edit
 * descriptors; a number too wide for its field becomes asterisks instead of pushing later columns
 * along. Fixed and general fields first try the quick routines, and what those decline is turned
 * into a digit string plus a decimal exponent, laid out in fixed or exponent form and
 * right-aligned. The append functions extend a string, while the write functions fill columns that
 * the caller provides.
 */
#include "textio/field_format.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "textio/field_format_fast.hpp"

namespace gw {

using detail::put_digits_before;
using detail::quick_digit_value;
using detail::quick_fixed;
using detail::QUICK_FIXED_WIDTH;
using detail::quick_general;

namespace {

void append_stars(std::string& out, int width) {
    if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

// The width must not be negative, since it is converted to an unsigned size. "abc" in 5 columns
// gives two blanks and the text; in 2 columns it gives "**".
void append_right(std::string& out, const char* text, std::size_t length, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (length > w) {
        append_stars(out, width);
        return;
    }
    out.append(w - length, ' ');
    out.append(text, length);
}

constexpr int MAX_FIELD = 512;

// The significant digits of |value| rounded to `count` digits, and the decimal exponent N with
// value = 0.D1D2... x 10^N. `digits` receives exactly `count` characters.
int significant_digits(double magnitude, int count, char* digits) {
    int quick_n = 0;
    std::uint32_t quick_digits = 0;
    if (quick_digit_value(magnitude, count, quick_digits, quick_n)) {
        put_digits_before(digits + count, quick_digits, count);
        return quick_n;
    }
    // d.ddd...e+xxx for up to MAX_FIELD digits.
    char buffer[MAX_FIELD + 16];
    // One digit stands before the point, so a precision of count - 1 yields `count` digits.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                std::chars_format::scientific, count - 1);
    // buffer: d[.ddd]e[+-]xx
    const char* p = buffer;
    int n = 0;
    digits[n++] = *p++;
    if (p < result.ptr && *p == '.') {
        ++p;
        while (p < result.ptr && *p != 'e') digits[n++] = *p++;
    }
    ++p; // 'e'
    int exponent = 0;
    // from_chars accepts a minus sign but no plus sign, so a plus is stepped over.
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
    // Moving the point in front of the first digit raises the exponent by one: 1234 to 3 digits
    // prints as 1.23e+03, which gives the digits 123 and N = 4.
    return exponent + 1;
}

// Writes 0.DDD or D.DDD mantissa + exponent into `text` and returns its length, for
// `sig` significant digits with exponent form and scale factor k.
std::size_t build_exponent(char* text, bool negative, const char* digits, int sig, int exponent_n,
                           int decimals, int scale, int width) {
    std::size_t n = 0;
    if (negative) text[n++] = '-';
    // The scale factor moves the point right and lowers the exponent by as much, so the value
    // stays the same. For 1234 with N = 4, scale 0 and 4 decimals give 0.1234E+04, while scale 1
    // and 3 decimals give 1.234E+03.
    const int exponent = exponent_n - scale;
    const int abs_exp = exponent < 0 ? -exponent : exponent;
    constexpr int exp_chars = 4; // E+xx, or +xxx beyond 99
    int body;                    // characters from the point to the end
    bool lead_zero = false;
    if (scale <= 0) {
        body = 1 + decimals;
        const int needed = (negative ? 1 : 0) + body + exp_chars;
        // The zero before the point is written only if there is a column for it: 0.1234E+04 needs
        // 10 columns, and in 9 it becomes .1234E+04.
        lead_zero = needed + 1 <= width;
        if (lead_zero) text[n++] = '0';
        text[n++] = '.';
        // A negative scale puts zeros after the point, and `sig` is smaller by the same number, so
        // the count of decimals holds: 1230 with scale -1 and 4 decimals gives 0.0123E+05.
        for (int i = 0; i < -scale; ++i) text[n++] = '0';
        std::memcpy(text + n, digits, static_cast<std::size_t>(sig));
        n += static_cast<std::size_t>(sig);
    } else {
        std::memcpy(text + n, digits, static_cast<std::size_t>(scale));
        n += static_cast<std::size_t>(scale);
        text[n++] = '.';
        std::memcpy(text + n, digits + scale, static_cast<std::size_t>(sig - scale));
        n += static_cast<std::size_t>(sig - scale);
    }
    if (abs_exp <= 99) {
        text[n++] = 'E';
        text[n++] = exponent < 0 ? '-' : '+';
        text[n++] = static_cast<char>('0' + abs_exp / 10);
        text[n++] = static_cast<char>('0' + abs_exp % 10);
    } else {
        // A three-digit exponent gives up the letter E to stay within four characters: 1E-120 with
        // 4 decimals is written 0.1000-119.
        text[n++] = exponent < 0 ? '-' : '+';
        text[n++] = static_cast<char>('0' + abs_exp / 100);
        text[n++] = static_cast<char>('0' + abs_exp / 10 % 10);
        text[n++] = static_cast<char>('0' + abs_exp % 10);
    }
    return n;
}

// A caller that already has the digits passes them as `known_digits`, with their count and
// exponent; they are used if the count is the one needed here, and generated afresh otherwise.
// Null means there are none.
void exponent_field(std::string& out, double value, int width, int decimals, int scale,
                    const char* known_digits, int known_count, int known_n) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        std::size_t len = std::strlen(text);
        // An infinity too long for the field is shortened first; if the short form does not fit
        // either, append_right writes asterisks.
        if (len > static_cast<std::size_t>(width) && std::isinf(value))
            text = value < 0 ? "-Inf" : "Inf", len = std::strlen(text);
        append_right(out, text, len, width);
        return;
    }
    // With a positive scale, `scale` digits go before the point and decimals + 1 - scale after it,
    // hence one digit more than the decimals. With zero or negative scale, the leading zeros take
    // up some of the decimals.
    const int sig = scale <= 0 ? decimals + scale : decimals + 1;
    // These bounds keep the copy lengths in build_exponent from going negative and the digits
    // within the local buffers.
    if (sig <= 0 || scale > decimals + 1 || decimals + 8 > MAX_FIELD) {
        append_stars(out, width);
        return;
    }
    char digits[MAX_FIELD];
    int exponent_n = 0;
    const double magnitude = std::fabs(value);
    if (magnitude == 0.0) {
        std::memset(digits, '0', static_cast<std::size_t>(sig));
        exponent_n = scale; // zero has no exponent to move: it is written with E+00
    } else if (known_digits != nullptr && known_count == sig) {
        std::memcpy(digits, known_digits, static_cast<std::size_t>(sig));
        exponent_n = known_n;
    } else {
        exponent_n = significant_digits(magnitude, sig, digits);
    }
    const int exponent = exponent_n - scale;
    if (exponent > 999 || exponent < -999) {
        append_stars(out, width);
        return;
    }
    char text[MAX_FIELD + 16];
    const std::size_t n =
        build_exponent(text, value < 0, digits, sig, exponent_n, decimals, scale, width);
    append_right(out, text, n, width);
}

// Fixed form from the digits of |value| scaled so that the digit string D stands for
// D x 10^-decimals. `int_digits` digits of D are before the point.
void fixed_from_digits(std::string& out, bool negative, const char* digits, int count, int decimals,
                       int width) {
    char text[MAX_FIELD + 16];
    std::size_t n = 0;
    if (negative) text[n++] = '-';
    // The digits left of the point. "1234" with 2 decimals has 2 of them and gives 12.34; "5" with
    // 3 decimals has -2, so two zeros follow the point and the result is 0.005.
    const int int_count = count - decimals;
    bool zero_int = int_count <= 0;
    if (!zero_int) {
        std::memcpy(text + n, digits, static_cast<std::size_t>(int_count));
        n += static_cast<std::size_t>(int_count);
    } else {
        text[n++] = '0';
    }
    text[n++] = '.';
    if (int_count < 0) {
        for (int i = 0; i < -int_count; ++i) text[n++] = '0';
        std::memcpy(text + n, digits, static_cast<std::size_t>(count));
        n += static_cast<std::size_t>(count);
    } else {
        std::memcpy(text + n, digits + int_count, static_cast<std::size_t>(decimals));
        n += static_cast<std::size_t>(decimals);
    }
    if (n > static_cast<std::size_t>(width) && zero_int && decimals > 0) {
        // Drop the optional zero before the point.
        const std::size_t at = negative ? 1 : 0;
        // The source and target overlap, hence memmove. For example, -0.5 in 3 columns becomes
        // -.5.
        std::memmove(text + at, text + at + 1, n - at - 1);
        --n;
    }
    append_right(out, text, n, width);
}

} // namespace

// Pads with zeros up to `min_digits`: 7 in 5 columns with 3 digits gives "  007". Zero with
// `min_digits` 0 leaves the field blank.
void append_integer_field(std::string& out, std::int64_t value, int width, int min_digits) {
    char digits[32];
    // Negating as unsigned gives the right magnitude for the smallest 64-bit value too, where
    // signed negation would overflow.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
    std::size_t count = static_cast<std::size_t>(result.ptr - digits);
    if (min_digits == 0 && value == 0) {
        if (width > 0) out.append(static_cast<std::size_t>(width), ' ');
        return;
    }
    char text[96];
    std::size_t n = 0;
    if (value < 0) text[n++] = '-';
    const std::size_t pad = static_cast<std::size_t>(min_digits) > count
                                ? static_cast<std::size_t>(min_digits) - count
                                : 0;
    // The 1 is for the sign. Text beyond the local buffer gives asterisks, however wide the field
    // is.
    if (pad + count + 1 > sizeof text) {
        append_stars(out, width);
        return;
    }
    std::memset(text + n, '0', pad);
    n += pad;
    std::memcpy(text + n, digits, count);
    n += count;
    append_right(out, text, n, width);
}

// Writes value x 10^scale with `decimals` digits after the point. The quick way is tried for
// widths that its local buffer can hold.
void append_fixed_field(std::string& out, double value, int width, int decimals, int scale) {
    if (width >= 1 && width <= QUICK_FIXED_WIDTH) {
        char field[QUICK_FIXED_WIDTH];
        if (quick_fixed(field, value, width, decimals, scale)) {
            out.append(field, static_cast<std::size_t>(width));
            return;
        }
    }
    if (!std::isfinite(value)) {
        exponent_field(out, value, width, decimals, 0, nullptr, 0, 0);
        return;
    }
    if (decimals < 0 || decimals > 300) {
        append_stars(out, width);
        return;
    }
    // On this path a negative value that rounds to zero keeps its sign: -0.001 with 2 decimals
    // gives -0.00.
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // Rounding to decimals + scale decimals of the unscaled value and moving the point by
    // the scale factor keeps the result exact.
    const int places = decimals + scale;
    char buffer[400];
    char digits[400];
    int count = 0;
    // For 0.5 with 1 decimal and scale 2, `places` is 3: the text 0.500 leaves the digits 500, and
    // one decimal of those makes 50.0.
    if (places >= 0 && places <= 340) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed, places);
        // The text can outgrow the buffer: 1E300 with 120 places needs 422 characters, so the
        // field becomes asterisks.
        if (result.ec != std::errc()) {
            append_stars(out, width);
            return;
        }
        for (const char* p = buffer; p < result.ptr; ++p)
            if (*p != '.') digits[count++] = *p;
        // Leading zeros of the integer part do not count as digits.
        int skip = 0;
        while (skip < count - 1 && digits[skip] == '0') ++skip;
        // At least one digit is kept, so a value that rounds to zero arrives below as a single 0.
        std::memmove(digits, digits + skip, static_cast<std::size_t>(count - skip));
        count -= skip;
    } else {
        // Negative `places` round to the left of the unscaled point: 1234 with no decimals and
        // scale -2 is rounded from 12.34 to 12 and written as "12.".
        const double scaled = std::round(magnitude * std::pow(10.0, places));
        auto result =
            std::to_chars(digits, digits + sizeof digits, scaled, std::chars_format::fixed, 0);
        count = static_cast<int>(result.ptr - digits);
    }
    if (count == 1 && digits[0] == '0') count = 0; // the value rounds to zero
    if (count > MAX_FIELD) {
        append_stars(out, width);
        return;
    }
    if (count == 0) {
        char zeros[MAX_FIELD];
        // Zero needs as many digits as there are decimals, so that 2 decimals give 0.00; with
        // none, one digit stands before the point, giving "0.".
        const int needed = decimals > 0 ? decimals : 1;
        if (needed > MAX_FIELD) {
            append_stars(out, width);
            return;
        }
        std::memset(zeros, '0', static_cast<std::size_t>(needed));
        fixed_from_digits(out, negative, zeros, needed, decimals, width);
        return;
    }
    fixed_from_digits(out, negative, digits, count, decimals, width);
}

void append_exponent_field(std::string& out, double value, int width, int decimals, int scale) {
    exponent_field(out, value, width, decimals, scale, nullptr, 0, 0);
}

namespace {

// The general way of Gw.d, for every field the quick way does not take.
void general_field(std::string& out, double value, int width, int decimals, int scale) {
    if (!std::isfinite(value) || decimals <= 0 || decimals > MAX_FIELD - 8) {
        if (std::isfinite(value) && decimals <= 0) {
            append_exponent_field(out, value, width, decimals, scale);
        } else {
            exponent_field(out, value, width, decimals, scale, nullptr, 0, 0);
        }
        return;
    }
    const double magnitude = std::fabs(value);
    // The fixed form leaves blank the four columns that an exponent would take, so that both forms
    // line up in a table.
    const int fixed_width = width - 4;
    if (magnitude == 0.0) {
        // F(w-4).(d-1), or asterisks over the whole field when that does not fit.
        const std::size_t start = out.size();
        if (fixed_width > 0) append_fixed_field(out, 0.0, fixed_width, decimals - 1, 0);
        // Overflow shows as an asterisk in the first new column. The width is tested first because
        // nothing has been appended when it is not positive.
        if (fixed_width <= 0 || out[start] == '*') {
            out.resize(start);
            append_stars(out, width);
            return;
        }
        out.append(4, ' ');
        return;
    }
    char digits[MAX_FIELD];
    const int exponent_n = significant_digits(magnitude, decimals, digits);
    // The form is chosen after rounding. With 4 digits, 12.34 has N = 2 and is written with 2
    // decimals, whereas 9999.6 rounds to 1000 with N = 5 and goes on to the exponent form as
    // 0.1000E+05.
    if (exponent_n >= 0 && exponent_n <= decimals) {
        if (fixed_width <= 0) {
            append_stars(out, width);
            return;
        }
        // The d significant digits are the value rounded to d - N decimals. When they do not
        // fit, the whole field is filled with asterisks.
        const std::size_t start = out.size();
        fixed_from_digits(out, value < 0, digits, decimals, decimals - exponent_n, fixed_width);
        if (out[start] == '*') {
            out.resize(start);
            append_stars(out, width);
            return;
        }
        out.append(4, ' ');
        return;
    }
    // The digits can be reused when the scale is 0; a positive scale needs one more, and
    // exponent_field then generates its own.
    exponent_field(out, value, width, decimals, scale, digits, decimals, exponent_n);
}

} // namespace

// Makes room first and has write_general_field fill it in place. The address is taken after the
// resize, which may move the string's storage.
void append_general_field(std::string& out, double value, int width, int decimals, int scale) {
    if (width < 1) {
        general_field(out, value, width, decimals, scale);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(width));
    write_general_field(out.data() + start, value, width, decimals, scale);
}

// `field` must have room for `width` characters; no terminating zero is written, and a width below
// 1 leaves it untouched.
void write_general_field(char* field, double value, int width, int decimals, int scale) {
    if (width < 1 || quick_general(field, value, width, decimals, scale)) return;
    std::string text;
    general_field(text, value, width, decimals, scale);
    std::memcpy(field, text.data(), std::min(text.size(), static_cast<std::size_t>(width)));
}

// Widening to double is exact, so further digits show the stored value: 0.1F to 9 digits gives
// 0.100000001.
void append_general_single(std::string& out, float value, int width, int decimals, int scale) {
    append_general_field(out, static_cast<double>(value), width, decimals, scale);
}

void write_general_single(char* field, float value, int width, int decimals, int scale) {
    const auto x = static_cast<double>(value);
    if (width < 1 || quick_general(field, x, width, decimals, scale)) return;
    write_general_field(field, x, width, decimals, scale);
}

// Short text is right-aligned and long text keeps its beginning: in 4 columns "ab" becomes "  ab"
// and "abcdef" becomes "abcd".
void append_text_field(std::string& out, std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        out.append(text.substr(0, w));
    } else {
        out.append(w - text.size(), ' ');
        out.append(text);
    }
}

// A value that takes more than 12 characters, sign included, comes out as asterisks.
void append_free_integer(std::string& out, std::int64_t value) {
    append_integer_field(out, value, 12, 1);
}

void append_free_single(std::string& out, float value) {
    append_general_single(out, value, 15, 7, 0);
}

void append_free_double(std::string& out, double value) {
    append_general_field(out, value, 25, 15, 0);
}

namespace {

// The numbers 0 to 9999 as four characters, right-aligned with leading blanks, and the count
// of their digits: most values of an array printout are written by one look-up.
struct SmallNumbers {
    std::array<std::array<char, 4>, 10000> text{};
    std::array<std::uint8_t, 10000> digits{};
    constexpr SmallNumbers() {
        for (int n = 0; n < 10000; ++n) {
            std::array<char, 4>& t = text[static_cast<std::size_t>(n)];
            t = {' ', ' ', ' ', ' '};
            int m = n;
            int k = 4;
            // Testing after the first pass gives zero its one digit.
            do {
                t[static_cast<std::size_t>(--k)] = static_cast<char>('0' + m % 10);
                m /= 10;
            } while (m != 0);
            digits[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(4 - k);
        }
    }
};
// Built at compile time, so it needs no initialization at run time; it takes 50,000 bytes.
constexpr SmallNumbers SMALL_NUMBERS{};

} // namespace

// Right-aligns the value in the `w` characters at `field`. Columns further left are not cleared,
// so the caller must have blanked the field beforehand.
void write_plain_integer(char* field, std::int32_t value, std::size_t w) {
    std::uint32_t magnitude =
        value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
    std::size_t end = w;
    if (magnitude < 10000) {
        const std::size_t n = SMALL_NUMBERS.digits[magnitude];
        if (n + (value < 0 ? 1 : 0) > w) {
            std::memset(field, '*', w);
            return;
        }
        const char* text = SMALL_NUMBERS.text[magnitude].data();
        // With 4 columns or more the whole entry is copied, blanks included; a narrower field
        // takes just the digits, so that nothing is written in front of it.
        if (w >= 4)
            std::memcpy(field + w - 4, text, 4);
        else
            std::memcpy(field + w - n, text + 4 - n, n);
        // The sign goes directly before the first digit: for -42 in 6 columns it replaces a blank
        // copied from the table at index 3.
        if (value < 0) field[w - n - 1] = '-';
        return;
    }
    do {
        if (end == 0) { // more digits than columns
            // The asterisks also overwrite the digits already placed.
            std::memset(field, '*', w);
            return;
        }
        field[--end] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        if (end == 0) {
            std::memset(field, '*', w);
            return;
        }
        field[--end] = '-';
    }
}

} // namespace gw
