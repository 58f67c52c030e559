// Inputs of the postobs cases that a folder of files cannot hold: an empty folder and files of
// more lines than the program keeps.
#include <filesystem>
#include <string>

#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

namespace fs = std::filesystem;

// An empty folder named "folder".
void postobs_a_folder(const fs::path& folder) {
    fs::create_directory(folder / "folder");
}

// Get_post.PP-K1.txt: 15,001 period lines "1.0", one more than a run keeps.
void postobs_15001_period_lines(const fs::path& folder) {
    std::string text;
    for (int i = 0; i < 15001; ++i) text += "1.0\n";
    write_file(folder / "Get_post.PP-K1.txt", text);
}

// PEST_HSKT.Hcond01.PP.txt: 15,001 observations o0 to o15000 at (1, 2) in layer 1, one more
// than a run keeps.
void postobs_15001_coordinate_lines(const fs::path& folder) {
    std::string text;
    for (int i = 0; i < 15001; ++i) text += "o" + std::to_string(i) + " 1 2 1\n";
    write_file(folder / "PEST_HSKT.Hcond01.PP.txt", text);
}

} // namespace

void add_postobs_inputs(CaseInputs& inputs) {
    inputs["postobs_a_folder"] = postobs_a_folder;
    inputs["postobs_15001_period_lines"] = postobs_15001_period_lines;
    inputs["postobs_15001_coordinate_lines"] = postobs_15001_coordinate_lines;
}

} // namespace gw::testing
