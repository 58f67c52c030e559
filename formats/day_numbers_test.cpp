#include "formats/day_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace gw {
namespace {

TEST(DateToDays, TableOfCases) {
    const std::vector<std::pair<std::string, double>> cases = {
        {"01/01/1968", 24838.0},
        {"1/1/68 12:00", 24838.5},
        {"1/1/2000", 36526.0},
        {"  01/01/1968   06:00:00", 24838.25},
        {"1/1/2000 12:00 PM", 36526.5}, // one word beside the time is allowed
        {"1/1/2000 12", 36526.0},       // two numbers of the time missing
        {"13/01/2000", 0.0},            // no such month
        {"00/10/2000 12:00", 0.5},
        {"01/15", 0.0},
        {"Jan/1/2000", 0.0},
        {"", 0.0},
        {"hello 06:00", 0.25},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_NEAR(date_to_days(text), expected, 1.0e-6) << '"' << text << '"';
}

TEST(DateToDays, DifferencesAreElapsedDays) {
    EXPECT_NEAR(date_to_days("01/01/1968 00:01:00") - 24838.0, 1.0 / 1440.0, 1.0e-7);
    EXPECT_EQ(date_to_days("03/01/2000") - date_to_days("02/28/2000"), 2.0);
    EXPECT_EQ(date_to_days("03/01/1999") - date_to_days("02/28/1999"), 1.0);
    EXPECT_EQ(date_to_days("01-15-2006"), date_to_days("1/15/06"));
    EXPECT_EQ(date_to_days("01/01/2001") - date_to_days("01/01/2000"), 366.0);
    EXPECT_NEAR(date_to_days("01/01/2000") - date_to_days("12/31/1999 23:59:59"), 1.0 / 86400.0,
                2.0e-6);
}

// A year or day written as a large real reads as the largest integer; the day number is counted
// without overflow.
TEST(DateToDays, LargeYearsAndDaysDoNotOverflow) {
    const double year = 2147483647.0 - 1900.0;
    EXPECT_EQ(date_to_days("1/1/3.4e38"),
              1.0 + 365.0 * year + std::floor((year - 1.0) / 4.0) + 1.0);
    EXPECT_EQ(date_to_days("1/3.4e38/0"), 2147483647.0 + 36525.0);
}

} // namespace
} // namespace gw
