// Compiles the first line of the input as a layout and reads the following lines with it,
// into integer, real and text variables, then writes what was read with the same layout when
// the layout's output stays small.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzz_support.hpp"
#include "textio/layout.hpp"

namespace {

// An upper bound of the characters one pass over the layout writes, to keep writing cheap.
std::size_t pass_width(const gw::Layout& layout) {
    std::size_t total = 0;
    for (const gw::LayoutItem& item : layout.items) {
        std::size_t width = static_cast<std::size_t>(item.width) + item.literal.size() + 1;
        total += static_cast<std::size_t>(item.repeat) * width;
        if (total > (1u << 16)) return total;
    }
    return total;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    const std::size_t end = input.find('\n');
    const std::string_view layout_text = input.substr(0, end);
    const std::string_view records = end == std::string_view::npos ? "" : input.substr(end + 1);

    gw::Layout layout;
    try {
        layout = gw::compile_layout(layout_text);
    } catch (const gw::LayoutSyntaxError&) {
        return 0;
    }

    if (!layout.has_fields) return 0; // a program reads and writes values with fields only

    // One variable for each field of one pass over the layout (at most 16), of the field's
    // kind; the values written are those read.
    constexpr std::size_t MOST = 16;
    std::int32_t integers[MOST] = {};
    float singles[MOST] = {};
    double doubles[MOST] = {};
    std::string texts[MOST];
    std::vector<gw::FieldTarget> targets;
    std::vector<gw::FieldValue> values;
    for (const gw::LayoutItem& item : layout.items) {
        for (int r = 0; r < item.repeat && targets.size() < MOST; ++r) {
            const std::size_t k = targets.size();
            switch (item.kind) {
            case gw::ItemKind::Integer:
                targets.push_back(gw::int_target(integers[k]));
                break;
            case gw::ItemKind::Fixed:
            case gw::ItemKind::Exponent:
            case gw::ItemKind::General:
                targets.push_back(k % 2 == 0 ? gw::single_target(singles[k])
                                             : gw::double_target(doubles[k]));
                break;
            case gw::ItemKind::Text:
                targets.push_back(gw::text_target(texts[k], k % 2 == 0 ? 12 : 300));
                break;
            default:
                r = item.repeat;
                break;
            }
        }
    }
    const gw::IoPlace place{10, "records"};

    auto read_all = [&] {
        std::size_t pos = 0;
        const gw::LineSource next_line = [&](std::string& line) {
            if (pos >= records.size()) return false;
            std::size_t stop = records.find('\n', pos);
            if (stop == std::string_view::npos) stop = records.size();
            line.assign(records.substr(pos, stop - pos));
            pos = stop + 1;
            return true;
        };
        gw::read_values(layout, next_line, targets, place);
    };
    try {
        gw::fuzz::run_reader(read_all);
        gw::fuzz::run_reader([&] {
            gw::read_record(layout, records.substr(0, records.find('\n')), targets, place);
        });
    } catch (const gw::LayoutSyntaxError&) {
        return 0; // values remain but the part of the layout that repeats has no field
    }

    if (pass_width(layout) > (1u << 16)) return 0;
    for (std::size_t k = 0; k < targets.size(); ++k) {
        switch (targets[k].kind) {
        case gw::FieldTarget::Kind::Integer:
            values.push_back(gw::int_value(integers[k]));
            break;
        case gw::FieldTarget::Kind::Single:
            values.push_back(gw::single_value(singles[k]));
            break;
        case gw::FieldTarget::Kind::Double:
            values.push_back(gw::double_value(doubles[k]));
            break;
        case gw::FieldTarget::Kind::Text:
            values.push_back(gw::text_value(texts[k]));
            break;
        }
    }
    std::string out;
    gw::format_values(layout, values, out);
    // A layout of integer fields only writes the same text through the integer writer.
    bool integers_only = true;
    for (const gw::FieldTarget& target : targets)
        integers_only = integers_only && target.kind == gw::FieldTarget::Kind::Integer;
    if (integers_only) {
        std::string direct;
        gw::format_integers(layout, std::span<const std::int32_t>(integers, targets.size()),
                            direct);
        if (direct != out) __builtin_trap();
    }
    return 0;
}
