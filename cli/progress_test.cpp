/*
 * Checks the wording of the progress line by itself, then the exact bytes that a report and its
 * clearing write, using a temporary file as the terminal.
 */
#include "cli/progress.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace gw {
namespace {

// Rewinding is needed to read back from the start what was just written through the same stream.
std::string contents(std::FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text.push_back(static_cast<char>(c));
    return text;
}

TEST(Progress, LinesShowTheShareDone) {
    Progress records{nullptr, "headsplit", ProgressUnit::Records, 40};
    EXPECT_EQ(progress_line(records, 12), "headsplit: 12 records of 40 (30%)");
    EXPECT_EQ(progress_line(records, 1), "headsplit: 1 record of 40 (2%)");
    Progress bytes{nullptr, "budobs", ProgressUnit::Bytes, 4'500'000'000};
    // 1.2 of 4.5 billion is 26.67%, shown as 26 because the share is cut, not rounded.
    EXPECT_EQ(progress_line(bytes, 1'200'000'000), "budobs: 1.20 GB of 4.50 GB (26%)");
    Progress unknown{nullptr, "conarc", ProgressUnit::Records, 0};
    EXPECT_EQ(progress_line(unknown, 7), "conarc: 7 records");
}

TEST(Progress, RewritesOneLineAndClearsIt) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    Progress progress{f, "confill", ProgressUnit::Records, 200};
    report_progress(progress, 150);
    report_progress(progress, 151); // too soon: not shown
    finish_progress(progress);
    const std::string shown = "confill: 150 records of 200 (75%)";
    // The bytes are the line, then 33 blanks over its 33 characters, each after a carriage return;
    // the last return leaves the cursor at the line's start.
    EXPECT_EQ(contents(f), "\r" + shown + "\r" + std::string(shown.size(), ' ') + "\r");
    std::fclose(f);
}

TEST(Progress, WithoutATerminalNothingIsWritten) {
    Progress progress; // out is null, as when standard error is a file or a pipe
    report_progress(progress, 5);
    finish_progress(progress);
    EXPECT_EQ(progress.done, 5);
}

} // namespace
} // namespace gw
