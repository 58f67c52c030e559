/*
 * Runs a program in its own temporary folder and resolves every file name against that folder. The
 * files stay between runs, so a later run sees what an earlier one left.
 */
#include "testsupport/program_folder.hpp"

#include <filesystem>

namespace gw::testing {

void ProgramFolder::file(std::string_view name, std::string_view bytes) const {
    write_file(dir / name, bytes);
}

void ProgramFolder::run(std::string_view input) {
    // Replaces the previous run's result, so check that before running again.
    result = run_program_in(dir.path, program, input);
}

std::string ProgramFolder::read(std::string_view name) const {
    return read_file(dir / name);
}

bool ProgramFolder::exists(std::string_view name) const {
    return std::filesystem::exists(dir / name);
}

std::set<std::string> ProgramFolder::files_ending(std::string_view suffix) const {
    std::set<std::string> names;
    for (const std::string& name : file_names(dir.path))
        if (name.ends_with(suffix)) names.insert(name);
    return names;
}

} // namespace gw::testing
