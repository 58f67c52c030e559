// Reads the input as budobs' zone modification file on a grid of 2 layers of 2 by 3 cells and
// its observation definition file on the zones that result and the packages WEL, RIV and RCH,
// and writes the echo of the definitions. A line "@@" parts the two files; without one the
// whole input is the definition file and there are no zone changes.

#include <cstdint>
#include <string_view>

#include "budobs/observation_definitions.hpp"
#include "budobs/zone_array.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    std::string_view zone_text;
    std::string_view definition_text = input;
    if (const std::size_t cut = input.find("@@\n");
        cut != std::string_view::npos && (cut == 0 || input[cut - 1] == '\n')) {
        zone_text = input.substr(0, cut);
        definition_text = input.substr(cut + 3);
    }
    gw::fuzz::folder().write("zones.txt", zone_text.data(), zone_text.size());
    gw::fuzz::folder().write("defs.txt", definition_text.data(), definition_text.size());
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowFiles files;
        gw::open_unit_or_raise(files.units, 6, "/dev/null", gw::FileMode::WriteText);
        files.LIST_UNIT = 6;
        gw::ModelGrid grid;
        grid.LAYER_COUNT = 2;
        grid.ROW_COUNT = 2;
        grid.COLUMN_COUNT = 3;
        grid.CELL_COUNT = 12;
        grid.IBOUND = {1, 1, 2, -1, 0, 2, 3, 3, 3, 3, 3, 3};
        gw::ZoneArray zones;
        for (const char* type : {"WEL ", "RIV ", "RCH "}) {
            zones.packages.push_back({type, gw::package_label(type)});
            zones.PACKAGE_TYPE.push_back(type);
        }
        for (std::int32_t& v : grid.IBOUND) v = v < 0 ? -v : v;
        zones.IZONE = grid.IBOUND;
        gw::fuzz::TextConsole console("zones.txt\ndefs.txt\n");
        gw::read_zone_modifications(console.console, files, grid, zones);
        gw::number_zones(console.console, files, grid, zones);
        gw::ObservationDefinitions definitions;
        gw::read_observation_definitions(console.console, files, zones, definitions);
        for (std::size_t k = 0; k < gw::definition_count(definitions); ++k)
            for (std::size_t t = definitions.first_term[k]; t < definitions.first_term[k + 1]; ++t)
                if (definitions.terms[t].first < 0 ||
                    definitions.terms[t].first >
                        zones.BUDGET_ZONE_COUNT + static_cast<int>(zones.packages.size()) ||
                    definitions.terms[t].zone < 0 ||
                    definitions.terms[t].zone > zones.BUDGET_ZONE_COUNT)
                    __builtin_trap();
    });
    return 0;
}
