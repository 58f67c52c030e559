// Pulls numbers out of the input as a line of labels and numbers, for several counts and
// parse lengths, and rounds each number found.

#include <array>
#include <cstdint>

#include "fuzz/fuzz_support.hpp"
#include "textio/numbers_in_line.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    static std::array<float, 600> values;
    const std::size_t counts[] = {1, 3, 8, values.size()};
    const std::size_t lengths[] = {gw::NUMBERS_IN_LINE_LENGTH, 256, size, 1};
    volatile unsigned sink = 0;
    for (std::size_t count : counts) {
        for (std::size_t length : lengths) {
            values.fill(0.0f);
            const gw::NumbersInLine r =
                gw::find_numbers_in_line(std::span<float>(values.data(), count), input, length);
            const int found = r.found(count);
            if (found < 0 || found > static_cast<int>(count)) __builtin_trap();
            for (int i = 0; i < found; ++i)
                sink = sink ^ static_cast<unsigned>(gw::nearest_int(values[i]));
        }
    }
    return 0;
}
