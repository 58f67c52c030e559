// The confill checks that a program case cannot state: the dialogue at a terminal and the
// filled zones of a picture checked cell by cell. The runs whose output is a file or a text are
// program cases, in apps/cases/confill/.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "testsupport/program_folder.hpp"
#include "testsupport/terminal_runner.hpp"
#include "testsupport/zone_fill_check.hpp"

namespace {

// Typed at a terminal, a data file answer that opens nothing is asked for again before the
// colour table; piped, the run stops (the case data_type_answer_that_opens_nothing).
TEST(Confill, ANameThatOpensNothingIsAskedForAgainAtATerminal) {
    gw::testing::ProgramFolder r(TOOLKIT_PROGRAM);
    r.file("INPUT_WXLM.gr2.txt", "# three by two\nNCOL= 3\nDX= 10.0\nNROW= 2\nDY= 10.0\n");
    r.file("x.dat", "n\n1 2 3\n4 5 6\n");
    const gw::testing::TerminalRun typed =
        gw::testing::run_program_at_terminal(r.dir.path, r.program, "\nfree\nnope\nx.dat\n\ny\n");
    ASSERT_EQ(typed.status, 0) << typed.screen;
    EXPECT_NE(typed.screen.find("   Enter data type or name of file with data .....\n"
                                "   Enter data type or name of file with data .....\n"
                                "  Enter file w/ color table \n"),
              std::string::npos)
        << typed.screen;
    EXPECT_NE(typed.screen.find("zdata| File:x.dat  Matrix:n$"), std::string::npos);
    EXPECT_EQ(r.files_ending(".ci"), std::set<std::string>{"n_dat.ci"});
}

TEST(Confill, CellsMeetingAtACornerAreFilledExactlyUnderBothFillRules) {
    // Zone 10 to 20 (the 1s) has cells that meet only at a corner inside its walks, round the
    // 0s of rows 2 and 4: every cell centre must lie inside the rings of its own zone and of
    // no other, by winding number and by crossing parity alike.
    const std::vector<std::string> picture = {"010000", "101100", "111000",
                                              "101000", "010000", "010001"};
    std::string data = "m\n";
    for (const std::string& row : picture) {
        for (const char cell : row) data += cell == '1' ? " 15" : " 5";
        data += "\n";
    }
    gw::testing::ProgramFolder r(TOOLKIT_PROGRAM);
    r.file("INPUT_WXLM.gr2.txt", "NCOL= 6\nDX= 10.0\nNROW= 6\nDY= 10.0\n");
    r.file("contour.def", "[]\nCO = 0 10 20\n");
    r.file("WXLM.dat", data);
    r.run("\nfree\ndat\n\ny\n");
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const std::string file = r.read("m_dat.ci");
    EXPECT_TRUE(file.starts_with("     DataType:Polygon     \n"
                                 "     FillPattern:SOLID\n"
                                 "      LineWeight:  0.050  PTS\n"));
    EXPECT_TRUE(file.ends_with("\" END OF FILE        \"\n"));
    const std::vector<gw::testing::FilledZone> zones = gw::testing::read_polygon_zones(file);
    ASSERT_EQ(zones.size(), 2U) << file;
    const std::vector<float> xedge = {0, 10, 20, 30, 40, 50, 60};
    const std::vector<float> yedge = {60, 50, 40, 30, 20, 10, 0};
    for (const char value : {'0', '1'}) {
        const auto member = [&](int c, int r) {
            return picture[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)] ==
                   value;
        };
        EXPECT_EQ(gw::testing::zone_fill_faults(zones[value - '0'], xedge, yedge, member), "")
            << "zone of the " << value << "s\n"
            << file;
    }
}

} // namespace
