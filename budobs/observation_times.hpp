#pragma once
// The calendar times of budobs: the clock that gives the day number of the end of every time
// step of the model, and the measured observation series with the dates of its observations.
//
//   StepClock clock = build_clock(console, model.grid);        // asks for the reference time
//   std::optional<double> t2 = step_end_time(clock, TS, SP);   // the end of step TS of SP
//   ObservationSeries series;
//   read_observation_series(console, model.files, model.grid.NOFLOW_HEAD, series);
//
// Model time lengths are added to day numbers as they are: the model's time unit is taken to
// be days.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/console.hpp"
#include "flowinput/model_grid.hpp"

namespace gw {

// "T" and the time step (I7.7), "S" and the stress period (I7.7): T0000003S0000012.
std::string step_label(int time_step, int period);

// The end times of the time steps, counted from the reference time through the periods of the
// model: within a period the first step has the length PERLEN (1 - TSMULT) / (1 - TSMULT^n)
// (PERLEN / n when TSMULT is 1), and each further step TSMULT times the one before, each end
// the previous end plus the length (in double precision). The ends are found by walking the
// steps from the start, and the walk goes on from the step found last, so a pass over the
// steps in their order walks them once.
struct StepClock {
    double reference = 0.0;      // day number of the start of the simulation
    std::vector<double> PERLEN;  // per period
    std::vector<int> STEP_COUNT; // per period
    std::vector<double> TSMULT;  // per period
    // Where the walk stands: step `step` (0: before the first) of period `period` (from 1).
    int period = 1;
    int step = 0;
    double end_time = 0.0;
    double step_length = 0.0;
};

// Why `text` is not a calendar date "mm/dd/yyyy" with an optional time of day "hh:mm:ss" (or
// "hh:mm"), as the day numbers read it; empty when it is one. Months are 1 to 12, days 1 to
// the month's length (February has 29 days in every fourth year), hours 0 to 23, minutes
// and seconds 0 to 59.
std::string calendar_fault(std::string_view text);

// A clock on the model's periods from the day number `reference`.
StepClock make_clock(const ModelGrid& grid, double reference);

// Asks for the reference time ("mm/dd/yyyy hh:mm:ss"; an answer of fewer than 2 characters:
// 01/01/1968 00:01:00) and makes the clock. An answer that is not a calendar date is refused
// (exit status 1).
StepClock build_clock(Console& console, const ModelGrid& grid);

// The end of time step `time_step` of period `period`; none for a step the model does not
// have.
std::optional<double> step_end_time(StepClock& clock, int time_step, int period);

struct Observation {
    std::size_t sequence = 0;          // its line among the observations of the file, from 1
    long line = 0;                     // its line in the file (counting every line)
    std::string OBSERVATION_NAME;      // 32 characters
    std::string OBSERVATION_DATE_TEXT; // 20 characters: the date, a blank, hh:mm:ss
    double OBSERVATION_TIME = 0.0;     // day number
    double MEASURED_VALUE = 1.0;
    double SIMULATED_VALUE = 0.0;
    std::ptrdiff_t definition = -1; // its definition (from 0), -1 when none has its name
};

// The observations, sorted by their time (the file's order among equal times).
using ObservationSeries = std::vector<Observation>;

// One observation line of the series file: name, date, optional time of day, optional value.
Observation parse_observation_line(std::string_view line, double noflow_head);

// Asks for the series file until one opens, reads its observations (at most
// MAX_OBSERVATIONS), sorts them by time and writes their table on the listing file. A date
// that is not a calendar date is read as the day numbers read it, with a warning naming the
// first such line. Returns the name of the file.
std::string read_observation_series(Console& console, FlowFiles& files, double noflow_head,
                                    ObservationSeries& series);

// The listing table of the sorted observations, with the underline and an empty line.
std::string series_table(const ObservationSeries& series);

} // namespace gw
