#include "system/platform.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace gw {
namespace {

// NUL, where a batch file sends what it does not want, is a character device as a console is,
// but no terminal: a program whose output goes there shows no progress line.
TEST(Platform, TheNulDeviceIsNoTerminal) {
    std::FILE* nul = std::fopen("NUL", "w");
    ASSERT_NE(nul, nullptr);
    EXPECT_FALSE(is_terminal(nul));
    std::fclose(nul);
}

} // namespace
} // namespace gw
