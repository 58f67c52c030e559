// Reads the input as a package file with named parameters: the first byte chooses array or
// list parameters (and whether cluster lines begin with a layer); the rest is the package
// file on unit 11: the parameter count record, the next record, the definitions, then
// stress periods of activation lines, each period as many lines as there are parameters,
// until a line stops the run. The grid is 2 x 3 cells in 2 layers with a zone array ZONES
// and a multiplier array MULT in memory.

#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/parameters.hpp"
#include "flowinput/words.hpp"
#include "fuzz/flow_fuzz_support.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

const gw::ParameterPackage ARRAYS{"LPF", "HK"};
const gw::ParameterPackage LISTS{"RIV", "RIV"};

void run(gw::FlowFiles& files, bool lists, bool layered) {
    gw::ZoneMultiplierArrays arrays;
    arrays.ZONE_COUNT = 1;
    arrays.ZONE_NAMES = {"ZONES     "};
    arrays.ZONE_ARRAYS = {1, 1, 2, 2, 3, 3};
    arrays.MULTIPLIER_COUNT = 1;
    arrays.MULTIPLIER_NAMES = {"MULT      "};
    arrays.MULTIPLIER_ARRAYS = {1, 2, 3, 4, 5, 6};
    gw::ParameterTables tables;
    gw::create_parameter_tables(tables);
    std::string line;
    gw::skip_comment_lines(files, 11, 6, line);
    const gw::ParameterCount count = gw::read_parameter_count(
        files, 11, line, lists ? gw::ParameterKind::List : gw::ParameterKind::Array);
    const int parameters = std::min(count.parameters, 50);
    gw::CellListForm form;
    form.fields = 5;
    form.label = "LAYER ROW COLUMN STAGE COND";
    form.FREE_FORMAT = layered;
    form.layers = 2;
    form.rows = 2;
    form.cols = 3;
    form.first_scaled = form.last_scaled = 5;
    gw::ParameterList store{5, 200, 0, {}};
    gw::ParameterList active{5, 20, 0, {}};
    std::string type;
    for (int i = 0; i < parameters; ++i) {
        if (lists)
            gw::UPARLSTRP(files, tables, 11, LISTS, store, form);
        else
            gw::UPARARRRP(files, tables, arrays, 11, layered, type);
    }
    std::vector<float> array(6);
    for (int period = 0; period < 8; ++period) {
        gw::deactivate_parameters(tables, lists ? "RIV" : "HK");
        active.used = 0;
        for (int i = 0; i < std::max(parameters, 1); ++i) {
            if (!lists) {
                gw::UPARARRSUB2(files, tables, 11, ARRAYS);
            } else if ((period & 1) == 0) {
                gw::UPARLSTSUB(files, tables, 11, LISTS, store, active, 4, 5);
            } else {
                const gw::ListLocation at = gw::UPARLSTLOC(files, tables, 11, LISTS);
                if (at.entries.first < 1 || at.entries.last > store.used) __builtin_trap();
            }
        }
        if (!lists) {
            for (int layer = 0; layer <= 2; ++layer) {
                gw::substitute_array_parameters(files, tables, arrays, array, 2, 3, layer, "HK",
                                                "HYDRAULIC CONDUCTIVITY");
                gw::UPARARRCK(files, tables, arrays, 2, 3, layer, type);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const bool lists = (data[0] & 1) != 0;
    const bool layered = (data[0] & 2) != 0;
    gw::fuzz::folder().write("package", data + 1, size - 1);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowFiles files;
        gw::fuzz::open_package_files(files);
        run(files, lists, layered);
    });
    return 0;
}
