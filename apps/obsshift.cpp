#include "common/console.hpp"
#include "common/program_stop.hpp"
#include "obstools/obs_tools.hpp"

int main() {
    return gw::run_program("obsshift", [] {
        gw::Console console = gw::standard_console();
        gw::run_obsshift(console);
    });
}
