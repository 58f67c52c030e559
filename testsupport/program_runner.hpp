#pragma once
// Running a built program in a temporary folder with its answers on standard input, for the
// program tests.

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
    int status = -1; // exit status
    std::string out; // standard output
    std::string err; // standard error
};

// Runs `program` (a path) in `folder` with `input` on standard input.
ProgramRun run_program_in(const std::filesystem::path& folder, const std::string& program,
                          std::string_view input, const std::vector<std::string>& args = {});

void write_file(const std::filesystem::path& path, std::string_view bytes);
std::string read_file(const std::filesystem::path& path);

// The names of the files in `folder`.
std::set<std::string> file_names(const std::filesystem::path& folder);

} // namespace gw::testing
