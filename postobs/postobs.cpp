#include "postobs/postobs.hpp"

#include <algorithm>
#include <ostream>

#include "common/free_form.hpp"
#include "common/line_reader.hpp"
#include "common/program_stop.hpp"
#include "common/text_helpers.hpp"
#include "postobs/point_files.hpp"

namespace gw {

namespace {

UnitFile& ask_until_open(Console& console, UnitTable& units, int unit, std::string_view question,
                         std::string_view default_name) {
    for (;;) {
        const std::string name =
            post_file_answer(ask(console, question, POST_ANSWER_LENGTH), default_name);
        UnitFile* file = open_unit(units, unit, name, FileMode::ReadText);
        if (file != nullptr) return *file;
    }
}

void report_layers(Console& console, int highest, std::size_t count) {
    console.out << free_form_line({text_value("   laymax = "), int_value(highest),
                                   int_value(static_cast<std::int64_t>(count))});
}

} // namespace

std::string post_file_answer(std::string_view answer, std::string_view default_name) {
    const std::string_view head = answer.substr(0, std::min<std::size_t>(answer.size(), 5));
    if (head.find_first_not_of(' ') == std::string_view::npos) return std::string(default_name);
    std::string name(answer);
    trim_trailing_blanks(name);
    return name;
}

void run_postobs(Console& console) {
    PostobsState state;
    // 1. The posting instructions; without them every setting keeps its default.
    const std::string instructions = post_file_answer(
        ask(console, "   Enter file with posting instructions ......", POST_ANSWER_LENGTH),
        POST_DEFAULT_INSTRUCTIONS);
    if (UnitFile* file =
            open_unit(state.units, POST_INSTRUCTIONS_UNIT, instructions, FileMode::ReadText)) {
        LineReader reader(console, *file, postobs_line_reader());
        read_posting_instructions(reader, console, state.settings);
        close_unit(state.units, POST_INSTRUCTIONS_UNIT);
    }

    // 2. The coordinates.
    std::vector<PostRecord> coordinates;
    UnitFile& coordinate_file =
        ask_until_open(console, state.units, POST_COORDINATES_UNIT,
                       "  Enter PEST file w/ observation coordinates...", POST_DEFAULT_COORDINATES);
    read_coordinates(coordinate_file, state.settings, coordinates);
    close_unit(state.units, POST_COORDINATES_UNIT);
    const int highest = highest_layer(coordinates);
    report_layers(console, highest, coordinates.size());

    // 3. The residuals, outside pilot-point mode.
    if (state.settings.pilot_mode) {
        state.records = std::move(coordinates);
    } else {
        UnitFile& residual_file = ask_until_open(console, state.units, POST_RESIDUALS_UNIT,
                                                 "   Enter PEST file w/ optimization residuals...",
                                                 POST_DEFAULT_RESIDUALS);
        state.records = select_residuals(residual_file, state.settings, coordinates);
        close_unit(state.units, POST_RESIDUALS_UNIT);
        report_layers(console, highest, state.records.size());
    }

    // 4. The point files.
    write_point_files(console, state.settings, state.records, state.units);
    stop_normally(POST_CLOSING_MESSAGE);
}

} // namespace gw
