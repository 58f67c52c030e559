#include "textio/field_read.hpp"

#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>

namespace gw {

namespace {

inline bool is_blank(char c) {
    return c == ' ' || c == '\t';
}
inline bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// The number in a field, taken apart: the significand's digits without the point, how many
// of them follow the point, and the exponent.
struct RealParts {
    bool negative = false;
    std::string_view digits_before; // not contiguous with digits_after in general
    std::string_view digits_after;
    bool has_point = false;
    bool has_exponent = false;
    long long exponent = 0;
};

// Compacts the field's non-blank characters into `buffer`; returns the compacted length, or
// -1 when it does not fit.
long compact(std::string_view field, char* buffer, std::size_t capacity) {
    std::size_t n = 0;
    for (char c : field) {
        if (is_blank(c)) continue;
        if (n == capacity) return -1;
        buffer[n++] = c;
    }
    return static_cast<long>(n);
}

bool split_real(std::string_view text, RealParts& parts) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
    const std::size_t before_start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    parts.digits_before = text.substr(before_start, i - before_start);
    if (i < text.size() && text[i] == '.') {
        parts.has_point = true;
        const std::size_t after_start = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        parts.digits_after = text.substr(after_start, i - after_start);
    }
    const bool any_digit = !parts.digits_before.empty() || !parts.digits_after.empty();
    if (i == text.size()) return any_digit || (!parts.has_point && i <= 1);
    if (!any_digit) return false;
    // Exponent: E, D (either case) with an optional sign, or a bare sign.
    char c = text[i];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        ++i;
    } else if (c != '+' && c != '-') {
        return false;
    }
    bool exp_negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) exp_negative = text[i++] == '-';
    if (i == text.size()) return false;
    long long exponent = 0;
    for (; i < text.size(); ++i) {
        if (!is_digit(text[i])) return false;
        if (exponent < 100000000) exponent = exponent * 10 + (text[i] - '0');
    }
    parts.has_exponent = true;
    parts.exponent = exp_negative ? -exponent : exponent;
    return true;
}

// The powers of ten that a float (to 10^10) or a double (to 10^22) holds exactly.
template <typename Real>
constexpr int exact_power_limit = std::is_same_v<Real, float> ? 10 : 22;
template <typename Real>
constexpr std::uint64_t exact_integer_limit = std::is_same_v<Real, float>
                                                  ? (std::uint64_t{1} << 24)
                                                  : (std::uint64_t{1} << 53);

template <typename Real>
constexpr Real power_of_ten(int n) {
    Real p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    return p;
}

template <typename Real>
constexpr auto exact_powers = [] {
    std::array<Real, exact_power_limit<Real> + 1> table{};
    for (int i = 0; i <= exact_power_limit<Real>; ++i) table[i] = power_of_ten<Real>(i);
    return table;
}();

// The common short number: when its digits form an integer that the type holds exactly and
// the power of ten is exact too, one multiplication or division rounds correctly, giving the
// value the general conversion gives. False when the number is not such a one.
template <typename Real>
bool exact_scaled(std::uint64_t digits, long long exponent, bool negative, Real& value) {
    if (exponent < -exact_power_limit<Real> || exponent > exact_power_limit<Real>) return false;
    if (digits > exact_integer_limit<Real>) return false;
    Real result = static_cast<Real>(digits);
    if (exponent < 0)
        result /= exact_powers<Real>[static_cast<std::size_t>(-exponent)];
    else
        result *= exact_powers<Real>[static_cast<std::size_t>(exponent)];
    value = negative ? -result : result;
    return true;
}

template <typename Real>
bool exact_product(const RealParts& parts, long long exponent, Real& value) {
    if (parts.digits_before.size() + parts.digits_after.size() > 19) return false;
    std::uint64_t digits = 0;
    for (char c : parts.digits_before) digits = digits * 10 + static_cast<unsigned>(c - '0');
    for (char c : parts.digits_after) digits = digits * 10 + static_cast<unsigned>(c - '0');
    return exact_scaled(digits, exponent, parts.negative, value);
}

// The plain form of most numbers in one pass: [sign] digits [. digits] [exponent], without
// blanks, few enough significant digits and a small power of ten. Anything else (true when
// read) is left to the general reading, which gives the same value for these.
template <typename Real>
bool quick_real(std::string_view t, int decimals, int scale, Real& value) {
    const std::size_t n = t.size();
    std::size_t i = 0;
    RealParts parts;
    if (i < n && (t[i] == '+' || t[i] == '-')) parts.negative = t[i++] == '-';
    std::uint64_t digits = 0;
    int significant = 0;
    int after = 0;
    bool any = false;
    for (; i < n && is_digit(t[i]); ++i) {
        any = true;
        digits = digits * 10 + static_cast<unsigned>(t[i] - '0');
        if (digits != 0 && ++significant > 19) return false;
    }
    if (i < n && t[i] == '.') {
        parts.has_point = true;
        for (++i; i < n && is_digit(t[i]); ++i) {
            any = true;
            ++after;
            digits = digits * 10 + static_cast<unsigned>(t[i] - '0');
            if (digits != 0 && ++significant > 19) return false;
        }
    }
    if (!any) return false;
    long long exponent = 0;
    if (i < n) {
        const char c = t[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        bool exp_negative = false;
        if (i < n && (t[i] == '+' || t[i] == '-')) exp_negative = t[i++] == '-';
        if (i == n || n - i > 4) return false;
        for (; i < n; ++i) {
            if (!is_digit(t[i])) return false;
            exponent = exponent * 10 + (t[i] - '0');
        }
        if (exp_negative) exponent = -exponent;
        parts.has_exponent = true;
    }
    exponent -= after;
    if (!parts.has_point) exponent -= decimals;
    if (!parts.has_exponent) exponent -= scale;
    return exact_scaled(digits, exponent, parts.negative, value);
}

template <typename Real>
bool parse_real(std::string_view field, int decimals, int scale, Real& value) {
    if (quick_real(field, decimals, scale, value)) return true;
    char compacted[256];
    std::string long_text;
    std::string_view text;
    const long n = compact(field, compacted, sizeof compacted);
    if (n >= 0) {
        text = std::string_view(compacted, static_cast<std::size_t>(n));
    } else {
        for (char c : field)
            if (!is_blank(c)) long_text.push_back(c);
        text = long_text;
    }
    if (text.empty()) {
        value = 0;
        return true;
    }
    RealParts parts;
    if (!split_real(text, parts)) return false;
    if (parts.digits_before.empty() && parts.digits_after.empty()) { // a sign alone
        value = 0;
        return true;
    }
    // value = digits x 10^(exponent - fraction digits)
    long long exponent = parts.exponent - static_cast<long long>(parts.digits_after.size());
    if (!parts.has_point) exponent -= decimals;
    if (!parts.has_exponent) exponent -= scale;

    Real quick;
    if (exact_product(parts, exponent, quick)) {
        value = quick;
        return true;
    }

    char normal[400];
    std::string long_normal;
    std::size_t k = 0;
    const std::size_t needed = parts.digits_before.size() + parts.digits_after.size() + 24;
    char* out = normal;
    if (needed > sizeof normal) {
        long_normal.resize(needed);
        out = long_normal.data();
    }
    if (parts.negative) out[k++] = '-';
    for (char c : parts.digits_before) out[k++] = c;
    for (char c : parts.digits_after) out[k++] = c;
    out[k++] = 'e';
    auto r = std::to_chars(out + k, out + k + 22, exponent);
    k = static_cast<std::size_t>(r.ptr - out);
    Real result{};
    auto parsed = std::from_chars(out, out + k, result);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too small underflows to zero; too large is not a number the field can hold. The
        // value lies below 10^order, order counting the digits from the first non-zero one.
        long long significant = 0;
        for (char c : parts.digits_before)
            if (significant > 0 || c != '0') ++significant;
        for (char c : parts.digits_after)
            if (significant > 0 || c != '0') ++significant;
        if (significant > 0 && exponent + significant > 0) return false;
        value = parts.negative ? -Real(0) : Real(0);
        return true;
    }
    if (parsed.ec != std::errc() || parsed.ptr != out + k) return false;
    value = result;
    return true;
}

} // namespace

bool parse_integer_field(std::string_view field, std::int32_t& value) {
    bool negative = false;
    bool seen_sign = false;
    bool seen_digit = false;
    std::int64_t magnitude = 0;
    for (char c : field) {
        if (is_blank(c)) continue;
        if ((c == '+' || c == '-') && !seen_sign && !seen_digit) {
            seen_sign = true;
            negative = c == '-';
            continue;
        }
        if (!is_digit(c)) return false;
        seen_digit = true;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::max()) + 1)
            return false;
    }
    const std::int64_t result = negative ? -magnitude : magnitude;
    if (result > std::numeric_limits<std::int32_t>::max()) return false;
    value = static_cast<std::int32_t>(result);
    return true;
}

bool parse_real_field(std::string_view field, int decimals, int scale, float& value) {
    return parse_real<float>(field, decimals, scale, value);
}

bool parse_real_field(std::string_view field, int decimals, int scale, double& value) {
    return parse_real<double>(field, decimals, scale, value);
}

} // namespace gw
