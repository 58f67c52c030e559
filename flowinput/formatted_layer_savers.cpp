/*
 * Formats the rows of one layer as text and writes them on an open unit. Both public savers go
 * through save_rows: prepare first checks the shape, compiles the row layout and puts the label
 * line into the text, then the rows are appended and written in blocks. A layout error becomes a
 * write error on the output file, while a shape that asks for more values than were given throws
 * std::invalid_argument.
 */
#include "flowinput/formatted_layer_savers.hpp"

#include <stdexcept>
#include <string>

#include "flowinput/flow_limits_and_units.hpp"
#include "textio/layout.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

inline constexpr std::size_t SAVED_TEXT_LENGTH = 16;

// The label line and the compiled layout of the rows; the values must fill the rows.
Layout prepare(UnitFile& out, std::size_t held, const SavedLayer& saved, std::string& text) {
    static const Layout LABEL = compile_layout("1X,2I5,1P,2E15.6,1X,A,3I6,1X,A");
    // Negative counts are tested before the casts, which would turn them into huge sizes. Values
    // beyond rows x cols are accepted and not written.
    if (saved.rows < 0 || saved.cols < 0 ||
        static_cast<std::size_t>(saved.rows) * static_cast<std::size_t>(saved.cols) > held)
        throw std::invalid_argument("a saved layer larger than its values");
    // The label line shows the layout at its full 20 columns, so (3G12.4) is followed by 12 blanks
    // there; the blanks are dropped again for compiling.
    const std::string layout_text = blank_padded(saved.layout, LAYOUT_TEXT_LENGTH);
    Layout layout;
    try {
        layout = compile_layout(without_trailing_blanks(layout_text));
    } catch (const LayoutSyntaxError& e) {
        raise_io_error(IoErrorKind::Write, place_of(out), e.what());
    }
    // A layout such as (1X) has no field to take a value from the row. With no columns there is no
    // value to place, so it is let through.
    if (!layout.has_fields && saved.cols > 0)
        raise_io_error(IoErrorKind::Write, place_of(out),
                       "the layout " + layout.text + " writes no value");
    if (saved.labels) {
        const std::string label = blank_padded(saved.text, SAVED_TEXT_LENGTH);
        const FieldValue items[] = {int_value(saved.time_step),
                                    int_value(saved.period),
                                    single_value(saved.period_time),
                                    single_value(saved.total_time),
                                    text_value(label),
                                    int_value(saved.cols),
                                    int_value(saved.rows),
                                    int_value(saved.layer),
                                    text_value(layout_text)};
        format_values(LABEL, items, text);
    }
    return layout;
}

template <typename T>
void save_rows(UnitFile& out, std::span<const T> values, const SavedLayer& saved) {
    std::string text;
    const Layout layout = prepare(out, values.size(), saved, text);
    const std::size_t cols = static_cast<std::size_t>(saved.cols);
    // Rows are formatted into one block and written a block at a time.
    constexpr std::size_t BLOCK = std::size_t{1} << 20;
    for (std::size_t r = 0; r < static_cast<std::size_t>(saved.rows); ++r) {
        const std::span<const T> row = values.subspan(r * cols, cols);
        try {
            if constexpr (std::is_same_v<T, float>)
                format_singles(layout, row, text);
            else
                format_integers(layout, row, text);
        } catch (const LayoutSyntaxError& e) {
            raise_io_error(IoErrorKind::Write, place_of(out), e.what());
        }
        // Tested after each whole row, so a block ends between rows and may run past the limit by
        // part of a row.
        if (text.size() >= BLOCK) {
            write_text(out, text);
            text.clear();
        }
    }
    // Writes what is left, which is the label line alone when labels are asked for and the layer
    // has no rows.
    write_text(out, text);
}

} // namespace

void save_real_layer_formatted(UnitFile& out, std::span<const float> values,
                               const SavedLayer& saved) {
    save_rows(out, values, saved);
}

void save_integer_layer_formatted(UnitFile& out, std::span<const std::int32_t> values,
                                  const SavedLayer& saved) {
    save_rows(out, values, saved);
}

} // namespace gw
