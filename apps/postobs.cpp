// postobs: posts observation values, residuals or pilot points as point-plot files.
#include "postobs/postobs.hpp"
#include "apps/postobs_help.hpp"
#include "cli/program_stop.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(POSTOBS_HELP, argc, argv)) return *status;
    return gw::run_program("postobs", [] {
        gw::Console console = gw::standard_console("postobs");
        return gw::run_postobs(console);
    });
}
