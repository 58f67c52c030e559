#pragma once
// A one-line progress report for long runs: "NAME: DONE of TOTAL UNIT (P%)", refreshed in
// place on a terminal. A program shows it only when its standard error is a terminal, so
// batch files and redirected runs see no trace of it. The computing code calls
// `report_progress` as it goes; the report is written at most every tenth of a second.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace gw {

enum class ProgressUnit { Records, Bytes };

struct Progress {
    std::FILE* out = nullptr; // nullptr: no report
    std::string name;
    ProgressUnit unit = ProgressUnit::Records;
    std::int64_t total = 0; // 0 or less: not known
    std::int64_t done = 0;
    std::chrono::steady_clock::time_point last_shown{};
    std::size_t shown_width = 0; // characters of the line on the terminal
};

// A report on standard error when it is a terminal, none otherwise.
Progress terminal_progress(std::string_view name, ProgressUnit unit, std::int64_t total);

// The line as it shows `done` of the total, without the carriage return.
std::string progress_line(const Progress& progress, std::int64_t done);

// Notes that `done` units are done; rewrites the line when a tenth of a second has passed.
void report_progress(Progress& progress, std::int64_t done);

// Clears the line, leaving the terminal as it was before the first report.
void finish_progress(Progress& progress);

// Clears the line when the work ends in any way, a stop included.
struct ProgressClearing {
    Progress& progress;
    ~ProgressClearing() { finish_progress(progress); }
};

} // namespace gw
