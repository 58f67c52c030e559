// Reads the input file through the input-line reader in each program's form (and with
// SKIPLINES= honoured), to its end. REDIRECT lines may name the folder's aux.txt or any other
// file (only read).

#include <cstdint>
#include <string>

#include "contour/contour_program.hpp"
#include "formats/line_reader.hpp"
#include "fuzz/fuzz_support.hpp"
#include "postobs/post_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const gw::fuzz::FuzzFolder& folder = gw::fuzz::folder();
    folder.write("input.txt", data, size);
    gw::fuzz::InFolder in_folder;
    gw::LineReaderOptions skipping;
    skipping.skiplines = true;
    const gw::LineReaderOptions forms[] = {skipping, gw::ContourProgram::Conarc.line_reader,
                                           gw::ContourProgram::Confill.line_reader,
                                           gw::postobs_line_reader()};
    for (const gw::LineReaderOptions& options : forms) {
        gw::fuzz::run_reader([&] {
            gw::fuzz::TextConsole console("");
            gw::UnitTable units;
            gw::UnitFile& file =
                gw::open_unit_or_raise(units, 10, "input.txt", gw::FileMode::ReadText);
            gw::LineReader reader(gw::shown_on(console.console), file, options);
            std::string line;
            // Every call reads at least one line (or ends), so the input bounds the loop.
            while (gw::read_input_line(reader, line) != gw::LineStatus::InputEnded) {
            }
        });
    }
    return 0;
}
