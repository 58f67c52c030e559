#include "formats/day_numbers.hpp"

#include <algorithm>
#include <cstdint>
#include <string>

#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

constexpr int DAYS_BEFORE_MONTH[2][12] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335},
};

constexpr std::size_t FIELD_LENGTH = 10;

void replace_all(std::string& text, char from, char to) {
    std::replace(text.begin(), text.end(), from, to);
}

// The time of day as a fraction of a day, or 0 when the field holds no time.
float time_fraction(std::string field) {
    replace_all(field, ':', ' ');
    float hms[3] = {0.0f, 0.0f, 0.0f};
    const NumbersInLine r = find_numbers_in_line(hms, field);
    if (r.missing > 1 || r.words_passed > 1) return 0.0f;
    if (r.missing == 1) hms[2] = 0.0f;
    return hms[0] / 24.0f + hms[1] / 1440.0f + hms[2] / 86400.0f;
}

// Whole days of the date, or 0 when the field holds no date. Counted in 64 bits, since a year
// or day written as a large real (such as 3.4e38) reads as the largest integer.
std::int64_t date_days(std::string field) {
    replace_all(field, '/', ' ');
    replace_all(field, '-', ' ');
    float mdy[3] = {0.0f, 0.0f, 0.0f};
    const NumbersInLine r = find_numbers_in_line(mdy, field);
    if (r.missing != 0 || r.words_passed != 0) return 0;
    const int month = nearest_int(mdy[0]);
    if (month < 1 || month > 12) return 0;
    std::int64_t y = nearest_int(mdy[2]);
    if (y >= 1900) {
        y -= 1900;
    } else if (y < 50) {
        y += 100;
    }
    const bool leap = y % 4 == 0;
    return std::int64_t{nearest_int(mdy[1])} + 365 * y + (y - 1) / 4 +
           DAYS_BEFORE_MONTH[leap ? 1 : 0][month - 1] + 1;
}

} // namespace

double date_to_days(std::string_view text) {
    std::string adjusted(text);
    left_adjust(adjusted);
    const std::size_t blank = adjusted.find(' ');
    std::string date_field;
    std::string time_field;
    if (blank == std::string::npos) {
        date_field = adjusted;
    } else {
        date_field = adjusted.substr(0, blank + 1);
        time_field = adjusted.substr(blank + 1);
        left_adjust(time_field);
    }
    if (date_field.size() > FIELD_LENGTH) date_field.resize(FIELD_LENGTH);
    if (time_field.size() > FIELD_LENGTH) time_field.resize(FIELD_LENGTH);
    const float fraction = time_fraction(time_field);
    const std::int64_t days = date_days(date_field);
    return static_cast<double>(days) + static_cast<double>(fraction);
}

} // namespace gw
