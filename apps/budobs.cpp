// budobs: simulated flow-budget observations from a cell-by-cell budget file.
#include <cstdio>
#include <optional>
#include <string_view>

#include "apps/budobs_help.hpp"
#include "budobs/budobs_run.hpp"
#include "cli/program_stop.hpp"

int main(int argc, char** argv) {
    // A status returned here ends the program before any input is read; without one, the arguments
    // are examined below.
    if (auto status = gw::answer_program_arguments(BUDOBS_HELP, argc, argv, gw::ArgumentUse::Own))
        return *status;
    // Views argv's own characters, which last until main returns; left empty, the name is asked
    // for.
    std::optional<std::string_view> name_file;
    int first = 1;
    // For "budobs -- a.txt" first goes from 1 to 2; a second "--" would be the name itself.
    if (first < argc && std::string_view(argv[first]) == "--") ++first;
    if (first < argc) name_file = argv[first];
    if (first + 1 < argc) { // one name file at most
        std::fprintf(stderr, "budobs: unknown argument \"%s\" (only the name file is given); %s\n",
                     argv[first + 1], gw::usage_line(BUDOBS_HELP).c_str());
        return 1;
    }
    return gw::run_program("budobs", [&] {
        gw::Console console = gw::standard_console("budobs");
        gw::run_budobs(console, name_file);
    });
}
