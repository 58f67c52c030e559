// Inputs of the obsdiff, obsshift and obstrim cases too large to keep as files.
#include <string>

#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

namespace {

// 90001 observation lines, one more than the tools hold: `name` in columns 1 to 20, 1.0 in 21
// to 40.
void write_too_many_lines(const std::filesystem::path& path, const std::string& name) {
    std::string line = name;
    line.resize(20, ' ');
    line += std::string(17, ' ') + "1.0\n";
    std::string text;
    for (int i = 0; i < 90001; ++i) text += line;
    write_file(path, text);
}

void obsdiff_too_many_observation_lines(const std::filesystem::path& folder) {
    write_too_many_lines(folder / "Pcomp_JP8-11_.WLsimulated.txt", "W");
}

void obsshift_too_many_measurement_lines(const std::filesystem::path& folder) {
    write_too_many_lines(folder / "Pcomp_YF52-KW.WLmeasured_PLUS.txt", "W");
}

void obstrim_too_many_measurement_lines(const std::filesystem::path& folder) {
    write_too_many_lines(folder / "Pcomp_HSKT.WLmeasured.txt", "LS");
}

} // namespace

void add_obstools_inputs(CaseInputs& inputs) {
    inputs["obsdiff_too_many_observation_lines"] = obsdiff_too_many_observation_lines;
    inputs["obsshift_too_many_measurement_lines"] = obsshift_too_many_measurement_lines;
    inputs["obstrim_too_many_measurement_lines"] = obstrim_too_many_measurement_lines;
}

} // namespace gw::testing
