// Writes a real number, taken from the input's bytes, into I, F, E and G fields of widths,
// digits and scale factors from the input, and checks the fields the quick way writes: the
// buffer and the string forms of G agree, a single-precision value gives the same G field as
// its double, and F and G fields of at most nine digits are the ones the C library's
// conversions give.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textio/field_format.hpp"

namespace {

// Gw.d (d from 1 to 9, no scale factor) of a finite value from %e's digits and %f.
std::string reference_general(double x, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*e", decimals - 1, x);
    const char* e = std::strchr(text, 'e');
    const int n = std::atoi(e + 1) + 1;
    std::string body;
    int room = width;
    if (n >= 0 && n <= decimals) {
        std::snprintf(text, sizeof text, "%.*f", decimals - n, std::fabs(x));
        body = text;
        if (decimals == n) body += '.';
        room = width - 4;
    } else {
        std::string digits;
        for (const char* p = x < 0 ? text + 1 : text; p < e; ++p)
            if (*p != '.') digits += *p;
        const int a = n < 0 ? -n : n;
        if (a > 99) {
            std::snprintf(text, sizeof text, "%c%03d", n < 0 ? '-' : '+', a);
        } else {
            std::snprintf(text, sizeof text, "E%c%02d", n < 0 ? '-' : '+', a);
        }
        body = "0." + digits + text;
    }
    if (x < 0) body.insert(0, "-");
    if (static_cast<int>(body.size()) > room) {
        const std::size_t zero = x < 0 ? 1 : 0;
        if (body.compare(zero, 2, "0.") == 0) body.erase(zero, 1);
    }
    if (room <= 0 || static_cast<int>(body.size()) > room)
        return std::string(static_cast<std::size_t>(width), '*');
    std::string field(static_cast<std::size_t>(room) - body.size(), ' ');
    field += body;
    field.resize(static_cast<std::size_t>(width), ' ');
    return field;
}

// Fw.d (no scale factor) from %f, its zero before the point dropped where it does not fit.
std::string reference_fixed(double x, int width, int decimals) {
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, x);
    std::string body = text;
    if (decimals == 0) body += '.';
    const std::size_t zero = x < 0 ? 1 : 0;
    if (static_cast<int>(body.size()) > width && decimals > 0 && body.compare(zero, 2, "0.") == 0)
        body.erase(zero, 1);
    if (static_cast<int>(body.size()) > width)
        return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) return 0;
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, sizeof bits);
    const bool single = (data[8] & 1) != 0;
    const int width = data[9] % 72;
    const int decimals = data[10] % 24;
    const int scale = static_cast<int>(data[11] % 9) - 4;
    double x = 0.0;
    float f = 0.0f;
    if (single) {
        const auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&f, &low, sizeof f);
        x = static_cast<double>(f);
    } else {
        std::memcpy(&x, &bits, sizeof x);
    }

    std::string out;
    gw::append_fixed_field(out, x, width, decimals % 12, scale);
    if (std::isfinite(x) && x != 0.0 && std::fabs(x) < 1.0e300 && width >= 1 && scale == 0 &&
        decimals % 12 <= 9 && out != reference_fixed(x, width, decimals % 12)) {
        std::abort();
    }
    gw::append_exponent_field(out, x, width, decimals, scale);
    if (std::isfinite(x) && std::fabs(x) < 9.0e18)
        gw::append_integer_field(out, static_cast<std::int64_t>(x), width, decimals % 12);

    std::string general;
    gw::append_general_field(general, x, width, decimals, scale);
    if (width >= 1 && general.size() != static_cast<std::size_t>(width)) std::abort();
    if (width >= 1) {
        char field[80];
        gw::write_general_field(field, x, width, decimals, scale);
        if (general.compare(0, general.size(), field, static_cast<std::size_t>(width)) != 0)
            std::abort();
    }
    if (single) {
        std::string from_single;
        gw::append_general_single(from_single, f, width, decimals, scale);
        if (from_single != general) std::abort();
    }
    if (std::isfinite(x) && x != 0.0 && width >= 1 && decimals >= 1 && decimals <= 9 &&
        scale == 0 && general != reference_general(x, width, decimals)) {
        std::abort();
    }
    return 0;
}
