// confill: filled contour zones of model arrays, outlined along the grid lines and coloured
// from a colour table, written as Polygon files for the plotting program.
#include "apps/confill_help.hpp"
#include "cli/console.hpp"
#include "cli/program_stop.hpp"
#include "contour/contour_driver.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(CONFILL_HELP, argc, argv)) return *status;
    return gw::run_program("confill", [] {
        gw::Console console = gw::standard_console("confill");
        return gw::run_confill(console);
    });
}
