// The program cases kept as data. Each folder apps/cases/PROGRAM/CASE/ is one run of the
// program PROGRAM, and one test (ProgramCases/Case.Run/PROGRAM_CASE):
//
//   about      what the case shows (not read by the test)
//   arguments  the command-line arguments, one a line (none when missing)
//   answers    standard input (none when missing)
//   status     the exit status, as a number (0 when missing)
//   stdout     the standard output expected (not compared when missing)
//   stderr     the standard error expected (not compared when missing)
//   generate   generators of binary input files, one name a line (testsupport/case_inputs.hpp)
//   in/        the input files, copied into the run's folder
//   expected/  every file the run writes (a rewritten input included), compared byte for byte
//
// The run's folder must end holding the inputs, unchanged unless expected/ has them, and the
// expected files, nothing else.
//
// The programs run are this build's, or those of the folder that TOOLKIT_CASE_PROGRAMS names:
// there .ci/wine-stage puts scripts that run the Windows programs under Wine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "testsupport/case_inputs.hpp"
#include "testsupport/program_runner.hpp"

namespace {

namespace fs = std::filesystem;
using gw::testing::read_file;
using gw::testing::run_program_in;
using gw::testing::TempDir;

// ---- The cases ---------------------------------------------------------------------------

struct ProgramCase {
    std::string program;
    std::string name;
    fs::path folder;
};

// Shown for a case in test listings and failures.
void PrintTo(const ProgramCase& c, std::ostream* out) {
    *out << c.program << "/" << c.name;
}

std::vector<ProgramCase> discover_cases() {
    std::vector<ProgramCase> cases;
    for (const auto& program : fs::directory_iterator(TOOLKIT_CASES_DIR)) {
        if (!program.is_directory()) continue;
        for (const auto& each : fs::directory_iterator(program.path())) {
            if (!each.is_directory()) continue;
            cases.push_back(
                {program.path().filename().string(), each.path().filename().string(), each.path()});
        }
    }
    std::sort(cases.begin(), cases.end(), [](const ProgramCase& a, const ProgramCase& b) {
        return a.program != b.program ? a.program < b.program : a.name < b.name;
    });
    return cases;
}

bool has(const fs::path& path) {
    return fs::exists(path);
}

// The regular files under `folder` by their path relative to it, with their bytes.
std::map<std::string, std::string> files_under(const fs::path& folder) {
    std::map<std::string, std::string> files;
    if (!fs::is_directory(folder)) return files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = read_file(entry.path());
    }
    return files;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string program_folder() {
    const char* folder = std::getenv("TOOLKIT_CASE_PROGRAMS");
    return folder != nullptr && *folder != '\0' ? folder : TOOLKIT_BIN_DIR;
}

class Case : public ::testing::TestWithParam<ProgramCase> {};

TEST_P(Case, Run) {
    const ProgramCase& c = GetParam();
    // A program whose library the build lacks (plotexport without GDAL) is not built.
    if (!fs::exists(fs::path(program_folder()) / c.program) && std::getenv("CI") == nullptr)
        GTEST_SKIP() << c.program << " is not built";
    TempDir dir;
    if (fs::is_directory(c.folder / "in")) {
        fs::copy(c.folder / "in", dir.path, fs::copy_options::recursive);
    }
    if (has(c.folder / "generate")) {
        const gw::testing::CaseInputs generators = gw::testing::case_inputs();
        for (const std::string& name : lines_of(read_file(c.folder / "generate"))) {
            const auto generator = generators.find(name);
            ASSERT_NE(generator, generators.end()) << "no generator " << name;
            generator->second(dir.path);
        }
    }
    const std::map<std::string, std::string> inputs = files_under(dir.path);
    const std::string answers = has(c.folder / "answers") ? read_file(c.folder / "answers") : "";
    const int status = has(c.folder / "status") ? std::stoi(read_file(c.folder / "status")) : 0;
    const std::vector<std::string> arguments = has(c.folder / "arguments")
                                                   ? lines_of(read_file(c.folder / "arguments"))
                                                   : std::vector<std::string>{};

    const auto run =
        run_program_in(dir.path, program_folder() + "/" + c.program, answers, arguments);
    EXPECT_EQ(run.status, status) << run.err;
    if (has(c.folder / "stdout")) {
        EXPECT_EQ(run.out, read_file(c.folder / "stdout"));
    }
    if (has(c.folder / "stderr")) {
        EXPECT_EQ(run.err, read_file(c.folder / "stderr"));
    }

    const std::map<std::string, std::string> expected = files_under(c.folder / "expected");
    const std::map<std::string, std::string> found = files_under(dir.path);
    for (const auto& [name, bytes] : expected) {
        const auto file = found.find(name);
        if (file == found.end()) {
            ADD_FAILURE() << name << " was not written";
        } else {
            EXPECT_EQ(file->second, bytes) << name;
        }
    }
    for (const auto& [name, bytes] : found) {
        if (expected.count(name) != 0) continue;
        const auto input = inputs.find(name);
        if (input == inputs.end()) {
            ADD_FAILURE() << name << " was written but is not expected";
        } else {
            EXPECT_EQ(bytes, input->second) << "the input " << name << " was changed";
        }
    }
}

std::string case_name(const ::testing::TestParamInfo<ProgramCase>& info) {
    std::string name = info.param.program + "_" + info.param.name;
    for (char& ch : name)
        if (std::isalnum(static_cast<unsigned char>(ch)) == 0) ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(ProgramCases, Case, ::testing::ValuesIn(discover_cases()), case_name);

} // namespace
