// Reads the input file through the input-line reader in each program's form, to its end.
// REDIRECT lines may name the folder's aux.txt or any other file (only read).

#include <cstdint>
#include <string>

#include "common/line_reader.hpp"
#include "fuzz/fuzz_support.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw::fuzz::FuzzFolder& folder = gw::fuzz::folder();
    folder.write("input.txt", data, size);
    gw::fuzz::InFolder in_folder;
    for (const char* program : {"budobs", "gridbuild", "conarc", "confill", "postobs"}) {
        gw::fuzz::run_reader([&] {
            gw::fuzz::TextConsole console("");
            gw::UnitTable units;
            gw::UnitFile& file =
                gw::open_unit_or_raise(units, 10, "input.txt", gw::FileMode::ReadText);
            gw::LineReader reader(console.console, file, gw::line_reader_options_for(program));
            std::string line;
            // Every call reads at least one line (or ends), so the input bounds the loop.
            while (gw::read_input_line(reader, line) != gw::LINE_EOF) {
            }
        });
    }
    return 0;
}
