#pragma once
// What the fuzz targets of the flow-model input layer's package readers share: the files a
// reader runs with, the listing on unit 6 (written to /dev/null) and the fuzz input, the file
// "package" of the fuzz folder, on unit 11.

#include "flowinput/flow_files.hpp"
#include "textio/unit_table.hpp"

namespace gw::fuzz {

inline constexpr int PACKAGE_UNIT = 11;

inline void open_package_files(gw::FlowFiles& files) {
    gw::open_unit_or_raise(files.units, 6, "/dev/null", gw::FileMode::WriteText);
    files.LIST_UNIT = 6;
    gw::open_unit_or_raise(files.units, PACKAGE_UNIT, "package", gw::FileMode::ReadText);
}

} // namespace gw::fuzz
