// Reads the input as confill's colour file, named in the dialogue.

#include <cstdint>

#include "contour/colour_table.hpp"
#include "contour/contour_program.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("colors.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::fuzz::run_reader([&] {
        // The console's one line of input answers the request for a file name, and must match the
        // name written above.
        gw::fuzz::TextConsole console("colors.txt\n");
        gw::UnitTable units;
        gw::ColorTable table;
        const int count = gw::read_color_table(console.console, units,
                                               gw::ContourProgram::Confill.line_reader, table);
        // A trap ends the process, so the fuzzer records the input as a crash.
        if (count < 0 || count > gw::COLOR_TABLE_CAPACITY) __builtin_trap();
        // Goes through the whole table, not just the first count entries.
        for (const gw::ColorEntry& entry : table.entries)
            if (entry.text.size() != gw::COLOR_TEXT_LENGTH) __builtin_trap();
    });
    return 0;
}
