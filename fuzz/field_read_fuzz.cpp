// Reads the input as the text of one field: as an integer, and as a real of each precision
// under implied decimals and a scale factor taken from its first two bytes.

#include <cstdint>

#include "fuzz/fuzz_support.hpp"
#include "textio/field_read.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    std::int32_t integer = 0;
    gw::parse_integer_field(input, integer);
    float single = 0.0f;
    double real = 0.0;
    gw::parse_real_word(input, single);
    gw::parse_real_word(input, real);
    if (size >= 2) {
        const int decimals = data[0] % 24;
        const int scale = static_cast<int>(static_cast<std::int8_t>(data[1])) % 24;
        const std::string_view field = input.substr(2);
        gw::parse_real_field(field, decimals, scale, single);
        gw::parse_real_field(field, decimals, scale, real);
    }
    return 0;
}
