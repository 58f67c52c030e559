/*
 * Passes the arguments to answer_program_arguments and returns its status if there is one;
 * otherwise run_program runs run_obsdiff on a console.
 */
#include "apps/obsdiff_help.hpp"
#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "obstools/obs_tools.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(OBSDIFF_HELP, argc, argv)) return *status;
    return gw::run_program("obsdiff", [] {
        gw::Console console = gw::standard_console("obsdiff");
        gw::run_obsdiff(console);
    });
}
