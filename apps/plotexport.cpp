// plotexport: the plot-attribute files that confill, conarc and postobs write, as the layers of
// one GIS file (GeoPackage, shapefile, GeoJSON, KML or GML).
#include <span>

#include "cli/program_stop.hpp"
#include "plotexport/plotexport.hpp"
#include "plotexport/plotexport_help.hpp"

int main(int argc, char** argv) {
    if (auto status =
            gw::answer_program_arguments(gw::PLOTEXPORT_HELP, argc, argv, gw::ArgumentUse::Own))
        return *status;
    return gw::run_program("plotexport", [&] {
        gw::Console console = gw::standard_console("plotexport");
        const gw::PlotexportRequest request =
            gw::plotexport_request(std::span<const char* const>(argv + 1, argc - 1));
        gw::run_plotexport(console, request);
    });
}
