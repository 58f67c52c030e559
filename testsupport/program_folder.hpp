#pragma once
// A temporary folder in which one program runs: the test writes its input files, runs it with
// the answers on standard input, and reads back what it wrote.

#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "testsupport/program_runner.hpp"

namespace gw::testing {

struct ProgramFolder {
    std::string program; // the program's path
    TempDir dir;
    ProgramRun result; // of the last run

    explicit ProgramFolder(std::string program_path) : program(std::move(program_path)) {}

    void file(std::string_view name, std::string_view bytes) const;
    void run(std::string_view input);
    std::string read(std::string_view name) const;
    bool exists(std::string_view name) const;
    // The names of the files in the folder that end with `suffix`.
    std::set<std::string> files_ending(std::string_view suffix) const;
};

} // namespace gw::testing
