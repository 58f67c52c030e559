#pragma once
// Small text and number helpers: left adjustment, blank padding and trimming, upper- and
// lower-case conversion, blank squeezing, and compact number texts.
// Texts are blank-padded buffers: trailing blanks carry no meaning and every helper that
// changes a text in place keeps its length (trim_trailing_blanks excepted).

#include <cstddef>
#include <string>
#include <string_view>

namespace gw {

// Removes the leading blanks by shifting the text left, padding with blanks on the right.
void left_adjust(std::string& text);

// The first `length` characters of `text`, padded with blanks to `length`.
std::string blank_padded(std::string_view text, std::size_t length);

// The text without its trailing blanks (and, with `tabs_too`, trailing tabs among them).
std::string_view without_trailing_blanks(std::string_view text, bool tabs_too = false);

// Removes the trailing blanks (and, with `tabs_too`, trailing tabs among them).
void trim_trailing_blanks(std::string& text, bool tabs_too = false);

// Changes the letters a to z among the first `count` characters to A to Z.
void to_upper_case(std::string& text, std::size_t count);
// The whole text.
inline void to_upper_case(std::string& text) {
    to_upper_case(text, text.size());
}
// A copy of the whole text with a to z changed to A to Z.
std::string upper_case_copy(std::string_view text);

// A copy of `text` with the letters A to Z changed to a to z.
std::string lower_case_copy(std::string_view text);

// The cap a caller puts on squeeze_blanks' count.
struct SqueezeCap {
    int limit = 0;           // 0 or less: no cap
    bool write_back = false; // the capped count is written back to the caller's count
};
inline constexpr SqueezeCap SQUEEZE_NO_CAP{0, false};

// Caps `count` (see SqueezeCap), blanks the text from column count + 1 to its end and removes
// the blanks among columns 1 to count, the other characters moving left in order
// ("l 01 _sp" becomes "l01_sp").
void squeeze_blanks(std::string& text, int& count, const SqueezeCap& cap = SQUEEZE_NO_CAP);

// Largest decimal count number_text supports.
inline constexpr int NUMBER_TEXT_MAX_DECIMALS = 9;

// The value as compact text: with decimals <= 0 nearest_int(value) written I20, otherwise
// written F20.d; then every blank removed (2.5 with 3 decimals gives "2.500", 1234.6 with 0
// gives "1235"). A value too large for the field gives 20 asterisks. More than 9 decimals is
// refused (a stop with a message).
std::string number_text(float value, int decimals);

// Rounds `value` in place to `digits` significant digits; with flag 1 a value whose leading
// digit is 1 keeps one digit more. Returns number_text of the new value with as many decimals
// as the rounding kept (1234.5 with 3 digits gives 1230, text "1230"; 0.0456 with 2 digits
// gives 0.05, text "0.05"; 0 stays 0, text "0").
std::string round_significant(float& value, int digits, int flag);

} // namespace gw
