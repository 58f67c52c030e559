// budobs: simulated flow-budget observations from a cell-by-cell budget file.
#include <optional>
#include <string_view>

#include "apps/budobs_help.hpp"
#include "budobs/budobs_run.hpp"
#include "common/program_stop.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(BUDOBS_HELP, argc, argv, gw::ArgumentUse::Own))
        return *status;
    std::optional<std::string_view> name_file;
    int first = 1;
    if (first < argc && std::string_view(argv[first]) == "--") ++first;
    if (first < argc) name_file = argv[first];
    return gw::run_program("budobs", [&] {
        gw::Console console = gw::standard_console();
        gw::budobs::run_budobs(console, name_file);
    });
}
