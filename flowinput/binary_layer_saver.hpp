#pragma once
// Saving one layer array as a record of the binary layer-array file (heads, drawdowns), written
// by the layer-array format (formats/layer_array.hpp).

#include <span>
#include <string_view>

#include "flowinput/flow_files.hpp"

namespace gw {

// Writes the header (KSTP, KPER, PERTIM, TOTIM, TEXT right-justified in 16 characters, NCOL,
// NROW, ILAY) and the NCOL x NROW values of BUF on the file open on unit ICHN of files.units.
// A unit without a file, or a failed write, is the run-time write error.
void ULASAV(FlowFiles& files, std::span<const float> BUF, std::string_view TEXT, int KSTP, int KPER,
            float PERTIM, float TOTIM, int NCOL, int NROW, int ILAY, int ICHN);

} // namespace gw
