#pragma once
// Calendar dates counted in days, so that differences of day numbers are elapsed days.

#include <string_view>

namespace gw {

// The day number of "mm/dd/yyyy hh:mm:ss" (month first; "/" or "-" between the parts of the
// date; the time of day optional, seconds optional): the integer part counts days, the
// fraction is the time of day. Years of 1900 or more count from 1900, years below 50 from
// 2000 (05 is 2005), other years below 1900 are years since 1900 (68 is 1968).
// Never fails: a text without a date (fewer than three numbers, a word that is not a
// number, or a month outside 1 to 12) gives day 0 plus any time of day found.
// "01/01/1968" gives 24838, "1/1/2000" gives 36526.
double date_to_days(std::string_view text);

} // namespace gw
