// Reads the input as a head-series file of gridbuild and writes its records.

#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_support.hpp"
#include "gridbuild/head_series.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    gw::fuzz::folder().write("S1", data, size);
    gw::fuzz::InFolder in_folder;
    static gw::HeadSeriesState state; // the buffers are kept between inputs, as between files
    gw::fuzz::run_reader([&] {
        gw::UnitTable units;
        if (!gw::read_head_series_file(units, "S1", state.array, state.block)) __builtin_trap();
        const gw::HeadSeriesArray& a = state.array;
        const std::int64_t count = std::int64_t{a.NCOL} * a.NROW * a.NLAY;
        if (a.NCOL < 1 || a.NROW < 1 || a.NLAY < 1 || count > 24600000 ||
            a.values.size() < static_cast<std::size_t>(count))
            __builtin_trap();
        if (count > 100000) return;
        std::FILE* sink = std::fopen("/dev/null", "wb");
        if (sink == nullptr) return;
        gw::write_head_records(sink, gw::IoPlace{30, "/dev/null"}, a, 1);
        std::fclose(sink);
    });
    return 0;
}
