#pragma once
// The flow-model input file set written from a Grid3D, all named after one root R:
//   R.NAME        the name file: LIST 06, BAS6 05, DIS 10, BCF6 11, OC 12, DATA(BINARY) 18
//   R.LIST.txt    one comment line
//   R.BAS6.txt    every cell active, no-flow head, starting heads 0
//   R.DIS.txt     layers, rows, columns, periods (days, length unit undefined), the widths,
//                 the top of the model and each layer's bottom in (500G14.6), one transient
//                 period of one step per period
//   R.BCF6.txt    the constants of a block-centred flow file
//   R.OC.txt      heads of every period saved on the unit of the DATA(BINARY) entry
// The head file R.BINARY.heads itself is written by the driver. A name-file entry is laid out
// A15,I4.2,2X,A64; a file name longer than 64 characters is written in full, since a cut name
// would name another file. Each file is written through a temporary file renamed into place,
// the name file last.

#include <span>
#include <string>
#include <string_view>

#include "gridbuild/grid3d.hpp"

namespace gw {

struct ModelPeriods {
    int NPER = 0;
    std::span<const float> TIME; // TIME[0] = 0 to TIME[NPER]
};

// The name file's six entries, for a root and the name-file unit.
std::string name_file_text(std::string_view root, int name_unit);

// Writes the file set of the root that follows "VDRKROOT:" in `command`; the name-file unit is
// `unit` + 10, and each file is written as unit `unit`. Returns the name-file unit, or 0
// without writing anything when the command holds no "VDRKROOT:".
int write_model_files(UnitTable& units, std::string_view command, int unit, const Grid3D& grid,
                      float noflow_head, const ModelPeriods& periods);

// One name-file entry, with its line end.
std::string name_file_entry(std::string_view type, int unit, std::string_view file);

} // namespace gw
