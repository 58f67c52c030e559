// gridbuild: a binary head file from a series of text head arrays, and a flow-model input file
// set from a 3-D grid file.
#include "gridbuild/gridbuild.hpp"
#include "common/program_stop.hpp"

int main() {
    return gw::run_program("gridbuild", [] {
        gw::Console console = gw::standard_console();
        gw::run_gridbuild(console);
    });
}
