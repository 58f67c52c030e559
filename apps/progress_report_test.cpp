// A long run reports its progress on standard error when that is a terminal, and writes
// nothing there when it is not (batch files and redirected runs see no trace of it).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"

namespace {

using gw::testing::HeadRecord;
using gw::testing::TempDir;

// Runs `command` with its standard error on a pseudo-terminal (through script(1)) and returns
// what the terminal showed.
std::string terminal_output(const std::string& command) {
    const std::string line = "script -qec '" + command + "' /dev/null < /dev/null";
    std::FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr) return "";
    std::string shown;
    char block[4096];
    for (std::size_t n; (n = std::fread(block, 1, sizeof block, pipe)) > 0;) shown.append(block, n);
    pclose(pipe);
    return shown;
}

TEST(ProgressReport, HeadsplitShowsItsProgressOnATerminalAndClearsTheLine) {
    TempDir dir;
    std::vector<HeadRecord> records;
    for (int layer = 1; layer <= 3; ++layer)
        records.push_back(HeadRecord{4, 2, layer, std::vector<float>(8, 1.5f * layer)});
    gw::testing::write_head_file(dir.path / "heads.bin", records);
    gw::testing::write_file(dir.path / "answers.txt", "H\n.txt\nheads.bin\n");
    const std::string shown = terminal_output("cd " + dir.path.string() + " && " + TOOLKIT_BIN_DIR +
                                              "/headsplit < answers.txt > console.txt");
    const std::string line = "headsplit: 0.0 MB of 0.0 MB (";
    ASSERT_NE(shown.find("\r" + line), std::string::npos) << shown;
    // The run ends with the line blanked out and the cursor at its start.
    EXPECT_TRUE(shown.ends_with(" \r")) << shown;
    EXPECT_EQ(shown.find('\n'), std::string::npos) << shown;

    // Without a terminal nothing is written on standard error.
    const auto run = gw::testing::run_program_in(
        dir.path, std::string(TOOLKIT_BIN_DIR) + "/headsplit", "H\n.txt\nheads.bin\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
}

} // namespace
