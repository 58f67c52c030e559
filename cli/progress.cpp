/*
 * Keeps one progress line up to date on a terminal. terminal_progress decides once whether there
 * is an output; report_progress then redraws the line in place, and finish_progress blanks it. The
 * three share `shown_width`, where 0 means that no line is on the screen.
 */
#include "cli/progress.hpp"

#include <algorithm>

#include "system/platform.hpp"

namespace gw {

namespace {

// Sizes are decimal: 1,200,000,000 bytes are 1200 MB, which reaches the limit of 1000 and shows as
// "1.20 GB".
std::string amount(ProgressUnit unit, std::int64_t value) {
    if (unit == ProgressUnit::Records) return std::to_string(value);
    char text[32];
    const double mb = static_cast<double>(value) / 1e6;
    if (mb >= 1000)
        std::snprintf(text, sizeof text, "%.2f GB", mb / 1000);
    else
        std::snprintf(text, sizeof text, "%.1f MB", mb);
    return text;
}

} // namespace

Progress terminal_progress(std::string_view name, ProgressUnit unit, std::int64_t total) {
    Progress progress;
    progress.out = is_terminal(stderr) ? stderr : nullptr;
    progress.name = std::string(name);
    progress.unit = unit;
    progress.total = total;
    return progress;
}

std::string progress_line(const Progress& progress, std::int64_t done) {
    std::string line = progress.name + ": " + amount(progress.unit, done);
    if (progress.unit == ProgressUnit::Records) line += done == 1 ? " record" : " records";
    if (progress.total > 0) {
        // The share is rounded down, so 1 of 40 shows 2%. A count beyond the total stays at 100.
        const std::int64_t percent = done >= progress.total ? 100 : done * 100 / progress.total;
        line +=
            " of " + amount(progress.unit, progress.total) + " (" + std::to_string(percent) + "%)";
    }
    return line;
}

void report_progress(Progress& progress, std::int64_t done) {
    // The count is kept even when nothing is shown.
    progress.done = done;
    if (progress.out == nullptr) return;
    const auto now = std::chrono::steady_clock::now();
    // The first report is exempt from the waiting time, as no line is shown yet.
    if (progress.shown_width > 0 && now - progress.last_shown < std::chrono::milliseconds(100))
        return;
    progress.last_shown = now;
    std::string line = progress_line(progress, done);
    const std::size_t width = line.size();
    // A carriage return erases nothing, so blanks must cover the tail of a longer earlier line.
    if (width < progress.shown_width) line.append(progress.shown_width - width, ' ');
    std::fprintf(progress.out, "\r%s", line.c_str());
    std::fflush(progress.out);
    progress.shown_width = std::max(width, std::size_t{1});
}

void finish_progress(Progress& progress) {
    if (progress.out == nullptr || progress.shown_width == 0) return;
    std::fprintf(progress.out, "\r%s\r", std::string(progress.shown_width, ' ').c_str());
    std::fflush(progress.out);
    // A second call then does nothing, so ProgressClearing may follow an explicit finish.
    progress.shown_width = 0;
}

} // namespace gw
