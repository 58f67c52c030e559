#pragma once
// Reading one number from the text of a field. Blanks anywhere in the field are ignored and an
// all-blank field reads as zero. A real without a decimal point takes its last `decimals`
// digits as the fraction; an exponent may follow as E, D or a bare signed number; a scale
// factor divides by 10^scale when the field has no exponent. Each reader returns false on a
// conversion error (characters that are not part of a number, or an integer out of range).

#include <cstdint>
#include <string_view>

namespace gw {

bool parse_integer_field(std::string_view field, std::int32_t& value);
bool parse_real_field(std::string_view field, int decimals, int scale, float& value);
bool parse_real_field(std::string_view field, int decimals, int scale, double& value);

// A free-form real: the same forms with no implied decimals and no scale factor, but the text
// must not hold inner blanks (the caller has already split the words).
inline bool parse_real_word(std::string_view word, float& value) {
    return parse_real_field(word, 0, 0, value);
}
inline bool parse_real_word(std::string_view word, double& value) {
    return parse_real_field(word, 0, 0, value);
}

} // namespace gw
