// How a program's stops become its exit status.

#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <unistd.h>
#endif

#include "cli/program_stop.hpp"
#include "textio/unit_table.hpp"

namespace {

TEST(RunProgram, StopsBecomeExitStatuses) {
    EXPECT_EQ(gw::run_program("t", [] {}), gw::EXIT_NORMAL);
    EXPECT_EQ(gw::run_program("t", [] { return gw::ClosingMessage{}; }), gw::EXIT_NORMAL);
    EXPECT_EQ(gw::run_program("t", [] { gw::refuse_input("too many lines"); }),
              gw::EXIT_INPUT_STOP);
    EXPECT_EQ(gw::run_program("t",
                              [] {
                                  gw::raise_io_error(gw::IoErrorKind::Read, {10, "f.txt"});
                              }),
              gw::EXIT_RUNTIME_ERROR);
}

// Every stop on bad input leaves one line on standard error: its own, or else the dialogue's
// last message.
TEST(RunProgram, AStopOnBadInputAlwaysSaysWhyOnStandardError) {
    struct Case {
        void (*stop)();
        const char* err;
    } cases[] = {
        {[] {
             gw::refuse_with_message("     Error in vertical discretization. ", "g.txt: a fault");
         },
         "t: g.txt: a fault\n"},
        {[] { gw::refuse_with_message(" first line\n  There is nothing to contour. "); },
         "t: stopped on bad input: There is nothing to contour.\n"},
        {[] { gw::refuse_with_message(" "); }, "t: stopped on bad input\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        gw::run_program("t", c.stop);
        (void)::testing::internal::GetCapturedStdout();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    }
}

// The closing message a run returns comes after everything the run wrote, and a normal end
// writes nothing on standard error.
TEST(RunProgram, TheClosingMessageEndsStandardOutput) {
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int status = gw::run_program("t", [] {
        std::cout << " dialogue\n";
        return gw::closing_line(" Normal end");
    });
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " dialogue\n Normal end\n");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(status, gw::EXIT_NORMAL);
}

// Writing into a pipe that nobody reads any more is the run-time write error, not a process
// killed by a signal.
TEST(RunProgram, APipeWithoutReaderIsAWriteError) {
    int ends[2];
#ifdef _WIN32
    ASSERT_EQ(_pipe(ends, 4096, _O_BINARY), 0);
    _close(ends[0]);
#else
    ASSERT_EQ(pipe(ends), 0);
    close(ends[0]);
#endif
    std::FILE* handle = fdopen(ends[1], "wb");
    ASSERT_NE(handle, nullptr);
    gw::UnitFile file;
    file.unit = 20;
    file.name = "pipe";
    file.mode = gw::FileMode::WriteBinary;
    file.handle.reset(handle);
    const int status = gw::run_program("t", [&file] {
        gw::write_bytes(file, "x", 1);
        if (std::fflush(file.handle.get()) != 0)
            gw::raise_io_error(gw::IoErrorKind::Write, gw::place_of(file));
    });
    EXPECT_EQ(status, gw::EXIT_RUNTIME_ERROR);
}

} // namespace
