/*
 * Turns the bytes of a PNG into pixels: read_png walks the chunks, joins the IDAT bodies into one
 * zlib stream, has inflate_zlib unpack it and then undoes the row filters. The block decoders
 * share one BitInput and advance its position, so every field must be read in stream order. They
 * also append to one output vector, because a back reference may reach into an earlier block.
 * Damage that the checks detect ends in fail, which throws.
 */
#include "testsupport/png_reader.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace gw::testing {

namespace {

[[noreturn]] void fail(const std::string& reason) {
    throw std::runtime_error("PNG: " + reason);
}

// The bits of a deflate stream, least significant first.
struct BitInput {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t position = 0; // in bits
    // The first bit read becomes bit 0 of the result. A count of 0 returns 0 and does not move,
    // which the codes without extra bits rely on. The end is tested before each bit is fetched, so
    // a cut-off stream throws.
    unsigned bits(int count) {
        unsigned value = 0;
        for (int i = 0; i < count; ++i, ++position) {
            if (position / 8 >= size) fail("the compressed data end early");
            value |= ((data[position / 8] >> (position % 8)) & 1u) << i;
        }
        return value;
    }
};

// A canonical Huffman code: the count of codes of each length and the symbols in code order.
struct Huffman {
    std::array<int, 16> counts{};
    std::vector<int> symbols;
};

// A counting sort by code length: offsets[len] is where the symbols of that length start, and
// equal lengths keep ascending symbol order, as a canonical code requires. Lengths must lie in 0
// to 15, 0 marking an unused symbol. Lengths 2, 1, 3, 3 give offsets 0, 1, 2 for lengths 1 to 3
// and the symbols 1, 0, 2, 3.
Huffman make_huffman(const int* lengths, int n) {
    Huffman h;
    for (int i = 0; i < n; ++i) ++h.counts[lengths[i]];
    // Unused symbols must not count, or offsets[1] would start after them.
    h.counts[0] = 0;
    std::array<int, 16> offsets{};
    for (int len = 1; len < 16; ++len) offsets[len] = offsets[len - 1] + h.counts[len - 1];
    h.symbols.assign(n, 0);
    for (int i = 0; i < n; ++i)
        if (lengths[i] != 0) h.symbols[offsets[lengths[i]]++] = i;
    return h;
}

// Adds one bit at a time at the low end of the code; first is the smallest code of the current
// length and index its place in symbols. With lengths 2, 1, 3, 3 the bits 1, 0 fail at length 1
// (code 1, first 0, count 1), then at length 2 code 2 equals first 2, so symbols[1], which is 0,
// is returned.
int decode(BitInput& in, const Huffman& h) {
    int code = 0;
    int first = 0;
    int index = 0;
    for (int len = 1; len < 16; ++len) {
        code |= static_cast<int>(in.bits(1));
        const int count = h.counts[len];
        if (code - count < first) return h.symbols[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    fail("a code that is not in its table");
}

// Symbol 257 + i means LENGTH_BASE[i] plus the value of LENGTH_EXTRA[i] further bits: symbol 266
// has i = 9, base 13 and one extra bit, so a length of 13 or 14. The distance tables work the same
// way, indexed by the symbol itself.
constexpr std::array<int, 29> LENGTH_BASE = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                             15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DISTANCE_BASE = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DISTANCE_EXTRA = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Decodes symbols until 256 ends the block. A length symbol is followed by its extra bits, the
// distance code and the distance's extra bits, and they must be read in that order.
void inflate_block(BitInput& in, const Huffman& lengths, const Huffman& distances,
                   std::vector<std::uint8_t>& out) {
    while (true) {
        const int symbol = decode(in, lengths);
        if (symbol < 256) {
            out.push_back(static_cast<std::uint8_t>(symbol));
        } else if (symbol == 256) {
            return;
        } else {
            const int l = symbol - 257;
            if (l >= 29) fail("a bad length code");
            const int length = LENGTH_BASE[l] + static_cast<int>(in.bits(LENGTH_EXTRA[l]));
            const int d = decode(in, distances);
            if (d >= 30) fail("a bad distance code");
            const std::size_t distance =
                DISTANCE_BASE[d] + static_cast<std::size_t>(in.bits(DISTANCE_EXTRA[d]));
            if (distance > out.size()) fail("a distance before the start of the data");
            // Copies byte by byte because the source may overlap what is being added: after "abc",
            // distance 3 and length 6 append "abcabc". As out grows, the same distance points one
            // byte further on.
            for (int i = 0; i < length; ++i) out.push_back(out[out.size() - distance]);
        }
    }
}

// Reads the code that encodes the code lengths first, then uses it to read the literal and
// distance lengths as one list, since a repeat may run across the boundary between them.
void read_dynamic_tables(BitInput& in, Huffman& lengths, Huffman& distances) {
    const int literal_count = static_cast<int>(in.bits(5)) + 257;
    const int distance_count = static_cast<int>(in.bits(5)) + 1;
    const int code_count = static_cast<int>(in.bits(4)) + 4;
    static constexpr std::array<int, 19> ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                  11, 4,  12, 3, 13, 2, 14, 1, 15};
    std::array<int, 19> code_lengths{};
    // The lengths arrive in the sequence of ORDER; those past code_count stay 0, so their symbols
    // are unused.
    for (int i = 0; i < code_count; ++i) code_lengths[ORDER[i]] = static_cast<int>(in.bits(3));
    const Huffman codes = make_huffman(code_lengths.data(), 19);
    // Large enough for the greatest counts the fields can give: 31 + 257 literals and 31 + 1
    // distances make 320.
    std::array<int, 320> all{};
    int n = 0;
    while (n < literal_count + distance_count) {
        const int symbol = decode(in, codes);
        int repeat = 0;
        int value = 0;
        if (symbol < 16) {
            all[n++] = symbol;
            continue;
        }
        if (symbol == 16) {
            if (n == 0) fail("a repeat without a length before it");
            value = all[n - 1];
            repeat = 3 + static_cast<int>(in.bits(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(in.bits(3));
        } else {
            repeat = 11 + static_cast<int>(in.bits(7));
        }
        // Tested before the copying, so a repeat cannot write past the announced lengths.
        if (n + repeat > literal_count + distance_count) fail("code lengths beyond the table");
        while (repeat-- > 0) all[n++] = value;
    }
    lengths = make_huffman(all.data(), literal_count);
    distances = make_huffman(all.data() + literal_count, distance_count);
}

std::uint32_t big_endian(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           std::uint32_t{p[3]};
}

// Picks whichever of left (a), above (b) and upper left (c) is nearest to a + b - c. For 10, 20,
// 12 the estimate is 18, the differences are 8, 2 and 6, and b wins. Ties must go to a, then b, or
// the decoded bytes would differ from the encoded ones.
int paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a);
    const int pb = std::abs(p - b);
    const int pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

} // namespace

std::vector<std::uint8_t> inflate_zlib(std::string_view stream) {
    if (stream.size() < 2 || (stream[0] & 0x0f) != 8) fail("not a deflate stream");
    // Skips the two header bytes, so bit positions count from the first block.
    BitInput in{reinterpret_cast<const std::uint8_t*>(stream.data()) + 2, stream.size() - 2, 0};
    std::vector<std::uint8_t> out;
    bool last = false;
    while (!last) {
        // The flag marks the block that follows as the last, so that block is still decoded before
        // the loop ends.
        last = in.bits(1) != 0;
        const unsigned type = in.bits(2);
        if (type == 0) {
            // A stored block's length starts on a byte boundary: position 3 moves to 8, while 8
            // stays at 8.
            in.position = (in.position + 7) / 8 * 8;
            const unsigned length = in.bits(16);
            in.bits(16); // its complement
            for (unsigned i = 0; i < length; ++i)
                out.push_back(static_cast<std::uint8_t>(in.bits(8)));
        } else if (type == 1) {
            std::array<int, 288> fixed{};
            for (int i = 0; i < 288; ++i) fixed[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
            std::array<int, 30> fixed_distances{};
            fixed_distances.fill(5);
            inflate_block(in, make_huffman(fixed.data(), 288),
                          make_huffman(fixed_distances.data(), 30), out);
        } else if (type == 2) {
            Huffman lengths;
            Huffman distances;
            read_dynamic_tables(in, lengths, distances);
            inflate_block(in, lengths, distances, out);
        } else {
            fail("a reserved block type");
        }
    }
    return out;
}

PngPicture read_png(std::string_view bytes) {
    static constexpr std::string_view SIGNATURE = "\x89PNG\r\n\x1a\n";
    if (!bytes.starts_with(SIGNATURE)) fail("no PNG signature");
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::size_t at = SIGNATURE.size();
    PngPicture picture;
    int colour_type = -1;
    std::string compressed;
    while (at + 12 <= bytes.size()) {
        const std::uint32_t length = big_endian(data + at);
        const std::string_view type = bytes.substr(at + 4, 4);
        // The loop condition guarantees at + 12 <= bytes.size(), so this subtraction cannot wrap
        // below zero.
        if (length > bytes.size() - at - 12) fail("a chunk beyond the end of the file");
        const std::uint8_t* body = data + at + 8;
        if (type == "IHDR") {
            if (length < 13) fail("a short header");
            picture.width = static_cast<int>(big_endian(body));
            picture.height = static_cast<int>(big_endian(body + 4));
            colour_type = body[9];
            if (body[8] != 8) fail("a bit depth other than 8");
            if (body[12] != 0) fail("an interlaced picture");
            if (colour_type != 0 && colour_type != 2 && colour_type != 4 && colour_type != 6)
                fail("a colour type other than grey, RGB or RGBA");
        } else if (type == "IDAT") {
            // The bodies are joined before inflating, as a chunk may end in the middle of a code.
            compressed.append(reinterpret_cast<const char*>(body), length);
        } else if (type == "IEND") {
            break;
        }
        // The 12 bytes are the length, type and checksum fields around the body; chunks of other
        // types are passed over here.
        at += 12 + length;
    }
    // A colour type still at -1 means that no IHDR was met; a size too large for int has turned
    // negative and is refused too.
    if (colour_type < 0 || picture.width <= 0 || picture.height <= 0) fail("no picture header");
    const int channels = colour_type == 0 ? 1 : colour_type == 2 ? 3 : colour_type == 4 ? 2 : 4;
    const std::size_t stride = static_cast<std::size_t>(picture.width) * channels;
    const std::vector<std::uint8_t> raw = inflate_zlib(compressed);
    // Each row carries one filter byte ahead of its stride bytes.
    if (raw.size() < (stride + 1) * picture.height) fail("fewer rows than the picture's height");
    // The filters treat the row above the first as zeros.
    std::vector<std::uint8_t> previous(stride, 0);
    std::vector<std::uint8_t> row(stride, 0);
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const std::uint8_t* line = raw.data() + y * (stride + 1);
        const int filter = line[0];
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel of the pixel before, hence the step of
            // channels bytes; the first pixel has 0 there.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - channels] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels) ? previous[i - channels] : 0;
            int predicted = 0;
            switch (filter) {
            case 0:
                predicted = 0;
                break;
            case 1:
                predicted = a;
                break;
            case 2:
                predicted = b;
                break;
            case 3:
                predicted = (a + b) / 2;
                break;
            case 4:
                predicted = paeth(a, b, c);
                break;
            default:
                fail("an unknown row filter");
            }
            // The sum is kept modulo 256, as the filters require: 200 + 100 gives 44.
            row[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
        }
        for (int x = 0; x < picture.width; ++x) {
            const std::uint8_t* p = row.data() + static_cast<std::size_t>(x) * channels;
            Rgba& out = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            if (channels <= 2) {
                // Grey fills all three colours; without an alpha channel the pixel is opaque.
                out = Rgba{p[0], p[0], p[0], channels == 2 ? p[1] : std::uint8_t{255}};
            } else {
                out = Rgba{p[0], p[1], p[2], channels == 4 ? p[3] : std::uint8_t{255}};
            }
        }
        // The finished row becomes the row above; the old one is reused and wholly overwritten.
        std::swap(previous, row);
    }
    return picture;
}

std::string rgba_text(const Rgba& colour) {
    std::array<char, 16> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "#%02x%02x%02x/%02x", colour.red, colour.green,
                  colour.blue, colour.alpha);
    return buffer.data();
}

} // namespace gw::testing
