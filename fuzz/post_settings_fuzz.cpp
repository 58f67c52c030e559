// Reads the input as postobs' posting-instructions file through its input-line reader.

#include <cstdint>

#include "formats/line_reader.hpp"
#include "fuzz/fuzz_support.hpp"
#include "postobs/post_settings.hpp"

// Passes the input through post.txt and a line reader into a PostSettings, whose text lengths are
// then checked; the console is given no typed answers.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("post.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        gw::fuzz::TextConsole console("");
        gw::UnitTable units;
        gw::UnitFile& file = gw::open_unit_or_raise(units, 10, "post.txt", gw::FileMode::ReadText);
        gw::LineReader reader(gw::shown_on(console.console), file, gw::postobs_line_reader());
        gw::PostSettings settings;
        gw::read_posting_instructions(reader, console.console, settings);
        // Both texts must have their fixed widths whatever the input held: a suffix of 31
        // characters traps just as one of 33 does.
        if (settings.suffix.size() != 32 || settings.kind.size() != 4) __builtin_trap();
    });
    return 0;
}
