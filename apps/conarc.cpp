// conarc: contour lines of model arrays, traced through the cell centres and labelled, written
// as Arc and label files for the plotting program.
#include "common/console.hpp"
#include "common/program_stop.hpp"
#include "contour/contour_driver.hpp"

int main() {
    return gw::run_program("conarc", [] {
        gw::Console console = gw::standard_console();
        gw::run_conarc(console);
    });
}
