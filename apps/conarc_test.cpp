// The conarc checks that a program case cannot state: the dialogue at a terminal and the data
// type taken from an answer. The runs whose output is a file or a text are program cases, in
// apps/cases/conarc/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contour/matrix_source.hpp"
#include "testsupport/program_folder.hpp"
#include "testsupport/terminal_runner.hpp"

namespace {

// Typed at a terminal, a data file answer that opens nothing is asked for again and the next
// answer opens the data; piped, the run stops (the case data_file_missing_from_piped_answers).
TEST(Conarc, ADataFileThatDoesNotOpenIsAskedForAgainAtATerminal) {
    gw::testing::ProgramFolder r(TOOLKIT_PROGRAM);
    r.file("INPUT_HSKT.gr2.txt", "# three by three\nNCOL= 3\nDX= 100.0\nNROW= 3\nDY= 100.0\n");
    r.file("contour.def", "[]\nCO = 5\n");
    r.file("HSKT.dat", "m\n10 10 10\n10 0 10\n10 10 10\n");
    const gw::testing::TerminalRun typed = gw::testing::run_program_at_terminal(
        r.dir.path, r.program, "\nfree\nmissing.txt\ndat\ny\n");
    ASSERT_EQ(typed.status, 0) << typed.screen;
    const std::string question = "   Enter data type or name of file with data .....\n";
    const std::size_t first = typed.screen.find(question);
    ASSERT_NE(first, std::string::npos) << typed.screen;
    EXPECT_NE(typed.screen.find(question, first + 1), std::string::npos) << typed.screen;
    EXPECT_TRUE(r.exists("m_dat.ci"));
}

TEST(Conarc, DataTypeIsTakenFromTheFileNameAfterItsFolder) {
    struct Case {
        std::string answer;
        std::string type;
    };
    const std::vector<Case> cases = {
        {"hds", "hds"},        {"model.hds", "hds"},       {"./myheads.txt", "txt"},
        {"runs/a.hds", "hds"}, {"runs.v2/heads", "heads"}, {"..\\runs.v2\\a.b.c  ", "b.c"},
        {"runs/", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(gw::data_type_of(c.answer), c.type) << c.answer;
}

} // namespace
