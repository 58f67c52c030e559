#include "textio/field_format_fast.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gw::detail {

namespace {

constexpr std::uint64_t BLANK_BYTES = 0x2020202020202020u;
constexpr bool PACKED_TEXT = std::endian::native == std::endian::little;

inline void fill_blanks(char* field, std::size_t width) {
    if (width >= 8 && width <= 16) {
        std::memcpy(field, &BLANK_BYTES, 8);
        std::memcpy(field + width - 8, &BLANK_BYTES, 8);
    } else {
        std::memset(field, ' ', width);
    }
}

// The eight digits of v (below 10^8) as the bytes of a word, the first digit lowest, as they
// lie in memory on a little-endian machine: v is split into lanes of four, two and one digits
// by multiplications that divide exactly in each lane's range.
inline std::uint64_t eight_digit_bytes(std::uint32_t v) {
    const std::uint64_t fours = v / 10000 | std::uint64_t{v % 10000} << 32;
    const std::uint64_t hundreds = (fours * 10486 >> 20) & 0x0000007F0000007Fu;
    const std::uint64_t twos = hundreds | (fours - 100 * hundreds) << 16;
    const std::uint64_t tens = (twos * 103 >> 10) & 0x000F000F000F000Fu;
    const std::uint64_t ones = tens | (twos - 10 * tens) << 8;
    return ones + 0x3030303030303030u;
}

// The `count` (1 to 7) last digits of v with a point after the first `point` of them: count + 1
// bytes of a word, the first lowest.
inline std::uint64_t digits_with_point(std::uint32_t v, int count, int point) {
    const std::uint64_t digits = eight_digit_bytes(v) >> (8 * (8 - count));
    const std::uint64_t before = (std::uint64_t{1} << (8 * point)) - 1;
    return (digits & before) | std::uint64_t{'.'} << (8 * point) | (digits & ~before) << 8;
}

// Stores the `length` (1 to 8) bytes of `text` so that they end just before `end`, with blanks
// in the bytes before them down to end - 8.
inline void put_text_word(char* end, std::uint64_t text, int length) {
    const int shift = 8 * (8 - length);
    const std::uint64_t word = shift == 0 ? text : text << shift | BLANK_BYTES >> (64 - shift);
    std::memcpy(end - 8, &word, 8);
}

// The fixed-form text of d (1 to 8) digits with n (0 to d) of them before the point, ending
// just before `end` (at least 9 bytes into the field); returns where it begins.
inline char* put_packed_fixed(char* end, std::uint32_t digits, int d, int n) {
    if (d <= 7) {
        put_text_word(end, digits_with_point(digits, d, n), d + 1);
        return end - (d + 1);
    }
    if (n == 0) {
        put_text_word(end, eight_digit_bytes(digits), 8);
        *(end - 9) = '.';
    } else {
        put_text_word(end, digits_with_point(digits % 10000000, 7, n - 1), 8);
        *(end - 9) = static_cast<char>('0' + digits / 10000000);
    }
    return end - 9;
}

} // namespace

// The forms are those of the exact way of Gw.d in field_format.cpp (fixed_from_digits, and
// build_exponent without a scale factor).
bool quick_general(char* field, double value, int width, int decimals, int scale) {
    if (width < 1) return false;
    const auto w = static_cast<std::size_t>(width);
    const double magnitude = std::fabs(value);
    if (!(magnitude <= 1.7976931348623157e308)) {
        // Not finite, whatever the digits: as exponent_field writes it.
        const bool nan = std::isnan(value);
        std::string_view text = nan ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        if (text.size() > w && !nan) text = value < 0 ? "-Inf" : "Inf";
        if (text.size() > w) {
            std::memset(field, '*', w);
        } else {
            std::memset(field, ' ', w - text.size());
            std::memcpy(field + (w - text.size()), text.data(), text.size());
        }
        return true;
    }
    if (decimals < 1 || decimals > 9) return false;
    const int fixed_width = width - 4;
    if (magnitude == 0.0) {
        // F(w-4).(d-1) of zero, then four blanks; the zero before the point gives way first.
        if (fixed_width <= 0) return false;
        int length = decimals + 1;
        const bool lead_zero = !(length > fixed_width && decimals > 1);
        if (!lead_zero) --length;
        if (length > fixed_width) {
            std::memset(field, '*', w);
            return true;
        }
        fill_blanks(field, w);
        char* p = field + fixed_width - length;
        if (lead_zero) *p++ = '0';
        *p++ = '.';
        std::memset(p, '0', static_cast<std::size_t>(decimals - 1));
        return true;
    }
    std::uint32_t digits = 0;
    int n = 0;
    if (!quick_digit_value(magnitude, decimals, digits, n)) return false;
    const int sign = value < 0 ? 1 : 0;
    const bool packed = PACKED_TEXT && decimals <= 8;
    if (n >= 0 && n <= decimals) {
        // n digits, the point and d - n digits, or 0.DDD (.DDD when the zero does not fit)
        int length = sign + decimals + 1;
        const bool lead_zero = n == 0 && length + 1 <= fixed_width;
        if (lead_zero) ++length;
        if (fixed_width <= 0 || length > fixed_width) {
            std::memset(field, '*', w);
            return true;
        }
        fill_blanks(field, w);
        char* p = nullptr;
        if (packed && fixed_width >= 9) {
            p = put_packed_fixed(field + fixed_width, digits, decimals, n);
        } else {
            p = put_digits_before(field + fixed_width, digits, decimals - n);
            *--p = '.';
            p = put_digits_before(p, digits, n);
        }
        if (lead_zero) *--p = '0';
        if (sign != 0) *--p = '-';
        return true;
    }
    if (scale != 0) return false;
    // 0.DDDE+xx: the exponent of a value the quick digits take has two digits.
    int length = sign + 1 + decimals + 4;
    const bool lead_zero = length + 1 <= width;
    if (lead_zero) ++length;
    if (length > width) {
        std::memset(field, '*', w);
        return true;
    }
    fill_blanks(field, w);
    char* p = field + width - 4;
    const int abs_exp = n < 0 ? -n : n;
    p[0] = 'E';
    p[1] = n < 0 ? '-' : '+';
    std::memcpy(p + 2, DIGIT_PAIRS + 2 * abs_exp, 2);
    if (packed && width >= 13) {
        p = put_packed_fixed(p, digits, decimals, 0);
    } else {
        p = put_digits_before(p, digits, decimals);
        *--p = '.';
    }
    if (lead_zero) *--p = '0';
    if (sign != 0) *--p = '-';
    return true;
}

// Taken by a finite value whose scaled digits round(|value| x 10^(d+k)) stay below 10^9 (one
// multiplication by an exact power of ten, so the product is within 1.2e-7 of the exact one).
// The forms are those of fixed_from_digits in field_format.cpp.
bool quick_fixed(char* field, double value, int width, int decimals, int scale) {
    const int places = decimals + scale;
    if (width < 1 || decimals < 0 || decimals > 9 || places < 0 || places > 22) return false;
    const double magnitude = std::fabs(value);
    const double y = magnitude * SCALES[places + SCALE_LIMIT];
    if (!(y < 1.0e9)) return false; // also not finite
    const auto below = static_cast<std::uint32_t>(y);
    const double fraction = y - static_cast<double>(below);
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    std::uint32_t digits = below + (fraction > 0.5 ? 1u : 0u);
    if (digits >= INTEGER_POWERS[9]) return false;
    // [-]I.F, the integer part 0 when the value is below 1 (that zero gives way when the field
    // is too narrow for it and there are decimals).
    char text[32];
    char* const end = text + sizeof text;
    char* p = put_digits_before(end, digits, decimals);
    *--p = '.';
    const bool zero_int = digits == 0;
    if (zero_int) {
        *--p = '0';
    } else {
        while (digits != 0) {
            *--p = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
    }
    const bool negative = value < 0;
    if (negative) *--p = '-';
    auto length = static_cast<int>(end - p);
    if (length > width && zero_int && decimals > 0) {
        // Drop the zero before the point.
        p[1] = negative ? '-' : p[1];
        ++p;
        --length;
    }
    const auto w = static_cast<std::size_t>(width);
    if (length > width) {
        std::memset(field, '*', w);
        return true;
    }
    std::memset(field, ' ', w - static_cast<std::size_t>(length));
    std::memcpy(field + (width - length), p, static_cast<std::size_t>(length));
    return true;
}

} // namespace gw::detail
