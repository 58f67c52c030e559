// gridbuild: a binary head file from a series of text head arrays, and a flow-model input file
// set from a 3-D grid file.
#include "gridbuild/gridbuild.hpp"
#include "apps/gridbuild_help.hpp"
#include "cli/program_stop.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(GRIDBUILD_HELP, argc, argv)) return *status;
    return gw::run_program("gridbuild", [] {
        gw::Console console = gw::standard_console("gridbuild");
        gw::run_gridbuild(console);
    });
}
