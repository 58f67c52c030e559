// Reads the input as hsuarrays' unit-code file and takes its distinct codes; reads it also as
// a unit array of a small code map.

#include <cstdint>
#include <vector>

#include "arraytools/hsuarrays.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = gw::fuzz::folder().write("codes.txt", data, size);
    gw::fuzz::run_reader([&] {
        gw::UnitTable units;
        gw::UnitFile& file =
            gw::open_unit_or_raise(units, gw::HSU_CODE_UNIT, name, gw::FileMode::ReadText);
        gw::UnitCodeMap map;
        gw::read_unit_code_map(file, map);
        if (map.codes.size() != static_cast<std::size_t>(map.ncol) * map.nrow * map.nlay)
            __builtin_trap();
        gw::distinct_unit_codes(map);
    });
    gw::fuzz::run_reader([&] {
        gw::UnitTable units;
        gw::UnitFile& file =
            gw::open_unit_or_raise(units, gw::HSU_ARRAY_UNIT, name, gw::FileMode::ReadText);
        gw::UnitCodeMap map;
        map.ncol = 4;
        map.nrow = 3;
        map.nlay = 1;
        std::vector<float> values;
        gw::read_unit_array(file, map, values);
    });
    return 0;
}
