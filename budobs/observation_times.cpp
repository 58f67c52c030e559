/*
 * Puts the ends of the model's time steps and the dates of measured observations on one scale of
 * day numbers. Asking a clock for a step moves the position held in the clock itself forward, or
 * back to the start for an earlier step. The series reader parses each line, checks its date,
 * sorts the observations by time and writes their table. One calendar check serves both sides, but
 * a bad reference time stops the program while a bad observation date is kept and reported.
 */
#include "budobs/observation_times.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

#include "budobs/budobs_limits_and_units.hpp"
#include "budobs/budobs_questions.hpp"
#include "budobs/name_search.hpp"
#include "flowinput/flow_files.hpp"
#include "formats/day_numbers.hpp"
#include "formats/line_reader.hpp"
#include "textio/field_format.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/numbers_in_line.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The first length a solves a (1 + m + ... + m^(n-1)) = PERLEN. With PERLEN 10, TSMULT 2 and 3
// steps it is 10 * (1 - 2) / (1 - 8) = 10/7, and the steps 10/7, 20/7 and 40/7 fill the period.
double first_step_length(const StepClock& clock, int period) {
    const std::size_t p = static_cast<std::size_t>(period - 1);
    const double length = clock.PERLEN[p];
    const double multiplier = clock.TSMULT[p];
    const int steps = clock.STEP_COUNT[p];
    // The closed form would be 0 / 0 for a multiplier of 1.
    if (multiplier == 1.0) return length / steps;
    return length * (1.0 - multiplier) / (1.0 - std::pow(multiplier, steps));
}

// Puts the walk before the first step, with step_length already that of the step to come. A model
// without periods has no first length to work out and gets 0.
void restart(StepClock& clock) {
    clock.period = 1;
    clock.step = 0;
    clock.end_time = clock.reference;
    clock.step_length = clock.PERLEN.empty() ? 0.0 : first_step_length(clock, 1);
}

// The value of a part of a date or a time that is all digits (at most 9), or -1.
std::int64_t digits_value(std::string_view part) {
    // Nine digits cannot overflow the sum. A sign is not a digit, so -1 can only mean a part that
    // is no number.
    if (part.empty() || part.size() > 9) return -1;
    std::int64_t value = 0;
    for (const char c : part) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// The parts of `text` between the separators.
std::vector<std::string_view> split_parts(std::string_view text, std::string_view separators) {
    // Neighbouring separators give an empty part, which digits_value refuses: 1//2000 splits into
    // 1, nothing and 2000. The parts are views of `text`, which must outlive them.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Gives the first fault found or an empty string. A slash and a dash both separate, and the first
// part is always the month, so 1968-01-01 fails as month 1968.
std::string date_fault(std::string_view date) {
    // The day numbers read the date from its first 10 characters only.
    if (date.size() > 10) return std::string(date) + " is longer than mm/dd/yyyy";
    const std::vector<std::string_view> parts = split_parts(date, "/-");
    if (parts.size() != 3) return std::string(date) + " is not mm/dd/yyyy";
    const std::int64_t month = digits_value(parts[0]);
    const std::int64_t day = digits_value(parts[1]);
    std::int64_t year = digits_value(parts[2]);
    if (month < 0 || day < 0 || year < 0) return std::string(date) + " is not mm/dd/yyyy";
    if (month < 1 || month > 12) return "month " + std::to_string(month) + " is not 1 to 12";
    // The years as the day numbers count them (68 is 1968, 05 is 2005), every fourth a leap
    // year.
    if (year >= 1900)
        year -= 1900;
    else if (year < 50)
        year += 100;
    constexpr int MONTH_DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Year 2000 has become 100, which 4 divides, so its February has 29 days; 1969 has become 69
    // and gets 28.
    const int days = MONTH_DAYS[month - 1] + (month == 2 && year % 4 == 0 ? 1 : 0);
    if (day < 1 || day > days)
        return "day " + std::to_string(day) + " is not 1 to " + std::to_string(days) +
               " of month " + std::to_string(month);
    return {};
}

std::string time_fault(std::string_view time) {
    const std::vector<std::string_view> parts = split_parts(time, ":");
    const std::string bad = std::string(time) + " is not hh:mm:ss";
    if (parts.size() < 2 || parts.size() > 3) return bad;
    constexpr std::int64_t LARGEST[3] = {23, 59, 59};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Parts of three or more digits fail whatever their value, so 012:00 is refused; 6:00
        // passes.
        const std::int64_t value = parts[i].size() > 2 ? -1 : digits_value(parts[i]);
        if (value < 0 || value > LARGEST[i]) return bad;
    }
    return {};
}

} // namespace

std::string calendar_fault(std::string_view text) {
    // Trailing blanks go first, so that a blank found further down has a word after it. For blank
    // text find_first_not_of gives npos, which the min cuts to the size.
    std::string_view rest = without_trailing_blanks(text);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty()) return "no date";
    const std::size_t blank = rest.find(' ');
    const std::string_view date = rest.substr(0, blank);
    if (std::string fault = date_fault(date); !fault.empty()) return fault;
    if (blank == std::string_view::npos) return {};
    rest.remove_prefix(blank);
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.find(' ') != std::string_view::npos) return "more than a date and a time of day";
    return time_fault(rest);
}

std::string step_label(int time_step, int period) {
    std::string label = "T";
    append_integer_field(label, time_step, 7, 7);
    label += "S";
    append_integer_field(label, period, 7, 7);
    return label;
}

StepClock make_clock(const ModelGrid& grid, double reference) {
    StepClock clock;
    clock.reference = reference;
    for (int p = 0; p < grid.PERIOD_COUNT; ++p) {
        const std::size_t i = static_cast<std::size_t>(p);
        clock.PERLEN.push_back(static_cast<double>(grid.PERLEN[i]));
        clock.STEP_COUNT.push_back(grid.STEP_COUNT[i]);
        clock.TSMULT.push_back(static_cast<double>(grid.TSMULT[i]));
    }
    // Comes after the loop because it works out the length of step 1 from the first period's
    // values.
    restart(clock);
    return clock;
}

StepClock build_clock(Console& console, const ModelGrid& grid) {
    std::string answer = ask(console,
                             blank_padded("Enter reference time for simulation start as "
                                          "mm/dd/yyyy hh:mm:ss",
                                          REFERENCE_ANSWER_LENGTH),
                             REFERENCE_ANSWER_LENGTH);
    left_adjust(answer);
    std::string_view reference = without_trailing_blanks(answer);
    // `reference` may be a view of `answer`, which must stay unchanged until the clock is made.
    if (reference.size() < 2) reference = DEFAULT_REFERENCE_TIME;
    // Every observation is dated from this answer: one that is not a date would leave them all
    // outside the simulation.
    if (const std::string fault = calendar_fault(reference); !fault.empty())
        refuse_input(std::string(CONSOLE_PLACE.file) + ": the reference time \"" +
                     std::string(reference) + "\" is not a calendar date mm/dd/yyyy hh:mm:ss (" +
                     fault + ")");
    return make_clock(grid, date_to_days(reference));
}

std::optional<double> step_end_time(StepClock& clock, int time_step, int period) {
    // Refused before the walk, which stops only on an exact match and would run past the last
    // period for a step that does not exist.
    if (period < 1 || period > static_cast<int>(clock.PERLEN.size())) return std::nullopt;
    if (time_step < 1 || time_step > clock.STEP_COUNT[static_cast<std::size_t>(period - 1)])
        return std::nullopt;
    // Earlier ends are not kept, so going back means starting again; the step found last is
    // answered without walking.
    if (period < clock.period || (period == clock.period && time_step < clock.step)) restart(clock);
    while (clock.period != period || clock.step != time_step) {
        // Entering a period adds no time, as it starts where the last step ended. With periods of
        // 1 day in 1 step and 4 days in 4, step 2 of period 2 ends at the reference + 1 + 1 + 1.
        if (clock.step == clock.STEP_COUNT[static_cast<std::size_t>(clock.period - 1)]) {
            ++clock.period;
            clock.step = 0;
            clock.step_length = first_step_length(clock, clock.period);
        } else {
            // step_length belongs to the step about to be taken, so it is added first and
            // multiplied afterwards.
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
            // colon - 2 is unsigned and would wrap for a smaller colon. For "9:30:00 2" the colon
            // moves from 1 to 2, the time becomes 09:30:00 and `rest` goes on at "2".
            rest.insert(0, 2 - colon, '0');
            colon = 2;
        }
        time = blank_padded(std::string_view(rest).substr(colon - 2, 8), 8);
        // A line that ends inside the time is shorter than colon + 6; the min keeps substr from
        // throwing.
        rest = left_adjusted(std::string_view(rest).substr(std::min(colon + 6, rest.size())));
    }
    obs.OBSERVATION_DATE_TEXT = blank_padded(date + " " + time, DATE_TEXT_LENGTH);
    float value = 1.0f;
    // The value must come first in what is left: "in cfs 4" gives 1. It is read in single
    // precision and then widened.
    obs.MEASURED_VALUE = leading_number(rest, value) ? static_cast<double>(value) : 1.0;
    obs.OBSERVATION_TIME = date_to_days(obs.OBSERVATION_DATE_TEXT);
    obs.SIMULATED_VALUE = noflow_head;
    return obs;
}

std::string read_observation_series(Console& console, FlowFiles& files, double noflow_head,
                                    ObservationSeries& series) {
    UnitTable units;
    std::string name;
    UnitFile& file =
        ask_until_open(console, "Enter name of Observation time series file:", DEFAULT_SERIES_FILE,
                       units, SERIES_UNIT, name);
    write_listing(files, "\n\n" + file_heading(" The Observation time series file is:", name) +
                             " ___________________Observation Time Series ____________\n\n");
    series.clear();
    LineReader reader(shown_on(console), file, budobs_reader_options());
    std::string line;
    // The observations whose date is not a calendar date: the first one and their count.
    std::string first_fault;
    long faults = 0;
    while (read_input_line(reader, line) == LineStatus::Ok) {
        // Checked before adding, so MAX_OBSERVATIONS lines are accepted and one more is refused.
        if (series.size() == MAX_OBSERVATIONS)
            refuse_input(name + ": more than " + std::to_string(MAX_OBSERVATIONS) +
                         " observations");
        series.push_back(parse_observation_line(line, noflow_head));
        Observation& obs = series.back();
        obs.sequence = series.size();
        const UnitFile& from = current_input(reader);
        obs.line = from.lines_read;
        // After the first fault, bad dates are only counted and no further message is built.
        if (faults > 0) {
            faults += calendar_fault(obs.OBSERVATION_DATE_TEXT).empty() ? 0 : 1;
            continue;
        }
        const std::string fault = calendar_fault(obs.OBSERVATION_DATE_TEXT);
        if (fault.empty()) continue;
        faults = 1;
        char day[32];
        const auto written = std::to_chars(day, day + sizeof day, obs.OBSERVATION_TIME);
        first_fault = from.name + ", line " + std::to_string(from.lines_read) + ": the date \"" +
                      std::string(without_trailing_blanks(obs.OBSERVATION_DATE_TEXT)) + "\" of " +
                      std::string(without_trailing_blanks(obs.OBSERVATION_NAME)) +
                      " is not a calendar date (" + fault + "); it is read as day number " +
                      std::string(day, written.ptr);
    }
    close_unit(units, SERIES_UNIT);
    if (faults > 0)
        warn(console,
             first_fault + (faults > 1 ? " (" + std::to_string(faults) + " such lines)" : ""));
    // Stable, so that equal times keep the file's order, as do several bad dates that are all read
    // as day 0.
    std::stable_sort(series.begin(), series.end(), [](const Observation& a, const Observation& b) {
        return a.OBSERVATION_TIME < b.OBSERVATION_TIME;
    });
    write_listing(files, series_table(series));
    return name;
}

std::string series_table(const ObservationSeries& series) {
    static const Layout LINE = compile_layout("(I8,1X,A20,1X,A20,2G16.8)");
    std::string table;
    for (const Observation& obs : series) {
        // The values follow the order of the layout; the name's 32 characters are cut to the 20 of
        // its column.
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

} // namespace gw
