#pragma once
// Pieces of expected output that several program tests spell out.

#include <string>
#include <string_view>

namespace gw::testing {

// A map point as its two coordinate texts.
struct Point {
    std::string x;
    std::string y;
};

// A number written Gw.d in its fixed form: `digits` right-justified in w - 4 columns, then the
// four blanks of the general form.
inline std::string general_fixed_text(std::string_view digits, int width) {
    const std::size_t fixed = static_cast<std::size_t>(width - 4);
    return std::string(fixed > digits.size() ? fixed - digits.size() : 0, ' ') +
           std::string(digits) + "    ";
}

} // namespace gw::testing
