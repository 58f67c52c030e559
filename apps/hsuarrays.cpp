// hsuarrays: hydrogeologic-unit extent maps or per-layer property arrays from a unit-code map.
#include "arraytools/hsuarrays.hpp"
#include "apps/hsuarrays_help.hpp"
#include "cli/program_stop.hpp"

int main(int argc, char** argv) {
    if (auto status = gw::answer_program_arguments(HSUARRAYS_HELP, argc, argv)) return *status;
    return gw::run_program("hsuarrays", [] {
        gw::Console console = gw::standard_console("hsuarrays");
        gw::run_hsuarrays(console);
    });
}
