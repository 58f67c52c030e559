// Reads the input as a cell-by-cell budget file as the extraction does: the precision test,
// the dimensions, then every record through the zone-flow engine on a small zone array laid
// over the file's own grid, with the terms evaluated at each step's end. A file that fails the
// precision test is read on as single precision, to reach the record readers all the same.

#include <cstdint>
#include <string_view>
#include <vector>

#include "budobs/zone_flows.hpp"
#include "formats/budget_file.hpp"
#include "fuzz/fuzz_support.hpp"

namespace {

constexpr std::int64_t MAX_FUZZ_CELLS = 4096;
constexpr int ZONES = 3;

void read_through(gw::BudgetReader& reader, gw::ZoneFlowState& flows, bool only_wells) {
    using namespace gw;
    if (detect_budget_precision(reader) == BudgetPrecision::Invalid)
        reader.precision = BudgetPrecision::Single;
    BudgetRecord first;
    if (!read_budget_header(reader, first)) return;
    rewind_budget_file(reader);
    const BudgetDimensions dims = read_budget_dimensions(reader);
    const auto small = [](std::int32_t d) { return d > 0 && d <= MAX_FUZZ_CELLS; };
    const bool engine =
        small(dims.columns) && small(dims.rows) && small(dims.layers) &&
        static_cast<std::int64_t>(dims.columns) * dims.rows * dims.layers <= MAX_FUZZ_CELLS;
    const std::size_t cells = engine ? static_cast<std::size_t>(dims.columns) *
                                           static_cast<std::size_t>(dims.rows) *
                                           static_cast<std::size_t>(dims.layers)
                                     : 0;
    if (engine) {
        // The engine's start depends on the dimensions alone, and costs more than most reads:
        // it is made once for each new set of dimensions and copied for every input.
        static BudgetDimensions started_dims{};
        static ZoneFlowState started;
        if (started.IZONE.empty() || dims.columns != started_dims.columns ||
            dims.rows != started_dims.rows || dims.layers != started_dims.layers) {
            std::vector<std::int32_t> zones(cells);
            for (std::size_t i = 0; i < zones.size(); ++i)
                zones[i] = static_cast<std::int32_t>((i * 7 / 3) % (ZONES + 1));
            start_zone_flows(started, dims.columns, dims.rows, dims.layers, zones, ZONES);
            started_dims = dims;
        }
        flows = started;
        // Every other input sums only the terms of the wells, as a run whose definitions name
        // only them.
        const std::string_view wells[] = {"           WELLS"};
        if (only_wells) sum_terms_of(flows, wells);
    }
    BudgetRecord record;
    std::int32_t ts = 0, sp = 0;
    double sum = 0.0;
    for (;;) {
        const bool more = read_budget_header(reader, record);
        if (record.TS != ts || record.SP != sp) {
            if (engine) {
                close_time_step(flows);
                for (int b = 0; b <= ZONES; ++b)
                    for (int f = 0; f <= ZONES + 1; ++f)
                        for (int d = 1; d <= 3; ++d)
                            sum += term_flow(flows.current, f, b, d, "           WELLS") +
                                   term_flow(flows.previous, f, b, d, "   CONSTANT HEAD");
                start_time_step(flows);
            }
            ts = record.TS;
            sp = record.SP;
        }
        if (!more) break;
        if (engine) accumulate_record(flows, reader, record);
    }
    if (sum != sum) return; // keeps the sums from being optimised away
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string name = gw::fuzz::folder().write("model.cbc", data, size);
    // One reader and one engine for every input: the read-ahead block is made once.
    static gw::BudgetReader reader;
    static gw::ZoneFlowState flows;
    gw::fuzz::run_reader([&] {
        if (!gw::open_budget_file(reader, name, 50)) __builtin_trap();
        read_through(reader, flows, size % 2 == 1);
    });
    return 0;
}
