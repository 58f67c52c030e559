#pragma once
// Searching budobs' lists of names and numbers, and the words of its input lines.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gw {

// The 1-based index of the first entry whose leading characters equal `name` without its
// trailing blanks (so "R" finds the first entry that begins with R), 0 when none does. An
// empty or blank name finds nothing. An entry shorter than the name counts as blank-padded.
std::size_t find_name(std::string_view name, std::span<const std::string> list);
std::size_t find_name(std::string_view name, std::span<const std::string_view> list);

// The 1-based index of the first entry equal to `value`, 0 when none is.
std::size_t find_integer(std::int32_t value, std::span<const std::int32_t> list);

// The first blank-delimited word of `text` (which starts at its first character; empty when
// the text begins with a blank), and the text behind it.
std::string_view first_word(std::string_view text);
std::string_view after_first_word(std::string_view text);

// The first number of `text` (find_numbers_in_line) when there is one and no word that is not a
// number stands before it.
bool leading_number(std::string_view text, float& value);

// `text` with its leading blanks removed, keeping its length (a copy of left_adjust).
std::string left_adjusted(std::string_view text);

} // namespace gw
