// Inputs of the gridbuild cases too many or too large to keep as files.
#include <cstddef>
#include <string>

#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

// EX1 to EX100: one value each, k in EXk, written from the upper left.
void gridbuild_hundred_series_files(const std::filesystem::path& folder) {
    for (int k = 1; k <= 100; ++k) {
        write_file(folder / ("EX" + std::to_string(k)),
                   "1 1 1 UPPER-LEFT\n" + std::to_string(k) + "\n");
    }
}

// EX1: a 1 x 1 x 2 head array whose second line is 64 MiB and 10 blanks before its values.
void gridbuild_series_line_beyond_the_ceiling(const std::filesystem::path& folder) {
    write_file(folder / "EX1",
               "1 1 2\n" + std::string((std::size_t{64} << 20) + 10, ' ') + "5 6\n");
}

} // namespace

void add_gridbuild_inputs(CaseInputs& inputs) {
    inputs["gridbuild_hundred_series_files"] = gridbuild_hundred_series_files;
    inputs["gridbuild_series_line_beyond_the_ceiling"] = gridbuild_series_line_beyond_the_ceiling;
}

} // namespace gw::testing
