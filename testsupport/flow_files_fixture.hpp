#pragma once
// What the tests of the flow-model input layer share: a temporary folder made the working
// directory (the name file names its files relative to it), the expected texts kept beside
// the tests, and a run of a reader that ends in a program stop.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "testsupport/stop_outcome.hpp"

#include "cli/program_stop.hpp"
#include "testsupport/program_runner.hpp"

namespace gw::testing {

// A fresh folder that is the working directory for the scope.
struct WorkFolder {
    gw::testing::TempDir dir;
    std::filesystem::path previous = std::filesystem::current_path();
    WorkFolder() { std::filesystem::current_path(dir.path); }
    ~WorkFolder() { std::filesystem::current_path(previous); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;
    void write(std::string_view name, std::string_view bytes) const { dir.write(name, bytes); }
    std::string read(std::string_view name) const { return gw::testing::read_file(dir / name); }
};

// The text of flowinput/testdata/NAME.
inline std::string expected_text(std::string_view name) {
    const std::filesystem::path here =
        std::filesystem::path(__FILE__).parent_path().parent_path() / "flowinput";
    return gw::testing::read_file(here / "testdata" / name);
}

} // namespace gw::testing
