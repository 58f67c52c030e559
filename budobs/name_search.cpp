/*
 * Linear searches and small word helpers for reading input lines. The searches return places
 * counted from 1, so that 0 can mean not found; both name searches share one template, which
 * strips the trailing blanks before it compares prefixes.
 */
#include "budobs/name_search.hpp"

#include <algorithm>

#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The caller has stripped the name, so its last character is not blank and a shorter entry fails
// there at the latest: "WEL" does not match "WELL".
bool begins_with_name(std::string_view entry, std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char c = i < entry.size() ? entry[i] : ' ';
        if (c != name[i]) return false;
    }
    return true;
}

template <typename Entry>
std::size_t find_in(std::string_view name, std::span<const Entry> list) {
    const std::string_view wanted = without_trailing_blanks(name);
    // Without this test an empty name would match the first entry, having no character to compare.
    if (wanted.empty()) return 0;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (begins_with_name(list[i], wanted)) return i + 1;
    return 0;
}

} // namespace

std::size_t find_name(std::string_view name, std::span<const std::string> list) {
    return find_in(name, list);
}

std::size_t find_name(std::string_view name, std::span<const std::string_view> list) {
    return find_in(name, list);
}

std::size_t find_integer(std::int32_t value, std::span<const std::int32_t> list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return i + 1;
    return 0;
}

std::string_view first_word(std::string_view text) {
    return text.substr(0, std::min(text.find(' '), text.size()));
}

std::string_view after_first_word(std::string_view text) {
    return text.substr(first_word(text).size());
}

bool leading_number(std::string_view text, float& value) {
    // The number goes to a local first, so `value` keeps what the caller put there when the result
    // is false.
    float found[1] = {0.0f};
    const NumbersInLine r = find_numbers_in_line(found, text);
    if (r.missing != 0 || r.words_passed != 0) return false;
    value = found[0];
    return true;
}

std::string left_adjusted(std::string_view text) {
    std::string copy(text);
    left_adjust(copy);
    return copy;
}

} // namespace gw
