// Reads the input as an observation tool's instruction file, named in the dialogue, for a tool
// that only reads values and for one that writes them; with the columns it gives, reads a value
// from an observation line and writes one into it.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "obstools/obs_columns.hpp"
#include "obstools/obs_files.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("input.ins", data, size);
    gw::fuzz::InFolder in_folder;
    for (gw::ColumnUse use : {gw::ColumnUse::ReadOnly, gw::ColumnUse::ReadWrite}) {
        gw::fuzz::run_reader([&] {
            gw::fuzz::TextConsole console("input.ins\n");
            const gw::ObsColumns columns = gw::read_obs_columns(
                console.console, "Enter Instruction file (*.INS) ...  ", "missing.ins", use, 10);
            std::string line;
            gw::hold_obs_line("JP8 W01          101.523   99.5   1.0E+02  -3", line);
            gw::read_obs_value(columns, line, gw::IoPlace{11, "observations"});
            if (columns.c2 > columns.c1) {
                std::string scratch;
                gw::write_obs_value(columns, -12345.678f, line, scratch);
                if (line.size() != gw::OBS_LINE_LENGTH) __builtin_trap();
            }
        });
    }
    return 0;
}
