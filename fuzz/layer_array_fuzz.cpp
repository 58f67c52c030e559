// Reads the input as a binary layer-array file, every record's header and values, with a
// small capacity and with one large enough for any record the input can hold.

#include <cstdint>
#include <vector>

#include "formats/layer_array.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = gw::fuzz::folder().write("heads.bin", data, size);
    static std::vector<float> values(size_t{1} << 16);
    // One reader for every input, reopened as a program reopens it: its read-ahead block is
    // made once.
    static gw::LayerArrayReader reader;
    for (std::size_t capacity : {std::size_t{30}, values.size()}) {
        gw::fuzz::run_reader([&] {
            if (!gw::open_layer_array(reader, name, 10, capacity)) __builtin_trap();
            gw::LayerArrayRecord record;
            while (gw::read_layer_array_header(reader, record) == gw::LayerArrayStatus::Ok) {
                if (gw::read_layer_array_values(reader, record, std::span<float>(values)) !=
                    gw::LayerArrayStatus::Ok)
                    break;
            }
        });
        gw::close_layer_array(reader);
    }
    return 0;
}
