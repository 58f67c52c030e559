/*
 * Checks the inflater with fixed streams, written as hex and turned into bytes: one for each of
 * the stored, fixed and dynamic block types must give the known text, and damaged input must throw
 * std::runtime_error.
 */
#include "testsupport/png_reader.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

std::string from_hex(std::string_view hex) {
    std::string bytes;
    // Takes whole pairs of digits; an odd last digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
    return bytes;
}

std::string inflated(std::string_view hex) {
    const auto bytes = gw::testing::inflate_zlib(from_hex(hex));
    return std::string(bytes.begin(), bytes.end());
}

// Its repeats give a compressor back references to use. It has 36 characters, which the stored
// stream states as 2400, low byte first.
const std::string HELLO = "abcabcabcabcabcabc hello hello hello";

TEST(Inflate, StoredFixedAndDynamicBlocks) {
    // Stored (no compression) and fixed Huffman codes with back references.
    EXPECT_EQ(inflated("7801012400dbff6162636162636162636162636162636162632068656c6c6f2068656c6c6f"
                       "2068656c6c6ff9f30d81"),
              HELLO);
    EXPECT_EQ(inflated("78da4b4c4a4e44450a19a93939f9c82400f9f30d81"), HELLO);
    // Dynamic Huffman tables.
    std::string lines;
    for (int i = 0; i < 40; ++i) lines += "line " + std::to_string(i) + " of the picture, ";
    EXPECT_EQ(
        inflated("78da75d2410ac2501443d1adbc05383089565d8f7c69a15891ba7f71ecbbd33b3b24ebf21c75"
                 "aced51fb3ceab5dcf7cf7b1c6afd65f5d97d4e9f4f7d3ef779eaf3a5cfd73edf80434c700aa0"
                 "02a9802ab00ab002ad802bf01abca65dc16bf01abc06afc16bf01abc066fc01bf0868e0cde80"
                 "37e00d7803de8037ffde2feb223b10"),
        lines);
}

TEST(Inflate, ADamagedStreamIsAnErrorNotAReadPastItsEnd) {
    // The first stream is the fixed-code one cut short inside its block; the others end after the
    // header, so reading the first block bit throws.
    for (std::string_view hex : {"78da4b4c4a4e4445", "78da", "7800", "78de"}) {
        EXPECT_THROW(gw::testing::inflate_zlib(from_hex(hex)), std::runtime_error) << hex;
    }
    EXPECT_THROW(gw::testing::read_png("not a picture"), std::runtime_error);
}

} // namespace
