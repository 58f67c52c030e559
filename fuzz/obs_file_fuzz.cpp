// Reads the input as an observation file (measured or simulated values in columns 21 to 40,
// and in other column ranges), as obsshift, obsdiff and obstrim read it, and rewrites it as a
// simulated file with new values written into its columns.

#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.hpp"
#include "obstools/obs_columns.hpp"
#include "obstools/obs_files.hpp"

namespace {

const gw::ObsColumns& columns_of(int which) {
    static const gw::ObsColumns columns[] = {
        gw::obs_columns_from_instruction("l1 [JP8_W01]21:40", gw::ColumnUse::ReadWrite,
                                         gw::IoPlace{10, "a.ins"}),
        gw::obs_columns_from_instruction("l1 [W]1:128", gw::ColumnUse::ReadWrite,
                                         gw::IoPlace{10, "b.ins"}),
        gw::obs_columns_from_instruction("l1 [W]120:125", gw::ColumnUse::ReadWrite,
                                         gw::IoPlace{10, "c.ins"}),
        gw::obs_columns_from_instruction("l1 [W]128:128", gw::ColumnUse::ReadOnly,
                                         gw::IoPlace{10, "d.ins"}),
    };
    return columns[which];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::InFolder in_folder;
    for (int which = 0; which < 4; ++which) {
        const gw::ObsColumns& columns = columns_of(which);
        gw::fuzz::folder().write("observations.txt", data, size);
        std::size_t count = 0;
        gw::fuzz::run_reader([&] {
            gw::UnitTable units;
            gw::UnitFile& file =
                gw::open_unit_or_raise(units, 11, "observations.txt", gw::FileMode::ReadText);
            std::string scratch;
            count = gw::read_obs_file(
                file, columns, which % 2 == 0 ? gw::LineCase::Capitals : gw::LineCase::AsWritten,
                [&](std::string& line, float value) {
                    if (line.size() != gw::OBS_LINE_LENGTH) __builtin_trap();
                    if (columns.c2 > columns.c1)
                        gw::write_obs_value(columns, value * 2.0f, line, scratch);
                });
        });
        // Rewriting replaces the file through a temporary one: once per input is enough.
        if (count == 0 || which != 0) continue;
        gw::fuzz::run_reader([&] {
            gw::UnitTable units;
            std::string scratch;
            const gw::IoPlace place{12, "observations.txt"};
            gw::rewrite_simulated_file(units, 12, "observations.txt", count,
                                       [&](std::size_t, std::string& line) {
                                           const float v = gw::read_obs_value(columns, line, place);
                                           gw::write_obs_value(columns, v + 1.0f, line, scratch);
                                       });
        });
    }
    return 0;
}
