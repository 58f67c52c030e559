// conarc: contour lines of model arrays, traced through the cell centres and labelled, written
// as Arc and label files for the plotting program.
#include "apps/conarc_help.hpp"
#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "contour/contour_driver.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(CONARC_HELP, argc, argv)) return *status;
    return gw::run_program("conarc", [] {
        gw::Console console = gw::standard_console("conarc");
        return gw::run_conarc(console);
    });
}
