// postobs: posts observation values, residuals or pilot points as point-plot files.
#include "postobs/postobs.hpp"
#include "common/program_stop.hpp"

int main() {
    return gw::run_program("postobs", [] {
        gw::Console console = gw::standard_console();
        gw::run_postobs(console);
    });
}
