#pragma once
// Running the input-line reader over a file in a test: the lines read with their status and
// what the reader wrote to the console.
//
//   LinesRead s;
//   auto& reads = s.run(dir.write("a.txt", "1\n"), options);   // reads.back().status ==
//   LineStatus::InputEnded const gw::testing::Stop stop = expect_reader_stop(file, options);

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/console.hpp"
#include "formats/line_reader.hpp"
#include "testsupport/stop_outcome.hpp"
#include "textio/unit_table.hpp"

namespace gw::testing {

struct LineRead {
    LineStatus status;
    std::string line;
};

// run() opens `file`, reads with `options` until LineStatus::InputEnded (at most 50 lines) and
// returns the lines read; `out` holds what the reader wrote to the console.
struct LinesRead {
    std::istringstream in;
    std::ostringstream out;
    Console console{in, out};
    UnitTable units;
    std::vector<LineRead> reads;

    std::vector<LineRead>& run(const std::string& file, const LineReaderOptions& options) {
        UnitFile& primary = open_unit_or_raise(units, 10, file, FileMode::ReadText);
        LineReader reader(shown_on(console), primary, options);
        for (int i = 0; i < 50; ++i) {
            std::string line;
            const LineStatus status = read_input_line(reader, line);
            reads.push_back({status, line});
            if (status == LineStatus::InputEnded) break;
        }
        return reads;
    }
};

// The text without its trailing blanks.
inline std::string trimmed(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// The stop a read of `file` with `options` ends with (a test failure when it ends without
// one); `console_out`, when given, receives what the reader wrote to the console.
inline Stop expect_reader_stop(const std::string& file, const LineReaderOptions& options,
                               std::string* console_out = nullptr) {
    LinesRead s;
    try {
        rethrow_as_stop([&] { s.run(file, options); });
    } catch (const Stop& stop) {
        if (console_out != nullptr) *console_out = s.out.str();
        return stop;
    }
    ADD_FAILURE() << "expected a stop";
    return {};
}

} // namespace gw::testing
