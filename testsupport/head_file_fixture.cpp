/*
 * Builds a head file in memory, each record as its header followed by its values, and then writes
 * the finished bytes in one call.
 */
#include "testsupport/head_file_fixture.hpp"

#include "testsupport/program_runner.hpp"

namespace gw::testing {

// The array size comes from the record's ncol and nrow, not from the number of values, so a test
// must keep the two in step.
LayerArrayRecord head_header(const HeadRecord& record) {
    LayerArrayRecord header;
    header.TS = record.ts;
    header.SP = record.sp;
    header.SPTIME = record.sptime;
    header.SIMTIME = record.simtime;
    set_layer_array_label(header, "HEAD");
    header.NCOL = record.ncol;
    header.NROW = record.nrow;
    header.LAYER = record.layer;
    return header;
}

std::string head_file_bytes(const std::vector<HeadRecord>& records) {
    std::string bytes;
    for (const HeadRecord& record : records) {
        append_layer_array_header(bytes, head_header(record));
        append_layer_array_values(bytes, record.values);
    }
    return bytes;
}

void write_head_file(const std::filesystem::path& path, const std::vector<HeadRecord>& records) {
    write_file(path, head_file_bytes(records));
}

} // namespace gw::testing
