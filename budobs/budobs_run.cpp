/*
 * Runs budobs from the name file to the file of simulated observations. run_budobs fills one
 * BudobsState step by step: grid, clock, zones, definitions and series, then the budget reader.
 * extract_observations goes through the budget file once, summing the flows of each time step and
 * interpolating the observations between step ends. Definitions must be linked to the series
 * before that pass, and the output is written after it, in the order of the series file.
 */
#include "budobs/budobs_run.hpp"

#include <algorithm>
#include <utility>

#include "budobs/budobs_limits_and_units.hpp"
#include "budobs/budobs_questions.hpp"
#include "budobs/interpolation.hpp"
#include "flowinput/flow_limits_and_units.hpp"
#include "flowinput/name_file.hpp"
#include "system/platform.hpp"
#include "system/replace_file.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

[[noreturn]] void stop_invalid_budget(FlowFiles& files, std::string why) {
    refuse_with_text(files, free_form_line({text_value("Stopping because budget file is invalid")}),
                     std::move(why));
}

// Why the budget file of `unit` cannot be read: the name file names none, or the file it
// names is not there.
std::string missing_budget_reason(const FlowFiles& files, std::string_view name_file, int unit) {
    // These cases mirror the ways attach_budget_file returns false, so a new reason there needs
    // its own text here.
    if (unit <= 0)
        return "name file " + std::string(name_file) +
               ": no line names a budget file (a line holding CBC or CELL-BY-CELL)";
    const auto absent = files.absent.find(unit);
    if (absent != files.absent.end())
        return absent->second.name + ": the budget file cannot be opened (" +
               absent->second.reason + ")";
    // The unit may come from any line with the right words. A comment such as "# the CBC file is
    // on unit 7" yields 7 even if nothing is opened on unit 7.
    return "name file " + std::string(name_file) + ": the budget file's line names unit " +
           std::to_string(unit) + ", on which the name file opens no file";
}

// Whether the step's tables hold a term that term_flow finds for the package label.
bool has_term(const ZoneFlowTables& tables, std::string_view package_label) {
    // The match is by prefix, so the padding of the label has to go first. An empty name is
    // refused because it would be a prefix of every term.
    const std::string_view name = without_trailing_blanks(package_label);
    if (name.empty()) return false;
    for (const TermLabel& term : tables.term_labels)
        if (std::string_view(term.data(), term.size()).starts_with(name)) return true;
    return false;
}

} // namespace

// Gives each label once, in the order of first use. The result holds views, not copies, so the
// label text in zones must outlive it and stay unchanged.
std::vector<std::string_view> package_labels_used(const ObservationDefinitions& definitions,
                                                  const ZoneArray& zones) {
    std::vector<std::string_view> labels;
    const int z = zones.BUDGET_ZONE_COUNT;
    for (const FlowTerm& term : definitions.terms) {
        // Numbers up to BUDGET_ZONE_COUNT are budget zones and the packages are numbered after
        // them. With 5 budget zones, first = 7 is the package at index 7 - 5 - 1 = 1.
        if (term.first <= z) continue;
        const std::string_view label =
            zones.packages[static_cast<std::size_t>(term.first - z - 1)].label;
        if (std::find(labels.begin(), labels.end(), label) == labels.end()) labels.push_back(label);
    }
    return labels;
}

// Stores in each observation the index of its definition, negative when there is none. The listing
// names every observation without one, while the console gets a single warning with the first and
// the count.
void link_definitions(Console& console, BudobsState& state) {
    std::string warnings;
    const Observation* first = nullptr; // the first in the file without a definition
    std::size_t count = 0;
    for (Observation& obs : state.series) {
        obs.definition = find_definition(state.definitions, obs.OBSERVATION_NAME);
        if (obs.definition >= 0) continue;
        warnings += " Observation " + std::string(without_trailing_blanks(obs.OBSERVATION_NAME)) +
                    " has no definition: its simulated value stays the no-flow head\n";
        ++count;
        // The lowest sequence decides, not the position in the vector, so the warning points to
        // the earliest in the file whatever order the series is held in.
        if (first == nullptr || obs.sequence < first->sequence) first = &obs;
    }
    if (warnings.empty()) return;
    write_listing(state.model.files, warnings + "\n");
    warn(console,
         state.series_name + ", line " + std::to_string(first->line) + ": " +
             std::string(without_trailing_blanks(first->OBSERVATION_NAME)) +
             " names no observation definition; it keeps the no-flow head" +
             (count > 1 ? " (" + std::to_string(count) + " observations without one)" : ""));
}

// Works by change of step: records are accumulated until a header carries another step or period,
// and then the finished step is closed and used. Both numbers are compared because step numbers
// can repeat from one stress period to the next.
void extract_observations(Console& console, BudobsState& state) {
    const ProgressClearing clearing{state.progress};
    BudgetRecord record;
    std::int32_t kept_step = 0;
    std::int32_t kept_period = 0;
    // Start of the interpolation interval: the reference time at first, then the end of the last
    // step that was used.
    double t1 = state.clock.reference;
    // The steps passed over: the first one and their count.
    std::string first_passed;
    std::size_t passed = 0;
    // Of the packages the definitions name, those the budget file holds a term for.
    const std::vector<std::string_view> packages =
        package_labels_used(state.definitions, state.zones);
    std::vector<char> found(packages.size(), 0);
    // Destroyed before the state it reads, also when the run stops.
    ZoneFlowWorkers workers;
    start_workers(workers, state.flows, state.budget, state.threads);
    const auto next_header = [&] {
        try {
            return read_budget_header(state.budget, record);
        } catch (...) {
            finish_records(workers); // an error of a record before this one comes first
            throw;
        }
    };
    while (true) {
        const bool more = next_header();
        // This test stands before the end-of-file test so that the last step is closed too. That
        // needs the read at the end of the file to leave other step numbers in record.
        if (record.TS != kept_step || record.SP != kept_period) {
            // Zeros mean that no step has been read yet, so the first header only starts one.
            if (kept_step != 0 && kept_period != 0) {
                // Records are handed to the workers, so their work must be complete before the
                // step's tables are closed and read.
                finish_records(workers);
                close_time_step(state.flows);
                // Looks at the closed step before start_time_step begins the next one. A term
                // counts as found even when the step itself is then passed over.
                for (std::size_t p = 0; p < packages.size(); ++p)
                    if (found[p] == 0 && has_term(state.flows.current, packages[p])) found[p] = 1;
                const std::optional<double> t2 = step_end_time(state.clock, kept_step, kept_period);
                if (t2) {
                    interpolate_observations(state.series, state.definitions, state.zones,
                                             state.flows, state.clock.reference, t1, *t2);
                    // t1 moves only with a step that has an end time. If steps end at 10 and 30
                    // with an unknown one between them, the later interval runs from 10 to 30.
                    t1 = *t2;
                } else {
                    write_listing(state.model.files,
                                  " Time step " + step_label(kept_step, kept_period) +
                                      " of the budget file is not a step of the model's"
                                      " stress periods: its observations are passed over\n");
                    // The old count is compared, so only the first such step is named; the later
                    // ones just add to the count.
                    if (passed++ == 0)
                        first_passed = "time step " + std::to_string(kept_step) +
                                       " of stress period " + std::to_string(kept_period);
                }
            }
            start_time_step(state.flows);
            report_progress(state.progress, budget_bytes_read(state.budget));
            kept_step = record.TS;
            kept_period = record.SP;
        }
        if (!more) break;
        accumulate_record(state.flows, state.budget, record, workers);
    }
    if (passed > 0)
        warn(console, "budget file " + state.budget.name + ": " + first_passed +
                          " is not a step of the model's stress periods and is passed over" +
                          (passed > 1 ? " (" + std::to_string(passed) + " such steps)" : ""));
    for (std::size_t p = 0; p < packages.size(); ++p) {
        if (found[p] != 0) continue;
        // The labels carry no package type, so the entry is looked up again for the message. With
        // equal labels the last entry gives the type.
        const PackageEntry* package = nullptr;
        for (const PackageEntry& entry : state.zones.packages)
            if (entry.label == packages[p]) package = &entry;
        warn(console, "budget file " + state.budget.name + ": no time step holds the term \"" +
                          std::string(packages[p]) + "\" of the package " +
                          std::string(without_trailing_blanks(package ? package->type : "")) +
                          " that the observation definitions name; its flows count as 0");
    }
}

// Sorts the caller's series in place, back to the order of the series file. Each line takes 32 + 1
// + 20 + 20 = 73 characters.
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

// The calls that ask questions must keep their order: when answers do not come from a terminal,
// each question takes the next one, and a swap would give answers to the wrong questions.
void run_budobs(Console& console, std::optional<std::string_view> name_file_argument,
                unsigned threads) {
    BudobsState state;
    FlowModel& model = state.model;
    FlowFiles& files = model.files;

    console.out << model_banner(FLOW_MODEL_SUFFIX, FLOW_VERSION_TEXT);
    state.name_file_path = locate_name_file(console, name_file_argument);
    UnitFile& name_file = open_name_file(files, state.name_file_path);
    console.out << using_name_file_line(state.name_file_path);
    setup_model_grid(model, name_file, FILE_TYPE_NAMES, FLOW_VERSION_TEXT, FLOW_MODEL_SUFFIX);
    const ModelGrid& grid = model.grid;

    state.clock = build_clock(console, grid);

    int budget_unit = 0;
    {
        // A table of its own keeps this second reading of the name file apart from the units in
        // files.
        UnitTable again;
        UnitFile& names =
            open_unit_or_raise(again, NAME_FILE_UNIT, state.name_file_path, FileMode::ReadText);
        budget_unit = find_budget_unit(names);
    }
    read_package_list(state.name_file_path, model.grid, state.zones);
    read_zone_modifications(console, files, grid, state.zones);
    number_zones(console, files, grid, state.zones);
    list_zones(console, files, state.zones);
    // The engine takes the zone array over; nothing reads it in state.zones from here on.
    state.threads = threads > 0 ? threads : usable_processors();
    start_zone_flows(state.flows, grid.COLUMN_COUNT, grid.ROW_COUNT, grid.LAYER_COUNT,
                     std::move(state.zones.IZONE), state.zones.BUDGET_ZONE_COUNT, state.threads);

    read_observation_definitions(console, files, state.zones, state.definitions);
    // Needs the definitions just read: only the package labels they use are passed on.
    sum_terms_of(state.flows, package_labels_used(state.definitions, state.zones));
    // The no-flow head is the value an observation keeps when nothing is interpolated for it.
    state.series_name = read_observation_series(
        console, files, static_cast<double>(grid.NOFLOW_HEAD), state.series);
    link_definitions(console, state);

    state.output_name = file_answer(
        console, "Name of simulated budget observations output file:", DEFAULT_OUTPUT_FILE);
    const IoPlace output_place{OUTPUT_UNIT, state.output_name};
    // Checked before the budget file is read, so that an unwritable name stops the run before the
    // long pass and not after it.
    check_output_writable(state.output_name, output_place);

    if (!attach_budget_file(state.budget, files, budget_unit))
        stop_invalid_budget(files, missing_budget_reason(files, state.name_file_path, budget_unit));
    // The precision has to be known before the dimensions and records are read, since it decides
    // how the reals are stored.
    if (detect_budget_precision(state.budget) == BudgetPrecision::Invalid)
        stop_invalid_budget(files, "budget file " + state.budget.name +
                                       ": not a cell-by-cell budget file of this grid in single"
                                       " or double precision (its first two terms must be"
                                       " STORAGE then CONSTANT HEAD, or CONSTANT HEAD then"
                                       " FLOW RIGHT FACE)");
    write_listing(files, budget_precision_line(state.budget.precision));
    say_empty(console);
    const BudgetDimensions dims = read_budget_dimensions(state.budget);
    const std::string dimension_lines = budget_dimension_lines(dims);
    console.out << dimension_lines;
    write_listing(files, dimension_lines);
    // The dimensions are already on the console and in the listing when a mismatch stops the run.
    // Cells and zones would not correspond on a different grid.
    check_budget_dimensions(state.budget, dims, grid);

    state.progress =
        terminal_progress("budobs", ProgressUnit::Bytes, budget_file_size(state.budget));
    extract_observations(console, state);

    // The full text is built first, so a stop during the extraction comes before the results are
    // written.
    replace_file_contents(state.output_name, simulated_observation_lines(state.series),
                          output_place);
    // The listing stays open to this point because the extraction may still write to it.
    if (files.LIST_UNIT > 0) close_unit(files.units, files.LIST_UNIT);
}

} // namespace gw
