#pragma once
// The file set of the cell-list, saver and parameter tests: files written in a work folder
// and opened on their units, with the listing on unit 6.

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "flowinput/flow_files.hpp"
#include "testsupport/flow_files_fixture.hpp"

namespace gw::testing {

struct PackageFiles {
    WorkFolder work;
    FlowFiles files;
    // Each file is written and opened for reading on its unit.
    PackageFiles(std::initializer_list<std::pair<int, std::string_view>> units) {
        open_unit_or_raise(files.units, 6, "listing", FileMode::WriteText);
        files.LIST_UNIT = 6;
        for (const auto& [unit, text] : units) {
            const std::string name = "unit" + std::to_string(unit);
            work.write(name, text);
            open_unit_or_raise(files.units, unit, name, FileMode::ReadText);
        }
    }
    // The listing so far, the file closed.
    std::string listing() {
        if (find_unit(files.units, 6) != nullptr) close_unit(files.units, 6);
        return work.read("listing");
    }
    // The rest of the line at which `unit` stands.
    std::string next_line(int unit) {
        std::string line;
        read_text_line(*find_unit(files.units, unit), line);
        return line;
    }
};

} // namespace gw::testing
