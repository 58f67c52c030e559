// Reads the input as a package file of array control records and their values: the first
// byte chooses the grid (1 to 8 rows and columns) and the layer indicator, the rest is read
// as a vector, an integer array and a real array in turn, until a record stops the run. The
// same bytes are the binary file of unit 50.

#include <cstdint>
#include <vector>

#include "flowinput/array_read.hpp"
#include "fuzz/flow_fuzz_support.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int rows = (data[0] & 7) + 1;
    const int cols = ((data[0] >> 3) & 7) + 1;
    const int k = (data[0] >> 6) - 1; // -1, 0, 1 or 2
    gw::fuzz::folder().write("package", data + 1, size - 1);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::FlowFiles files;
        gw::fuzz::open_package_files(files);
        gw::open_unit_or_raise(files.units, 50, "package", gw::FileMode::ReadBinary);
        std::vector<float> reals(static_cast<std::size_t>(rows * cols), -1.0f);
        std::vector<std::int32_t> ints(static_cast<std::size_t>(rows * cols), -1);
        for (int round = 0; round < 8; ++round) {
            gw::read_real_vector(files, reals, "                    DELR", cols, 11, 6);
            gw::read_integer_array(files, ints, "          BOUNDARY ARRAY", rows, cols, k, 11, 6);
            gw::read_real_array(files, reals, "            INITIAL HEAD", rows, cols, k, 11, 6);
        }
    });
    return 0;
}
