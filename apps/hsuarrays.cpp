// hsuarrays: hydrogeologic-unit extent maps or per-layer property arrays from a unit-code map.
#include "arraytools/hsuarrays.hpp"
#include "common/program_stop.hpp"

int main() {
    return gw::run_program("hsuarrays", [] {
        gw::Console console = gw::standard_console();
        gw::run_hsuarrays(console);
    });
}
