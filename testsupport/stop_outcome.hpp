#pragma once
// How a piece of a program ends, for tests: the exit status that the program's run would give
// and the texts it would write.
//
//   const gw::testing::Stop stop = gw::testing::stop_of([&] { read_grid(...); });
//   EXPECT_EQ(stop.status, gw::EXIT_INPUT_STOP);

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "cli/program_stop.hpp"

namespace gw::testing {

struct Stop {
    int status = -1; // -1: the body returned
    std::string console_text;
    std::string error_text;
};

// Runs `body` and turns the failure that it throws into a Stop, as run_program would;
// Stop::status is -1 when the body returns (a normal end).
Stop outcome_of(const std::function<void()>& body);

// The same for a body that must stop: a test failure when it returns.
inline Stop stop_of(const std::function<void()>& body) {
    Stop stop = outcome_of(body);
    if (stop.status < 0) ADD_FAILURE() << "the run did not stop";
    return stop;
}

// Runs `body`, rethrowing what it throws as a Stop.
void rethrow_as_stop(const std::function<void()>& body);

} // namespace gw::testing
