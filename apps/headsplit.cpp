// headsplit: splits a binary head file into one text array file per model layer.
#include "arraytools/headsplit.hpp"
#include "apps/headsplit_help.hpp"
#include "cli/program_stop.hpp"
#include "system/platform.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(HEADSPLIT_HELP, argc, argv)) return *status;
    return gw::run_program("headsplit", [] {
        gw::Console console = gw::standard_console("headsplit");
        gw::run_headsplit(console, gw::usable_processors());
    });
}
