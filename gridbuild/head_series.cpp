#include "gridbuild/head_series.hpp"

// Refused with a message on standard error naming the file (exit status 1): NCOL, NROW or
// NLAY of 0 or less, or more than 24,600,000 values. Run-time errors (exit status 2): a
// line 1 that does not begin with three integers, a value that is not a real, a file that
// ends before its values. The head file then holds the records of the files before it: it is
// written through a temporary file that holds only whole records and is renamed into place
// when the series ends, or when the conversion stops.

#include <array>
#include <cerrno>
#include <cstdio>
#include <span>

#include "formats/layer_array.hpp"
#include "gridbuild/free_form_blocks.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "gridbuild/staged_file.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"

namespace gw {

std::string head_series_name(std::string_view root, int k) {
    return std::string(root) + std::to_string(k);
}

bool read_head_series_file(UnitTable& units, const std::string& name, HeadSeriesArray& array,
                           std::vector<char>& block) {
    UnitFile* opened = open_unit(units, SERIES_UNIT, name, FileMode::ReadText);
    if (opened == nullptr) return false;
    UnitFile& file = *opened;
    const IoPlace place = place_of(file);

    std::array<std::int32_t, 3> dimensions{0, 0, 0};
    std::string first_line;
    bool first = true;
    const LineSource source = [&](std::string& line) {
        if (!read_text_line(file, line)) return false;
        if (first) first_line = line;
        first = false;
        return true;
    };
    if (read_free_form_integers(source, dimensions, place) == ReadStatus::End)
        raise_io_error(IoErrorKind::EndOfFile, place,
                       "line 1 must hold the numbers of columns, rows and layers");
    array.NCOL = dimensions[0];
    array.NROW = dimensions[1];
    array.NLAY = dimensions[2];
    array.upper_left = first_line.find("UPPER-LEFT") != std::string::npos;
    const std::string sizes = std::to_string(array.NCOL) + " columns, " +
                              std::to_string(array.NROW) + " rows and " +
                              std::to_string(array.NLAY) + " layers";
    if (array.NCOL <= 0 || array.NROW <= 0 || array.NLAY <= 0)
        refuse_input(name + ": " + sizes + ": a head array needs at least one of each");
    // Each factor is at least 1, so the first product beyond the capacity decides (and no
    // product of three large dimensions is formed).
    std::int64_t count = std::int64_t{array.NCOL} * array.NROW;
    if (count <= HEAD_SERIES_MAX_VALUES) count *= array.NLAY;
    if (count > HEAD_SERIES_MAX_VALUES)
        refuse_input(name + ": " + sizes + " are more than the " +
                     std::to_string(HEAD_SERIES_MAX_VALUES) +
                     " values a head-series file may hold");

    const std::size_t n = static_cast<std::size_t>(count);
    if (array.values.size() < n) array.values.resize(n);
    FreeFormFeed read(n);
    const FreeFormBlocks status =
        read_free_form_blocks(file, read, std::span<float>(array.values.data(), n), block);
    if (status == FreeFormBlocks::End)
        raise_io_error(IoErrorKind::EndOfFile, place,
                       "the file ends after " + std::to_string(read.next) + " of its " +
                           std::to_string(n) + " values");
    if (status == FreeFormBlocks::BadValue)
        raise_io_error(IoErrorKind::Conversion, place,
                       "value " + std::to_string(read.next + 1) + ": cannot read \"" +
                           read.bad_word + "\"");
    close_unit(units, SERIES_UNIT);
    return true;
}

void write_head_records(std::FILE* stream, const IoPlace& place, const HeadSeriesArray& array,
                        int k) {
    const std::size_t ncol = static_cast<std::size_t>(array.NCOL);
    const std::size_t nrow = static_cast<std::size_t>(array.NROW);
    LayerArrayRecord record;
    record.TS = 1;
    record.SP = 1;
    record.SPTIME = static_cast<float>(k) - static_cast<float>(k - 1);
    record.SIMTIME = static_cast<float>(k);
    set_layer_array_label(record, HEAD_SERIES_LABEL);
    record.NCOL = array.NCOL;
    record.NROW = array.NROW;
    for (std::int32_t layer = 1; layer <= array.NLAY; ++layer) {
        record.LAYER = layer;
        write_layer_array_header(stream, record, place);
        const std::size_t file_layer =
            static_cast<std::size_t>(array.upper_left ? layer : array.NLAY + 1 - layer);
        const float* values = array.values.data() + (file_layer - 1) * nrow * ncol;
        if (array.upper_left) {
            write_layer_array_values(stream, std::span<const float>(values, nrow * ncol), place);
            continue;
        }
        for (std::size_t row = nrow; row-- > 0;)
            write_layer_array_values(stream, std::span<const float>(values + row * ncol, ncol),
                                     place);
    }
}

int convert_head_series(UnitTable& units, std::string_view root, const std::string& head_file,
                        HeadSeriesState& state) {
    StagedFile heads = begin_staged_file(units, HEAD_FILE_UNIT, head_file);
    int converted = 0;
    try {
        state.converted.clear();
        state.end_name.clear();
        state.end_error = 0;
        for (int k = 1; k <= HEAD_SERIES_MAX_FILES; ++k) {
            const std::string name = head_series_name(root, k);
            if (!read_head_series_file(units, name, state.array, state.block)) {
                state.end_error = errno;
                state.end_name = name;
                break;
            }
            write_head_records(staged_stream(units, heads), place_of(heads), state.array, k);
            mark_staged_complete(units, heads);
            state.converted.push_back(
                HeadSeriesSizes{name, state.array.NCOL, state.array.NROW, state.array.NLAY});
            converted = k;
        }
    } catch (...) {
        // The records of the files converted so far are kept.
        finish_staged_file_after_failure(units, heads);
        throw;
    }
    finish_staged_file(units, heads);
    return converted;
}

} // namespace gw
