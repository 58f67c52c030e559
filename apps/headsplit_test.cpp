// Program tests of headsplit that a program case (apps/cases/headsplit/) cannot say: the
// dialogue at a terminal, and the capacity of a record, whose text array would be a case's
// expected file of 2.6 MB.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_runner.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

using gw::testing::file_names;
using gw::testing::HeadRecord;
using gw::testing::read_file;
using gw::testing::TempDir;
using gw::testing::write_head_file;

const std::string QUESTION = "   Enter BINARY  file ........\n";

// `nrow` rows of `ncol` copies of `field`.
std::string rows_of(const std::string& field, int ncol, int nrow) {
    std::string row;
    for (int c = 0; c < ncol; ++c) row += field;
    row += '\n';
    std::string text;
    for (int r = 0; r < nrow; ++r) text += row;
    return text;
}

TEST(Headsplit, BinaryFileIsAskedForAgainAtATerminalUntilOneOpens) {
    TempDir dir;
    write_head_file(dir / "heads.bin", {HeadRecord{3, 2, 1, std::vector<float>(6, 1.0f)}});
    std::filesystem::create_directory(dir / "folder");
    // A missing file, a folder, an empty answer, then the file with trailing blanks.
    const gw::testing::TerminalRun run = gw::testing::run_program_at_terminal(
        dir.path, TOOLKIT_PROGRAM, "H\n.dat\nmissing.bin\nfolder\n\nheads.bin   \n");
    EXPECT_EQ(run.status, 0) << run.screen;
    // (The progress line follows, shown on a terminal only.)
    EXPECT_TRUE(run.screen.starts_with("   Enter Output Prefix ........\n"
                                       "   Enter Output Suffix ........\n" +
                                       QUESTION + QUESTION + QUESTION + QUESTION + "\r"))
        << run.screen;
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of("   1.000000    ", 3, 2));
}

TEST(Headsplit, RecordOverTheCapacityIsRefusedWithItsDimensions) {
    TempDir dir;
    // 172,500 values fit; 172,501 do not.
    HeadRecord fits{300, 575, 1, std::vector<float>(172500, 0.0f)};
    HeadRecord over{172501, 1, 2, std::vector<float>(172501, 0.0f)};
    write_head_file(dir / "heads.bin", {fits, over});
    const auto run = gw::testing::run_program_in(dir.path, TOOLKIT_PROGRAM, "H\n.dat\nheads.bin\n");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("172501 columns by 1 rows"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("172500"), std::string::npos) << run.err;
    EXPECT_EQ(file_names(dir.path), (std::set<std::string>{"heads.bin", "H01.dat"}));
    EXPECT_EQ(read_file(dir / "H01.dat"), rows_of("   0.000000    ", 300, 575));
}

} // namespace
