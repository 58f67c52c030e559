#pragma once
// The quick ways of the field formats (field_format_fast.cpp) and the pieces they share with
// the exact ways (field_format.cpp). Internal to the field formats.
//
// Up to nine significant digits (every single-precision value, as G15.7 or G18.8 write it),
// and F fields of up to nine digits, take a quick way: one multiplication by a power of ten
// and the digits of an integer; only a value within a millionth of a rounding tie takes the
// exact decimal conversion. A quick way that cannot decide returns false, and the caller
// takes the exact way, which writes the same text.

#include <cmath>
#include <cstdint>
#include <cstring>

namespace gw::detail {

// 10^k for k = -60..60, each the double nearest to it.
inline constexpr int SCALE_LIMIT = 60;
inline constexpr double SCALES[] = {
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

inline constexpr std::uint32_t INTEGER_POWERS[] = {
    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};

inline constexpr char DIGIT_PAIRS[] =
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

// Gw.d of a value that is not finite, or of a finite value with d at most 9, written over
// exactly `width` characters of `field`, when the quick digits decide; false leaves the field
// to the exact way.
bool quick_general(char* field, double value, int width, int decimals, int scale);

// Fw.d with scale factor k, written over exactly `width` characters of `field` (at most
// QUICK_FIXED_WIDTH), when the quick way decides; false leaves the field to the exact way.
inline constexpr int QUICK_FIXED_WIDTH = 64;
bool quick_fixed(char* field, double value, int width, int decimals, int scale);

} // namespace gw::detail
