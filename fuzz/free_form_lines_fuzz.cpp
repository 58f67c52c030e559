// Reads the input's lines free-form: into a mixed list of variables, into whole integer and
// real arrays, from the first line as one record, and fed in pieces in the Numbers dialect.
// On text without quotes and carriage returns the two dialects are one grammar: the line
// reader and the feed must then read the same values and fail on the same input.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "textio/free_form_lines.hpp"

namespace {

// The lines of `text`, as a program's line source gives them.
struct Lines {
    std::string_view text;
    std::size_t pos = 0;
    bool next(std::string& line) {
        if (pos >= text.size()) return false;
        std::size_t stop = text.find('\n', pos);
        if (stop == std::string_view::npos) stop = text.size();
        line.assign(text.substr(pos, stop - pos));
        pos = stop + 1;
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = gw::fuzz::bytes_of(data, size);
    const gw::IoPlace place{10, "free-form"};

    std::int32_t i1 = 0, i2 = 0;
    float s1 = 0.0f;
    double d1 = 0.0;
    std::string t1, t2;
    const gw::FieldTarget targets[] = {
        gw::int_target(i1),      gw::single_target(s1), gw::double_target(d1),
        gw::text_target(t1, 10), gw::int_target(i2),    gw::text_target(t2, 64),
    };
    gw::fuzz::run_reader([&] {
        Lines lines{input};
        gw::read_free_form([&](std::string& line) { return lines.next(line); }, targets, place);
    });
    gw::fuzz::run_reader([&] {
        Lines lines{input};
        std::array<std::int32_t, 16> values{};
        gw::read_free_form_integers([&](std::string& line) { return lines.next(line); }, values,
                                    place);
    });
    gw::fuzz::run_reader([&] {
        Lines lines{input};
        std::array<float, 16> values{};
        gw::read_free_form_singles([&](std::string& line) { return lines.next(line); }, values,
                                   place);
    });
    gw::fuzz::run_reader(
        [&] { gw::read_free_form_record(input.substr(0, input.find('\n')), targets, place); });

    std::array<float, 16> fed{};
    gw::FreeFormFeed feed(fed.size());
    {
        Lines lines{input};
        std::string line;
        while (!feed.ended() && lines.next(line))
            gw::feed_free_form(feed, fed, line, gw::FreeFormDialect::Numbers);
    }
    if (input.find_first_of("'\"\r") == std::string_view::npos) {
        std::array<float, 16> read{};
        bool failed = false;
        bool ended = false;
        try {
            Lines lines{input};
            ended = gw::read_free_form_singles([&](std::string& line) { return lines.next(line); },
                                               read, place) == gw::ReadStatus::End;
        } catch (const gw::IoError&) {
            failed = true;
        }
        const bool fault = feed.fault != gw::FreeFormFeed::Fault::None;
        if (failed != fault) __builtin_trap();
        if (!failed && ended != !feed.complete()) __builtin_trap();
        if (!failed && std::memcmp(read.data(), fed.data(), sizeof read) != 0) __builtin_trap();
    }
    return 0;
}
