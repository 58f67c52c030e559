#include "textio/field_format.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace gw {

namespace {

void append_stars(std::string& out, int width) {
    if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void append_right(std::string& out, const char* text, std::size_t length, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (length > w) {
        append_stars(out, width);
        return;
    }
    out.append(w - length, ' ');
    out.append(text, length);
}

// 10^k for k = -60..60, each the double nearest to it.
constexpr int SCALE_LIMIT = 60;
constexpr double SCALES[] = {
    1e-60, 1e-59, 1e-58, 1e-57, 1e-56, 1e-55, 1e-54, 1e-53, 1e-52, 1e-51, 1e-50, 1e-49, 1e-48,
    1e-47, 1e-46, 1e-45, 1e-44, 1e-43, 1e-42, 1e-41, 1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35,
    1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22,
    1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9,
    1e-8,  1e-7,  1e-6,  1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,   1e4,
    1e5,   1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15,  1e16,  1e17,
    1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27,  1e28,  1e29,  1e30,
    1e31,  1e32,  1e33,  1e34,  1e35,  1e36,  1e37,  1e38,  1e39,  1e40,  1e41,  1e42,  1e43,
    1e44,  1e45,  1e46,  1e47,  1e48,  1e49,  1e50,  1e51,  1e52,  1e53,  1e54,  1e55,  1e56,
    1e57,  1e58,  1e59,  1e60};
static_assert(sizeof SCALES / sizeof SCALES[0] == 2 * SCALE_LIMIT + 1);

constexpr std::uint32_t INTEGER_POWERS[] = {1,      10,      100,      1000,      10000,
                                            100000, 1000000, 10000000, 100000000, 1000000000};

constexpr char DIGIT_PAIRS[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Up to nine significant digits of a finite magnitude above zero, by one multiplication with
// the nearest double to a power of ten: `digits` receives them as an integer of `count`
// digits, `exponent_n` the decimal exponent N with magnitude = 0.D1D2... x 10^N. The scaled
// value y lies below 1e9 and carries two rounding errors of at most 2^-53 each, so it is
// within 2.3e-7 of the exact product: its rounded integer is the correctly rounded one unless
// y lies within 1e-6 of a half. Returns false when the quick way cannot decide (such
// near-ties, exact ties and magnitudes beyond about 10^+-50); the caller then takes the exact
// way. Single-precision values always lie in range, so for them only ties and near-ties take
// the exact way.
inline bool quick_digit_value(double magnitude, int count, std::uint32_t& digits, int& exponent_n) {
    if (count < 1 || count > 9) return false;
    std::uint64_t bits = 0;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const int biased = static_cast<int>(bits >> 52);
    // The binary exponent e (2^e <= magnitude < 2^(e + 1)) of a normal double; a subnormal
    // lies far outside the range taken here.
    if (biased == 0 || biased >= 0x7ff) return false;
    const int binary_exponent = biased - 1023;
    // n with 10^(n-1) <= magnitude < 10^n is floor(e log10 2) + 1 or one more.
    int n = ((binary_exponent * 78913) >> 18) + 1;
    int k = count - n;
    if (k < -SCALE_LIMIT + 1 || k > SCALE_LIMIT) return false;
    double y = magnitude * SCALES[k + SCALE_LIMIT];
    if (y >= static_cast<double>(INTEGER_POWERS[count])) {
        ++n;
        --k;
        y = magnitude * SCALES[k + SCALE_LIMIT];
    }
    const auto below = static_cast<std::uint32_t>(y);
    const double fraction = y - static_cast<double>(below);
    if (std::fabs(fraction - 0.5) < 1e-6) return false;
    std::uint32_t r = below + (fraction > 0.5 ? 1u : 0u);
    if (r == INTEGER_POWERS[count]) {
        r = INTEGER_POWERS[count - 1];
        ++n;
    } else if (r < INTEGER_POWERS[count - 1]) {
        return false; // cannot happen with the estimate above; the exact way is safe
    }
    digits = r;
    exponent_n = n;
    return true;
}

// Writes the `count` lowest digits of `value` so that they end just before `end`, and returns
// where they begin; `value` keeps the digits above them.
inline char* put_digits_before(char* end, std::uint32_t& value, int count) {
    while (count >= 2) {
        const std::uint32_t pair = value % 100;
        value /= 100;
        end -= 2;
        std::memcpy(end, DIGIT_PAIRS + 2 * pair, 2);
        count -= 2;
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return end;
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
    std::from_chars(*p == '+' ? p + 1 : p, result.ptr, exponent);
    return exponent + 1;
}

// Writes 0.DDD or D.DDD mantissa + exponent into `text` and returns its length, for
// `sig` significant digits with exponent form and scale factor k.
std::size_t build_exponent(char* text, bool negative, const char* digits, int sig, int exponent_n,
                           int decimals, int scale, int width) {
    std::size_t n = 0;
    if (negative) text[n++] = '-';
    const int exponent = exponent_n - scale;
    const int abs_exp = exponent < 0 ? -exponent : exponent;
    constexpr int exp_chars = 4; // E+xx, or +xxx beyond 99
    int body;                    // characters from the point to the end
    bool lead_zero = false;
    if (scale <= 0) {
        body = 1 + decimals;
        const int needed = (negative ? 1 : 0) + body + exp_chars;
        lead_zero = needed + 1 <= width;
        if (lead_zero) text[n++] = '0';
        text[n++] = '.';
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
        text[n++] = exponent < 0 ? '-' : '+';
        text[n++] = static_cast<char>('0' + abs_exp / 100);
        text[n++] = static_cast<char>('0' + abs_exp / 10 % 10);
        text[n++] = static_cast<char>('0' + abs_exp % 10);
    }
    return n;
}

void exponent_field(std::string& out, double value, int width, int decimals, int scale,
                    const char* known_digits, int known_count, int known_n) {
    if (!std::isfinite(value)) {
        const char* text = std::isnan(value) ? "NaN" : (value < 0 ? "-Infinity" : "Infinity");
        std::size_t len = std::strlen(text);
        if (len > static_cast<std::size_t>(width) && std::isinf(value))
            text = value < 0 ? "-Inf" : "Inf", len = std::strlen(text);
        append_right(out, text, len, width);
        return;
    }
    const int sig = scale <= 0 ? decimals + scale : decimals + 1;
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
        std::memmove(text + at, text + at + 1, n - at - 1);
        --n;
    }
    append_right(out, text, n, width);
}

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

// Gw.d of a value that is not finite, or of a finite value with d at most 9, written over
// exactly `width` characters of `field`, when the quick digits decide. The forms are those of the
// general way below (fixed_from_digits, and build_exponent without a scale factor).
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

// Fw.d with scale factor k of a finite value whose scaled digits round(|value| x 10^(d+k))
// stay below 10^9, written over exactly `width` characters of `field`, when the quick way
// decides (one multiplication by an exact power of ten, so the product is within 1.2e-7 of
// the exact one). The forms are those of fixed_from_digits below.
constexpr int QUICK_FIXED_WIDTH = 64;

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

} // namespace

void append_integer_field(std::string& out, std::int64_t value, int width, int min_digits) {
    char digits[32];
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
    const bool negative = value < 0;
    const double magnitude = std::fabs(value);
    // Rounding to decimals + scale decimals of the unscaled value and moving the point by
    // the scale factor keeps the result exact.
    const int places = decimals + scale;
    char buffer[400];
    char digits[400];
    int count = 0;
    if (places >= 0 && places <= 340) {
        auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                    std::chars_format::fixed, places);
        if (result.ec != std::errc()) {
            append_stars(out, width);
            return;
        }
        for (const char* p = buffer; p < result.ptr; ++p)
            if (*p != '.') digits[count++] = *p;
        // Leading zeros of the integer part do not count as digits.
        int skip = 0;
        while (skip < count - 1 && digits[skip] == '0') ++skip;
        std::memmove(digits, digits + skip, static_cast<std::size_t>(count - skip));
        count -= skip;
    } else {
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
    const int fixed_width = width - 4;
    if (magnitude == 0.0) {
        // F(w-4).(d-1), or asterisks over the whole field when that does not fit.
        const std::size_t start = out.size();
        if (fixed_width > 0) append_fixed_field(out, 0.0, fixed_width, decimals - 1, 0);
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
    exponent_field(out, value, width, decimals, scale, digits, decimals, exponent_n);
}

} // namespace

void append_general_field(std::string& out, double value, int width, int decimals, int scale) {
    if (width < 1) {
        general_field(out, value, width, decimals, scale);
        return;
    }
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(width));
    write_general_field(out.data() + start, value, width, decimals, scale);
}

void write_general_field(char* field, double value, int width, int decimals, int scale) {
    if (width < 1 || quick_general(field, value, width, decimals, scale)) return;
    std::string text;
    general_field(text, value, width, decimals, scale);
    std::memcpy(field, text.data(), std::min(text.size(), static_cast<std::size_t>(width)));
}

void append_general_single(std::string& out, float value, int width, int decimals, int scale) {
    append_general_field(out, static_cast<double>(value), width, decimals, scale);
}

void write_general_single(char* field, float value, int width, int decimals, int scale) {
    const auto x = static_cast<double>(value);
    if (width < 1 || quick_general(field, x, width, decimals, scale)) return;
    write_general_field(field, x, width, decimals, scale);
}

void append_text_field(std::string& out, std::string_view text, int width) {
    const std::size_t w = static_cast<std::size_t>(width);
    if (text.size() >= w) {
        out.append(text.substr(0, w));
    } else {
        out.append(w - text.size(), ' ');
        out.append(text);
    }
}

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
            do {
                t[static_cast<std::size_t>(--k)] = static_cast<char>('0' + m % 10);
                m /= 10;
            } while (m != 0);
            digits[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(4 - k);
        }
    }
};
constexpr SmallNumbers SMALL_NUMBERS{};

} // namespace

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
        if (w >= 4)
            std::memcpy(field + w - 4, text, 4);
        else
            std::memcpy(field + w - n, text + 4 - n, n);
        if (value < 0) field[w - n - 1] = '-';
        return;
    }
    do {
        if (end == 0) { // more digits than columns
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
