// headsplit: splits a binary head file into one text array file per model layer.
#include "arraytools/headsplit.hpp"
#include "common/program_stop.hpp"

int main() {
    return gw::run_program("headsplit", [] {
        gw::Console console = gw::standard_console();
        gw::run_headsplit(console);
    });
}
