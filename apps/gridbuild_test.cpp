// Program tests of gridbuild: head-array series converted into a binary head file, and the
// model file set, compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/gridbuild_fixture.hpp"

namespace {

using gw::testing::head_file_bytes;
using gw::testing::HeadRecord;
using gw::testing::ProgramFolder;
using namespace gw::testing::gridbuild;

ProgramFolder gridbuild() {
    return ProgramFolder(TOOLKIT_PROGRAM);
}

TEST(Gridbuild, ConvertsASeriesAndWritesTheModelFiles) {
    ProgramFolder run = gridbuild();
    run.file("EX.GR3.txt", EXAMPLE_GRID);
    run.file("EX1", series_file(1.0f, false));
    run.file("EX2", series_file(101.0f, true));
    run.file("EX3", series_file(201.0f, false));
    run.file("EX5", series_file(501.0f, true)); // after the gap: not part of the series
    run.run("EX\n");
    ASSERT_EQ(run.result.status, 0) << run.result.err;
    EXPECT_EQ(run.result.out, QUESTION + EXAMPLE_REPORT + EXAMPLE_REPORT);
    EXPECT_EQ(run.result.err, "");

    std::vector<HeadRecord> expected;
    for (int k = 1; k <= 3; ++k) {
        const auto records = series_records(static_cast<float>(k * 100 - 99), k == 2, k);
        expected.insert(expected.end(), records.begin(), records.end());
    }
    EXPECT_EQ(run.read("EX.BINARY.heads"), head_file_bytes(expected));
    EXPECT_NE(run.read("EX.DIS.txt")
                  .find("  1.00             1     1.000     TR\n"
                        "  1.00             1     1.000     TR\n"
                        "  1.00             1     1.000     TR\n"),
              std::string::npos);
    const std::string oc = run.read("EX.OC.txt");
    EXPECT_NE(oc.find("PERIOD  0003  STEP    1\nSAVE  HEAD      \n"), std::string::npos);
    EXPECT_EQ(oc.find("PERIOD  0004"), std::string::npos);
}

} // namespace
