/*
 * Checks the clock and the observation series against values worked out by hand, from period data
 * built in memory and short series files. Answers to the questions come from a prepared console,
 * and its output or notes are compared where they matter. Input that must stop the program is run
 * inside stop_of, which hands back the exit status and the message. Day 36526 is 01/01/2000, from
 * which the other day numbers can be counted.
 */
#include "budobs/observation_times.hpp"

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include <cstring>
#include <sstream>

#include "formats/day_numbers.hpp"
#include "testsupport/budobs_fixture.hpp"

namespace gw {
namespace {

using testing::ListingFolder;
using testing::TextConsole;

ModelGrid periods(std::vector<float> lengths, std::vector<std::int32_t> steps,
                  std::vector<float> multipliers) {
    ModelGrid grid;
    // Counted first, because the next line moves `lengths` away.
    grid.PERIOD_COUNT = static_cast<int>(lengths.size());
    grid.PERLEN = std::move(lengths);
    grid.STEP_COUNT = std::move(steps);
    grid.TSMULT = std::move(multipliers);
    return grid;
}

TEST(StepClock, StepLabels) {
    EXPECT_EQ(step_label(3, 12), "T0000003S0000012");
    EXPECT_EQ(step_label(0, 0), "T0000000S0000000");
}

// Over 10 days the three steps last 10/7, 20/7 and 40/7 for multiplier 2, the same backwards for
// 0.5, and 10/3 each for 1. The ends are sums of rounded lengths, hence the tolerance.
TEST(StepClock, StepLengthsFollowTheMultiplier) {
    const struct {
        float multiplier;
        double ends[3];
    } cases[] = {
        {2.0f, {10.0 / 7, 30.0 / 7, 70.0 / 7}},
        {0.5f, {40.0 / 7, 60.0 / 7, 70.0 / 7}},
        {1.0f, {10.0 / 3, 20.0 / 3, 10.0}},
    };
    for (const auto& c : cases) {
        ModelGrid grid = periods({10.0f}, {3}, {c.multiplier});
        StepClock clock = make_clock(grid, 100.0);
        for (int s = 1; s <= 3; ++s)
            EXPECT_NEAR(*step_end_time(clock, s, 1), 100.0 + c.ends[s - 1], 1e-9)
                << c.multiplier << " step " << s;
    }
}

// The first period ends at 36527 and the second adds four steps of one day. The order of the
// questions makes the walk go forward, start again and go forward once more. Whole days add up
// without rounding, so the ends are compared exactly.
TEST(StepClock, PeriodsFollowEachOtherAndStepsMayBeAskedInAnyOrder) {
    ModelGrid grid = periods({1.0f, 4.0f}, {1, 4}, {1.0f, 1.0f});
    StepClock clock = make_clock(grid, 36526.0);
    EXPECT_EQ(step_end_time(clock, 4, 2), 36531.0);
    EXPECT_EQ(step_end_time(clock, 1, 1), 36527.0);
    EXPECT_EQ(step_end_time(clock, 2, 2), 36529.0);
    // Past the last step, past the last period and at or below 0. Step 0 is a state of the walk,
    // not a step with an end.
    EXPECT_FALSE(step_end_time(clock, 5, 2));
    EXPECT_FALSE(step_end_time(clock, 1, 3));
    EXPECT_FALSE(step_end_time(clock, 0, 1));
    EXPECT_FALSE(step_end_time(clock, -1, -1));
}

// Noon is half a day, so the answer gives 36526.5 despite its leading blank. The single character
// x is too short for a date and brings the default.
TEST(StepClock, TheReferenceQuestionAndItsDefault) {
    ModelGrid grid = periods({1.0f}, {1}, {1.0f});
    TextConsole given(" 01/01/2000 12:00:00\n");
    EXPECT_EQ(build_clock(given.console, grid).reference, 36526.5);
    EXPECT_EQ(given.out.str(), " Enter reference time for simulation start as mm/dd/yyyy "
                               "hh:mm:ss                \n");
    TextConsole fallback("x\n");
    EXPECT_EQ(build_clock(fallback.console, grid).reference, date_to_days("01/01/1968 00:01:00"));
}

// A text with several faults shows only the first one checked: 13/45/1968 names the month, not the
// day. In the February cases 1968 and 2000 have a 29th, 1969 has not.
TEST(StepClock, CalendarDates) {
    const struct {
        const char* text;
        const char* fault; // empty: a calendar date
    } cases[] = {
        {"01/01/1968 00:01:00", ""},
        {" 1/15/69 6:00:00 ", ""},
        {"02/29/1968", ""},
        {"02/29/2000 23:59", ""},
        {"12-31-1999 00:00:00", ""},
        {"", "no date"},
        {"garbage", "garbage is not mm/dd/yyyy"},
        {"13/45/1968", "month 13 is not 1 to 12"},
        {"1968-01-01", "month 1968 is not 1 to 12"},
        {"00/10/1968", "month 0 is not 1 to 12"},
        {"02/30/1968", "day 30 is not 1 to 29 of month 2"},
        {"02/29/1969", "day 29 is not 1 to 28 of month 2"},
        {"04/00/2000", "day 0 is not 1 to 30 of month 4"},
        {"1/1", "1/1 is not mm/dd/yyyy"},
        {"1.5/1/2000", "1.5/1/2000 is not mm/dd/yyyy"},
        {"01/01/19680", "01/01/19680 is longer than mm/dd/yyyy"},
        {"01/01/2000 24:00:00", "24:00:00 is not hh:mm:ss"},
        {"01/01/2000 12:60", "12:60 is not hh:mm:ss"},
        {"01/01/2000 12", "12 is not hh:mm:ss"},
        {"01/01/2000 12:00:00 noon", "more than a date and a time of day"},
    };
    for (const auto& c : cases) EXPECT_EQ(calendar_fault(c.text), c.fault) << c.text;
}

// February 1968 has 29 days, so the 30th fails the day check, and that reason ends the message in
// brackets.
TEST(StepClock, AReferenceTimeThatIsNotADateIsRefused) {
    ModelGrid grid = periods({1.0f}, {1}, {1.0f});
    TextConsole given("02/30/1968 00:00:00\n");
    const gw::testing::Stop stop = gw::testing::stop_of([&] { build_clock(given.console, grid); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "standard input: the reference time \"02/30/1968 00:00:00\" is not "
                               "a calendar date mm/dd/yyyy hh:mm:ss (day 30 is not 1 to 29 of "
                               "month 2)");
}

TEST(ObservationSeries, DatesThatAreNotCalendarDatesAreReadAsDayNumbersAndSaidOnce) {
    ListingFolder folder;
    folder.work.write("series.txt", "# measured\n"
                                    "GOOD  01/02/2000 1\n"
                                    "BAD   2000-01-02 2\n"
                                    "WORSE garbage 3\n");
    TextConsole console("series.txt\n");
    std::ostringstream notes;
    console.console.notes = &notes;
    ObservationSeries series;
    read_observation_series(console.console, folder.files, -999.0, series);
    ASSERT_EQ(series.size(), 3u);
    // Both undated ones are day 0, before GOOD, in the order of the file.
    EXPECT_EQ(series[0].OBSERVATION_TIME, 0.0);
    EXPECT_EQ(series[0].line, 3);
    EXPECT_EQ(series[1].OBSERVATION_TIME, 0.0);
    EXPECT_EQ(series[1].line, 4);
    EXPECT_EQ(notes.str(), "warning: series.txt, line 3: the date \"2000-01-02 00:00:00\" of BAD "
                           "is not a calendar date (month 2000 is not 1 to 12); it is read as "
                           "day number 0 (2 such lines)\n");
}

// A name that does not open costs a second answer when answers are typed. With answers_typed off
// the same two answers stop at the first one, and series.txt is not tried.
TEST(ObservationSeries, AMissingFileIsAskedForAgainOnlyWhenTheAnswersAreTyped) {
    ListingFolder folder;
    folder.work.write("series.txt", "A 01/02/2000\n");
    TextConsole typed("missing.txt\nseries.txt\n");
    ObservationSeries series;
    EXPECT_EQ(read_observation_series(typed.console, folder.files, -999.0, series), "series.txt");
    EXPECT_EQ(series.size(), 1u);

    TextConsole piped("missing.txt\nseries.txt\n");
    piped.console.answers_typed = false;
    const gw::testing::Stop stop = gw::testing::stop_of(
        [&] { read_observation_series(piped.console, folder.files, -999.0, series); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "missing.txt: cannot be opened (No such file or directory)");
}

// The time is found by its colon, so a line without one takes midnight and goes on to the value:
// OBS2 gets 3.0. In OBS5 a word stands before the 4, so the value stays 1.
TEST(ObservationSeries, ObservationLines) {
    const struct {
        const char* line;
        const char* name;
        const char* date_text;
        double measured;
    } cases[] = {
        {"OBS1 01/15/2000 12:30:00 5.5", "OBS1", "01/15/2000 12:30:00 ", 5.5},
        {"  OBS2   01/15/2000   3.0", "OBS2", "01/15/2000 00:00:00 ", 3.0},
        {"OBS3 01/15/2000", "OBS3", "01/15/2000 00:00:00 ", 1.0},
        {"OBS4 1/15/2000 9:30:00 2", "OBS4", "1/15/2000 09:30:00  ", 2.0},
        {"OBS5 01/15/2000 12:00:00 in cfs 4", "OBS5", "01/15/2000 12:00:00 ", 1.0},
        {"ANameOfMoreThanThirtyTwoCharacters 01/15/2000", "ANameOfMoreThanThirtyTwoCharacte",
         "01/15/2000 00:00:00 ", 1.0},
    };
    for (const auto& c : cases) {
        const Observation obs = parse_observation_line(c.line, -999.0);
        EXPECT_EQ(obs.OBSERVATION_NAME,
                  std::string(c.name) + std::string(32 - std::strlen(c.name), ' '))
            << c.line;
        EXPECT_EQ(obs.OBSERVATION_DATE_TEXT, c.date_text) << c.line;
        EXPECT_EQ(obs.MEASURED_VALUE, c.measured) << c.line;
        EXPECT_EQ(obs.OBSERVATION_TIME, date_to_days(c.date_text)) << c.line;
        EXPECT_EQ(obs.SIMULATED_VALUE, -999.0);
    }
    EXPECT_EQ(parse_observation_line("OBS4 1/15/2000 9:30:00 2", 0.0).OBSERVATION_TIME,
              date_to_days("1/15/2000 09:30:00"));
}

// FIRST and SECOND share a time and keep their order, ahead of LATE, which the file has first.
// NOT_READ has the earliest date and would lead the series if reading went on past <STOP>.
TEST(ObservationSeries, SortedByTimeKeepingTheFileOrderAmongEqualTimes) {
    ListingFolder folder;
    folder.work.write("series.txt", "# measured\n"
                                    "LATE   01/03/2000 5\n"
                                    "FIRST  01/02/2000 12:00:00 1.5\n"
                                    "SECOND 01/02/2000 12:00:00 2.5\n"
                                    "<STOP>\n"
                                    "NOT_READ 01/01/2000\n");
    TextConsole console("series.txt\n");
    ObservationSeries series;
    read_observation_series(console.console, folder.files, -999.0, series);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].sequence, 2u);
    EXPECT_EQ(series[1].sequence, 3u);
    EXPECT_EQ(series[2].sequence, 1u);
    // The file name fills 80 columns, 10 of its own and 70 blanks. Noon on 01/02/2000 is 36526 + 1
    // + 0.5.
    EXPECT_EQ(
        folder.listing(),
        "\n\n  The Observation time series file is:\n" + std::string("series.txt") +
            std::string(70, ' ') +
            "\n\n ___________________Observation Time Series ____________\n\n"
            "       2 FIRST                01/02/2000 12:00:00    36527.500       1.5000000    \n"
            "       3 SECOND               01/02/2000 12:00:00    36527.500       2.5000000    \n"
            "       1 LATE                 01/03/2000 00:00:00    36528.000       5.0000000    \n"
            " _________________________________________\n\n");
}

TEST(ObservationSeries, MoreThan500000ObservationsAreRefused) {
    ListingFolder folder;
    std::string lines;
    // The loop includes 500000 and so writes 500001 lines, one more than the limit. Each has a
    // good date, so only the count can stop the reading.
    for (int k = 0; k <= 500000; ++k) lines += "A 1/1/2000\n";
    folder.work.write("series.txt", lines);
    TextConsole console("series.txt\n");
    ObservationSeries series;
    const gw::testing::Stop stop = gw::testing::stop_of(
        [&] { read_observation_series(console.console, folder.files, -999.0, series); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, "series.txt: more than 500000 observations");
}

} // namespace
} // namespace gw
