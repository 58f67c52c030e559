// Reads the input as a package file holding cell lists: the first byte chooses the form (3 to
// 10 fields, up to two auxiliary values, fixed or free entries, the scaled fields, printing)
// and the number of entries of each list; the rest is the package file on unit 11, read list
// after list until a list stops the run. The same bytes are the file of unit 12 (EXTERNAL 12)
// and of "list.txt" (OPEN/CLOSE list.txt).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "flowinput/cell_list.hpp"
#include "fuzz/flow_fuzz_support.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static const std::array<std::string, 2> AUX = {"IFACE", "a very long auxiliary name"};
    const std::uint8_t choice = data[0];
    gw::CellListForm form;
    form.fields = 3 + (choice & 7);
    form.auxiliary_names = std::span(AUX).first(std::min<std::size_t>((choice >> 3) & 3, 2));
    if (static_cast<int>(form.auxiliary_names.size()) > form.fields - 3)
        form.auxiliary_names = form.auxiliary_names.first(0);
    form.FREE_FORMAT = (choice & 32) != 0;
    form.first_scaled = 4;
    form.last_scaled = (choice & 64) != 0 ? form.fields : 5;
    form.print = (choice & 128) != 0 || (choice & 1) != 0;
    form.label = "LAYER ROW COLUMN VALUES";
    form.layers = 3;
    form.rows = 4;
    form.cols = 5;
    const int count = 1 + ((choice >> 5) & 3);
    gw::fuzz::folder().write("package", data + 1, size - 1);
    gw::fuzz::folder().write("list.txt", data + 1, size - 1);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowFiles files;
        gw::fuzz::open_package_files(files);
        gw::open_unit_or_raise(files.units, 12, "package", gw::FileMode::ReadText);
        std::vector<float> table(static_cast<std::size_t>(form.fields * count * 2), -1.0f);
        for (int round = 0; round < 16; ++round)
            gw::read_cell_list(files, count, table, 1 + (round & 1) * count, form, 11, 6);
    });
    return 0;
}
