#include "budobs/budobs_run.hpp"

#include <algorithm>
#include <utility>

#include "budobs/budobs_questions.hpp"
#include "budobs/budobs_settings.hpp"
#include "budobs/interpolation.hpp"
#include "common/free_form.hpp"
#include "common/layout.hpp"
#include "common/replace_file.hpp"
#include "common/text_helpers.hpp"
#include "flowinput/flow_settings.hpp"
#include "flowinput/name_file.hpp"

namespace gw::budobs {

namespace {

[[noreturn]] void stop_invalid_budget(flow::FlowFiles& files) {
    flow::stop_after_console(
        files, free_form_line({text_value("Stopping because budget file is invalid")}));
}

} // namespace

std::vector<std::string_view> package_labels_used(const ObservationDefinitions& definitions,
                                                  const ZoneArray& zones) {
    std::vector<std::string_view> labels;
    const int z = zones.BUDGET_ZONE_COUNT;
    for (const FlowTerm& term : definitions.terms) {
        if (term.first <= z) continue;
        const std::string_view label =
            zones.packages[static_cast<std::size_t>(term.first - z - 1)].label;
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
    return labels;
}

void link_definitions(BudobsState& state) {
    std::string warnings;
    for (Observation& obs : state.series) {
        obs.definition = find_definition(state.definitions, obs.OBSERVATION_NAME);
        if (obs.definition < 0)
            warnings += " Observation " +
                        std::string(without_trailing_blanks(obs.OBSERVATION_NAME)) +
                        " has no definition: its simulated value stays the no-flow head\n";
    }
    if (!warnings.empty()) flow::write_listing(state.model.files, warnings + "\n");
}

void extract_observations(BudobsState& state) {
    const ProgressClearing clearing{state.progress};
    BudgetRecord record;
    std::int32_t kept_step = 0;
    std::int32_t kept_period = 0;
    double t1 = state.clock.reference;
    while (true) {
        const bool more = read_budget_header(state.budget, record);
        if (record.TS != kept_step || record.SP != kept_period) {
            if (kept_step != 0 && kept_period != 0) {
                close_time_step(state.flows);
                const std::optional<double> t2 = step_end_time(state.clock, kept_step, kept_period);
                if (t2) {
                    interpolate_observations(state.series, state.definitions, state.zones,
                                             state.flows, state.clock.reference, t1, *t2);
                    t1 = *t2;
                } else {
                    flow::write_listing(state.model.files,
                                        " Time step " + step_label(kept_step, kept_period) +
                                            " of the budget file is not a step of the model's"
                                            " stress periods: its observations are passed over\n");
                }
            }
            start_time_step(state.flows);
            report_progress(state.progress, budget_bytes_read(state.budget));
            kept_step = record.TS;
            kept_period = record.SP;
        }
        if (!more) break;
        accumulate_record(state.flows, state.budget, record);
    }
}

std::string simulated_observation_lines(ObservationSeries& series) {
    static const Layout LINE = compile_layout("(A32,1X,A20,G20.12)");
    std::sort(series.begin(), series.end(),
              [](const Observation& a, const Observation& b) { return a.sequence < b.sequence; });
    std::string text;
    for (const Observation& obs : series)
        format_values(LINE,
                      std::initializer_list<FieldValue>{text_value(obs.OBSERVATION_NAME),
                                                        text_value(obs.OBSERVATION_DATE_TEXT),
                                                        double_value(obs.SIMULATED_VALUE)},
                      text);
    return text;
}

void run_budobs(Console& console, std::optional<std::string_view> name_file_argument) {
    BudobsState state;
    flow::FlowModel& model = state.model;
    flow::FlowFiles& files = model.files;

    console.out << flow::model_banner(flow::FLOW_MODEL_SUFFIX, flow::FLOW_VERSION_TEXT);
    state.name_file_path = flow::locate_name_file(console, name_file_argument);
    UnitFile& name_file = flow::open_name_file(files, state.name_file_path);
    console.out << flow::using_name_file_line(state.name_file_path);
    flow::setup_model_grid(model, name_file, flow::FILE_TYPE_NAMES, flow::FLOW_VERSION_TEXT,
                           flow::FLOW_MODEL_SUFFIX);
    const flow::ModelGrid& grid = model.grid;

    state.clock = build_clock(console, grid);

    int budget_unit = 0;
    {
        UnitTable again;
        UnitFile& names = open_unit_or_raise(again, flow::NAME_FILE_UNIT, state.name_file_path,
                                             FileMode::ReadText);
        budget_unit = find_budget_unit(names);
    }
    read_package_list(state.name_file_path, model.grid, state.zones);
    read_zone_modifications(console, files, grid, state.zones);
    number_zones(console, files, grid, state.zones);
    list_zones(console, files, state.zones);
    // The engine takes the zone array over; nothing reads it in state.zones from here on.
    start_zone_flows(state.flows, grid.COLUMN_COUNT, grid.ROW_COUNT, grid.LAYER_COUNT,
                     std::move(state.zones.IZONE), state.zones.BUDGET_ZONE_COUNT);

    read_observation_definitions(console, files, state.zones, state.definitions);
    sum_terms_of(state.flows, package_labels_used(state.definitions, state.zones));
    read_observation_series(console, files, static_cast<double>(grid.NOFLOW_HEAD), state.series);
    link_definitions(state);

    state.output_name = file_answer(
        console, "Name of simulated budget observations output file:", DEFAULT_OUTPUT_FILE);
    const IoPlace output_place{OUTPUT_UNIT, state.output_name};
    check_output_writable(state.output_name, output_place);

    if (!attach_budget_file(state.budget, files, budget_unit)) stop_invalid_budget(files);
    if (detect_budget_precision(state.budget) == BudgetPrecision::Invalid)
        stop_invalid_budget(files);
    flow::write_listing(files, budget_precision_line(state.budget.precision));
    say_empty(console);
    const BudgetDimensions dims = read_budget_dimensions(state.budget);
    const std::string dimension_lines = budget_dimension_lines(dims);
    console.out << dimension_lines;
    flow::write_listing(files, dimension_lines);
    check_budget_dimensions(state.budget, dims, grid);

    state.progress =
        terminal_progress("budobs", ProgressUnit::Bytes, budget_file_size(state.budget));
    extract_observations(state);

    replace_file_contents(state.output_name, simulated_observation_lines(state.series),
                          output_place);
    if (files.LIST_UNIT > 0) close_unit(files.units, files.LIST_UNIT);
}

} // namespace gw::budobs
