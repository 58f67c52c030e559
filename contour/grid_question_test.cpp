// The grid-file question of confill and conarc: the default name, asking again, the extent
// report and the file closed after it.
#include "contour/grid_question.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "cli/program_stop.hpp"
#include "contour/contour_program.hpp"
#include "testsupport/program_runner.hpp"
#include "testsupport/stop_outcome.hpp"

namespace gw {
namespace {

using testing::TempDir;

const std::string QUESTION = " " + std::string(GRID2D_QUESTION) + "\n";

const std::string EXAMPLE = "# model grid\n"
                            "NCOL= 120  XREF= 5000.0  IREF= 1\n"
                            "DX= 250.0\n"
                            "NROW= 80\n"
                            "DY= 250.0\n";

struct GridRun {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    UnitTable units;
    explicit GridRun(const std::string& answers) : in(answers) {}
    Grid2D read(const Grid2DOptions& options) { return ask_for_grid2d(console, units, options); }
};

Grid2DOptions confill_grid_with_default(const std::string& name) {
    Grid2DOptions o = ContourProgram::Confill.grid;
    o.default_file = name;
    return o;
}

TEST(GridQuestion, ReadsTheFileReportsTheExtentAndClosesIt) {
    TempDir dir;
    GridRun run(dir.write("grid.txt", EXAMPLE) + "\n");
    const Grid2D g = run.read(ContourProgram::Conarc.grid);
    EXPECT_EQ(g.NCOL, 120);
    EXPECT_EQ(run.out.str(), QUESTION + "\n"
                                        "  X-min =       4875.00,   X-max =      34875.00\n"
                                        "  Y-min =          0.00,   Y-max =      20000.00\n"
                                        "\n");
    EXPECT_EQ(find_unit(run.units, ContourProgram::Conarc.grid.unit), nullptr);
}

TEST(GridQuestion, DefaultNameAndAskingAgain) {
    TempDir dir;
    const std::string file = dir.write("grid.txt", EXAMPLE);
    for (const std::string answer : {"", " ", "  something else"}) {
        GridRun run(answer + "\n");
        EXPECT_EQ(run.read(confill_grid_with_default(file)).NCOL, 120) << '"' << answer << '"';
    }
    // A file that does not open is asked for again, without a message.
    const std::string missing = (dir.path / "missing.txt").string();
    GridRun run(missing + "\n" + file + "   \n");
    EXPECT_EQ(run.read(ContourProgram::Confill.grid).NROW, 80);
    EXPECT_EQ(run.out.str().substr(0, 2 * QUESTION.size()), QUESTION + QUESTION);
    // Answers that are not typed: the run stops, naming the file, instead of taking the next
    // answer for the grid file.
    GridRun piped(missing + "\n" + file + "\n");
    piped.console.answers_typed = false;
    const testing::Stop stop = testing::stop_of([&] { piped.read(ContourProgram::Confill.grid); });
    EXPECT_EQ(stop.status, EXIT_INPUT_STOP);
    EXPECT_EQ(stop.error_text, missing + ": cannot be opened (No such file or directory)");
    EXPECT_EQ(piped.out.str(), QUESTION);
    // End of the answers while asking is the run-time error.
    GridRun ended(missing + "\n");
    EXPECT_EQ(testing::stop_of([&] { ended.read(ContourProgram::Confill.grid); }).status,
              EXIT_RUNTIME_ERROR);
}

TEST(GridQuestion, ARefusedGridHasNoExtentReport) {
    TempDir dir;
    GridRun run(dir.write("grid.txt", "NCOL 2\nDX= 3e38\nNROW 1\nDY 1\n") + "\n");
    EXPECT_EQ(testing::stop_of([&] { run.read(ContourProgram::Confill.grid); }).status,
              EXIT_INPUT_STOP);
    EXPECT_EQ(run.out.str(), QUESTION);
}

} // namespace
} // namespace gw
