#include "budobs/observation_times.hpp"

#include <algorithm>
#include <cmath>

#include "budobs/budobs_questions.hpp"
#include "budobs/budobs_settings.hpp"
#include "budobs/name_search.hpp"
#include "common/day_numbers.hpp"
#include "common/field_format.hpp"
#include "common/free_form.hpp"
#include "common/layout.hpp"
#include "common/line_reader.hpp"
#include "common/number_list.hpp"
#include "common/text_helpers.hpp"
#include "flowinput/flow_files.hpp"

namespace gw::budobs {

namespace {

double first_step_length(const StepClock& clock, int period) {
    const std::size_t p = static_cast<std::size_t>(period - 1);
    const double length = clock.PERLEN[p];
    const double multiplier = clock.TSMULT[p];
    const int steps = clock.STEP_COUNT[p];
    if (multiplier == 1.0) return length / steps;
    return length * (1.0 - multiplier) / (1.0 - std::pow(multiplier, steps));
}

void restart(StepClock& clock) {
    clock.period = 1;
    clock.step = 0;
    clock.end_time = clock.reference;
    clock.step_length = clock.PERLEN.empty() ? 0.0 : first_step_length(clock, 1);
}

} // namespace

std::string step_label(int time_step, int period) {
    std::string label = "T";
    append_integer_field(label, time_step, 7, 7);
    label += "S";
    append_integer_field(label, period, 7, 7);
    return label;
}

StepClock make_clock(const flow::ModelGrid& grid, double reference) {
    StepClock clock;
    clock.reference = reference;
    for (int p = 0; p < grid.PERIOD_COUNT; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        clock.PERLEN.push_back(static_cast<double>(grid.PERLEN[i]));
        clock.STEP_COUNT.push_back(grid.STEP_COUNT[i]);
        clock.TSMULT.push_back(static_cast<double>(grid.TSMULT[i]));
    }
    restart(clock);
    return clock;
}

StepClock build_clock(Console& console, const flow::ModelGrid& grid) {
    std::string answer = ask(console,
                             blank_padded("Enter reference time for simulation start as "
                                          "mm/dd/yyyy hh:mm:ss",
                                          REFERENCE_ANSWER_LENGTH),
                             REFERENCE_ANSWER_LENGTH);
    left_adjust(answer);
    std::string_view reference = without_trailing_blanks(answer);
    if (reference.size() < 2) reference = DEFAULT_REFERENCE_TIME;
    return make_clock(grid, date_to_days(reference));
}

std::optional<double> step_end_time(StepClock& clock, int time_step, int period) {
    if (period < 1 || period > static_cast<int>(clock.PERLEN.size())) return std::nullopt;
    if (time_step < 1 || time_step > clock.STEP_COUNT[static_cast<std::size_t>(period - 1)])
        return std::nullopt;
    if (period < clock.period || (period == clock.period && time_step < clock.step)) restart(clock);
    while (clock.period != period || clock.step != time_step) {
        if (clock.step == clock.STEP_COUNT[static_cast<std::size_t>(clock.period - 1)]) {
            ++clock.period;
            clock.step = 0;
            clock.step_length = first_step_length(clock, clock.period);
        } else {
            clock.end_time += clock.step_length;
            clock.step_length *= clock.TSMULT[static_cast<std::size_t>(clock.period - 1)];
            ++clock.step;
        }
    }
    return clock.end_time;
}

Observation parse_observation_line(std::string_view line, double noflow_head) {
    Observation obs;
    std::string text(line);
    left_adjust(text);
    obs.OBSERVATION_NAME = blank_padded(first_word(text), OBSERVATION_NAME_LENGTH);
    std::string rest = left_adjusted(after_first_word(text));
    const std::string date(first_word(rest));
    rest = left_adjusted(after_first_word(rest));
    std::string time = "00:00:00";
    if (std::size_t colon = rest.find(':'); colon != std::string::npos) {
        // An hour of one digit (9:30:00) is read as 09.
        if (colon < 2) {
            rest.insert(0, 2 - colon, '0');
            colon = 2;
        }
        time = blank_padded(std::string_view(rest).substr(colon - 2, 8), 8);
        rest = left_adjusted(std::string_view(rest).substr(std::min(colon + 6, rest.size())));
    }
    obs.OBSERVATION_DATE_TEXT = blank_padded(date + " " + time, DATE_TEXT_LENGTH);
    float value = 1.0f;
    obs.MEASURED_VALUE = leading_number(rest, value) ? static_cast<double>(value) : 1.0;
    obs.OBSERVATION_TIME = date_to_days(obs.OBSERVATION_DATE_TEXT);
    obs.SIMULATED_VALUE = noflow_head;
    return obs;
}

void read_observation_series(Console& console, flow::FlowFiles& files, double noflow_head,
                             ObservationSeries& series) {
    UnitTable units;
    std::string name;
    UnitFile& file =
        ask_until_open(console, "Enter name of Observation time series file:", DEFAULT_SERIES_FILE,
                       units, SERIES_UNIT, name);
    flow::write_listing(files, "\n\n" +
                                   file_heading(" The Observation time series file is:", name) +
                                   " ___________________Observation Time Series ____________\n\n");
    series.clear();
    LineReader reader(console, file, budobs_reader_options());
    std::string line;
    while (read_input_line(reader, line) == LINE_OK) {
        if (series.size() == MAX_OBSERVATIONS)
            stop_refused(name + ": more than " + std::to_string(MAX_OBSERVATIONS) +
                         " observations");
        series.push_back(parse_observation_line(line, noflow_head));
        series.back().sequence = series.size();
    }
    close_unit(units, SERIES_UNIT);
    std::stable_sort(series.begin(), series.end(), [](const Observation& a, const Observation& b) {
        return a.OBSERVATION_TIME < b.OBSERVATION_TIME;
    });
    flow::write_listing(files, series_table(series));
}

std::string series_table(const ObservationSeries& series) {
    static const Layout LINE = compile_layout("(I8,1X,A20,1X,A20,2G16.8)");
    std::string table;
    for (const Observation& obs : series) {
        format_values(LINE,
                      std::initializer_list<FieldValue>{
                          int_value(static_cast<std::int64_t>(obs.sequence)),
                          text_value(std::string_view(obs.OBSERVATION_NAME).substr(0, 20)),
                          text_value(obs.OBSERVATION_DATE_TEXT), double_value(obs.OBSERVATION_TIME),
                          double_value(obs.MEASURED_VALUE)},
                      table);
    }
    table += std::string(UNDERLINE) + "\n\n";
    return table;
}

} // namespace gw::budobs
