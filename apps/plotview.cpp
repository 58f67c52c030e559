// plotview: one SVG picture of the plot-attribute files that confill, conarc and postobs
// write, layered in the order given.
#include <span>

#include "cli/program_stop.hpp"
#include "plotview/plotview.hpp"
#include "plotview/plotview_help.hpp"

int main(int argc, char** argv) {
    if (auto status =
            gw::answer_program_arguments(gw::PLOTVIEW_HELP, argc, argv, gw::ArgumentUse::Own))
        return *status;
    return gw::run_program("plotview", [&] {
        gw::Console console = gw::standard_console("plotview");
        const gw::PlotviewRequest request =
            gw::plotview_request(std::span<const char* const>(argv + 1, argc - 1));
        gw::run_plotview(console, request);
    });
}
