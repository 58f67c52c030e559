#include "contour/contour_levels.hpp"

#include <gtest/gtest.h>

#include "cli/console.hpp"
#include "testsupport/stop_outcome.hpp"

#include <sstream>

#include "cli/program_stop.hpp"

namespace gw {
namespace {

TEST(RoundContourRange, NiceBoundsAndMinorInterval) {
    struct Case {
        float a, b;
        float lower, upper, minor;
    };
    const Case cases[] = {
        {12.3f, 47.9f, 10.0f, 50.0f, 10.0f},
        {47.9f, 12.3f, 10.0f, 50.0f, 10.0f},     // the order of the values does not matter
        {-47.9f, -12.3f, -50.0f, -10.0f, 10.0f}, // negative values
        {0.0f, 10.0f, 0.0f, 10.0f, 2.0f},
        {0.0f, 3.0f, 0.0f, 3.0f, 1.0f},
        // Beyond 2147.48 the scaled values need more than 32 bits.
        {2500.0f, 2600.0f, 2500.0f, 2600.0f, 20.0f},
        // Whole numbers keep their bounds: the half is lost in single precision.
        {100.0f, 200.0f, 100.0f, 200.0f, 20.0f},
        {123456.0f, 654321.0f, 0.0f, 800000.0f, 200000.0f},
    };
    for (const Case& c : cases) {
        const RoundedRange r = round_contour_range(c.a, c.b);
        EXPECT_FLOAT_EQ(r.lower, c.lower) << c.a << " " << c.b;
        EXPECT_FLOAT_EQ(r.upper, c.upper) << c.a << " " << c.b;
        EXPECT_FLOAT_EQ(r.minor, c.minor) << c.a << " " << c.b;
    }
}

TEST(RoundContourRange, RangeBeyondIntegersStillCoversIt) {
    // A window without data leaves the start values of the extremes.
    const RoundedRange r = round_contour_range(1.0e23f, -1.0e23f);
    EXPECT_LE(r.lower, -1.0e23f);
    EXPECT_GE(r.upper, 1.0e23f);
    EXPECT_GT(r.minor, 0.0f);
}

struct LevelRun {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    MapParameters params;
    ContourLevels levels;
};

std::vector<float> levels_for(const ContourProgram& program, float zmin, float zmax,
                              std::vector<float> listed, int nlevs, float cilog = -1.0f) {
    LevelRun run;
    run.params.levels = std::move(listed);
    run.params.nlevs = nlevs;
    run.params.cilog = cilog;
    set_contour_levels(shown_on(run.console), program, run.params, zmin, zmax, run.levels);
    EXPECT_TRUE(run.levels.done);
    EXPECT_EQ(run.levels.nlevs, static_cast<int>(run.levels.level.size()));
    return run.levels.level;
}

TEST(SetContourLevels, ConarcSteps) {
    const ContourProgram& conarc = ContourProgram::Conarc;
    // No CO key: half the minor interval of the rounded range, from the rounded lower bound.
    EXPECT_EQ(levels_for(conarc, 12.3f, 47.9f, {}, 0),
              (std::vector<float>{15, 20, 25, 30, 35, 40, 45, 50}));
    // Listed levels are kept as listed.
    EXPECT_EQ(levels_for(conarc, 0.0f, 10.0f, {7, 3}, 2), (std::vector<float>{7, 3}));
    // An interval (code + 100) from the rounded lower bound, up to the rounded upper bound
    // (0..23 is rounded to 0..30).
    EXPECT_EQ(levels_for(conarc, 0.0f, 23.0f, {5}, 101),
              (std::vector<float>{5, 10, 15, 20, 25, 30}));
    // Percentages of the rounded range of the data 100..200, which stays 100..200.
    EXPECT_EQ(levels_for(conarc, 100.0f, 200.0f, {25, 50, 75}, -3),
              (std::vector<float>{125, 150, 175}));
    // Log option: levels given in data units become logarithms.
    EXPECT_EQ(levels_for(conarc, 0.0f, 4.0f, {10, 1000}, 2, 0.5f), (std::vector<float>{1, 3}));
    // Levels already in logarithms stay.
    EXPECT_EQ(levels_for(conarc, 0.0f, 4.0f, {1, 3}, 2, 0.5f), (std::vector<float>{1, 3}));
    // More than 100 listed levels are still listed levels, not an interval (code + 100), and
    // more than 100 percentages are still percentages.
    std::vector<float> many;
    for (int i = 1; i <= 150; ++i) many.push_back(static_cast<float>(i));
    EXPECT_EQ(levels_for(conarc, 0.0f, 10.0f, many, 150), many);
    std::vector<float> shares;
    for (const float v : many) shares.push_back(0.0f + v * 0.01f * (10.0f - 0.0f));
    EXPECT_EQ(levels_for(conarc, 0.0f, 10.0f, many, -150), shares);
}

TEST(SetContourLevels, ConfillSteps) {
    const ContourProgram& confill = ContourProgram::Confill;
    EXPECT_EQ(levels_for(confill, 0.0f, 100.0f, {}, 0), (std::vector<float>{25, 50, 75, 100}));
    EXPECT_EQ(levels_for(confill, 0.0f, 23.0f, {5}, 101), (std::vector<float>{5, 10, 15, 20}));
    EXPECT_EQ(levels_for(confill, 100.0f, 200.0f, {25, 50, 75}, -3),
              (std::vector<float>{125, 150, 175}));
    // An interval gives at most 25 levels; constant data give 25 levels at the value itself.
    std::vector<float> first_25;
    for (int k = 1; k <= 25; ++k) first_25.push_back(static_cast<float>(k));
    EXPECT_EQ(levels_for(confill, 0.0f, 100.0f, {1}, 101), first_25);
    EXPECT_EQ(levels_for(confill, 4.0f, 4.0f, {}, 0), std::vector<float>(25, 4.0f));
    // An interval in percent of the range: 10 % of 0..50, in single precision.
    const float share = 10.0f * 0.01f * (50.0f - 0.0f);
    std::vector<float> tenths;
    for (int k = 1; k <= 10; ++k) tenths.push_back(0.0f + static_cast<float>(k) * share);
    EXPECT_EQ(levels_for(confill, 0.0f, 50.0f, {10}, -101), tenths);
}

TEST(SetContourLevels, ConsoleLinesAndTooBigCode) {
    LevelRun run;
    float zmin = 12.3f;
    float zmax = 47.9f;
    set_contour_levels(shown_on(run.console), ContourProgram::Conarc, run.params, zmin, zmax,
                       run.levels);
    EXPECT_FLOAT_EQ(zmin, 10.0f);
    EXPECT_FLOAT_EQ(zmax, 50.0f);
    EXPECT_FLOAT_EQ(run.levels.zstp, 5.0f);
    EXPECT_EQ(run.out.str(),
              "  zn, zm, zstp   12.30000       47.90000       0.000000    \n"
              "  zn, zm, zstp   10.00000       50.00000       5.000000    \n"
              "  nlevs           0\n"
              "    15.0    20.0    25.0    30.0    35.0    40.0    45.0    50.0\n"
              "   nlevs =           8   10.00000       5.000000       50.00000    \n");

    LevelRun big;
    big.params.levels = {1};
    big.params.nlevs = 456;
    float a = 0.0f;
    float b = 1.0f;
    try {
        gw::testing::rethrow_as_stop([&] {
            set_contour_levels(shown_on(big.console), ContourProgram::Conarc, big.params, a, b,
                               big.levels);
            FAIL() << "no stop";
        });
    } catch (const gw::testing::Stop& stop) {
        EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
        EXPECT_EQ(stop.console_text, "  Abs nlevs is too big\n");
    }
}

// Levels at an interval cut at the capacity below the top of the data are said; levels that end
// at the top, constant data and listed levels say nothing.
TEST(SetContourLevels, IntervalCutAtTheCapacityIsSaid) {
    struct Case {
        const ContourProgram* program;
        float zmin, zmax;
        std::vector<float> listed;
        int nlevs;
        std::string note;
    };
    const Case cases[] = {
        {&ContourProgram::Confill,
         0.0f,
         100.0f,
         {1},
         101,
         "the level interval 1 gives more than 25 levels from 0 to 100; only the first 25 are "
         "drawn, up to 25"},
        {&ContourProgram::Confill, 0.0f, 25.5f, {1}, 101, ""},
        {&ContourProgram::Confill, 4.0f, 4.0f, {}, 0, ""},
        {&ContourProgram::Confill, 0.0f, 100.0f, {1, 2, 3}, 3, ""},
        {&ContourProgram::Conarc,
         0.0f,
         1000.0f,
         {1},
         101,
         "the level interval 1 gives more than 355 levels from 0 to 1000; only the first 355 "
         "are drawn, up to 355"},
        {&ContourProgram::Conarc, 12.3f, 47.9f, {}, 0, ""},
    };
    for (const Case& c : cases) {
        LevelRun run;
        run.params.levels = c.listed;
        run.params.nlevs = c.nlevs;
        float zmin = c.zmin;
        float zmax = c.zmax;
        std::string notes;
        set_contour_levels(shown_on(run.console), *c.program, run.params, zmin, zmax, run.levels,
                           [&](std::string_view text) { notes += std::string(text) + "\n"; });
        EXPECT_EQ(notes, c.note.empty() ? "" : c.note + "\n") << c.zmax;
    }
}

} // namespace
} // namespace gw
