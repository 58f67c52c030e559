#pragma once
// Running a built program in a temporary folder with its answers on standard input, for the
// program tests; and the temporary folders and file helpers of every test. The running and
// find_on_path are built on POSIX systems only (program_runner_posix.cpp): on Windows the
// programs are tested through their cases, run by the Linux test driver under Wine.

#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace gw::testing {

// A fresh empty folder, removed with everything in it when the object goes.
struct TempDir {
    std::filesystem::path path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::filesystem::path operator/(std::string_view name) const { return path / name; }
    // Writes `bytes` as the file `name` in the folder; returns the file's path.
    std::string write(std::string_view name, std::string_view bytes) const;
};

struct ProgramRun {
    int status = -1;        // exit status (-1 when the program did not exit by itself)
    std::string out;        // standard output
    std::string err;        // standard error
    bool timed_out = false; // killed at the time limit of RunLimits
    double seconds = 0.0;   // wall time of the run (run_program_limited only)
};

// Runs `program` (a path) in `folder` with `input` on standard input.
ProgramRun run_program_in(const std::filesystem::path& folder, const std::string& program,
                          std::string_view input, const std::vector<std::string>& args = {});

// How run_program_limited runs a program.
struct RunLimits {
    std::string input_file; // standard input read from this file (such as /dev/zero) when set
    std::size_t address_space_bytes = 0; // the child's address-space limit; 0: none
    double seconds = 60.0;               // the child is killed after this long
};

// As run_program_in, with the child started directly under `limits`; `input` is its standard
// input unless limits.input_file names a file.
ProgramRun run_program_limited(const std::filesystem::path& folder, const std::string& program,
                               std::string_view input, const RunLimits& limits,
                               const std::vector<std::string>& args = {});

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// The names of the files in `folder`.
std::set<std::string> file_names(const std::filesystem::path& folder);

// The program `name` on the search path (PATH), or empty when there is none.
std::string find_on_path(std::string_view name);

} // namespace gw::testing
