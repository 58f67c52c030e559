#pragma once
// postobs' observation records: the coordinates file (PEST coordinates or a PEST pilot-point
// file) and the selection of observations from PEST's residual file.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "postobs/post_settings.hpp"
#include "textio/unit_table.hpp"

namespace gw {

inline constexpr std::size_t POST_MAX_RECORDS = 15000;
inline constexpr std::size_t POST_NAME_LENGTH = 10;
inline constexpr std::size_t POST_COORDINATE_COLUMNS = 128;

struct PostRecord {
    std::string name; // 10 characters, blank-padded
    float x = 0.0f;
    float y = 0.0f;
    int layer = 0;
    float measured = 0.0f;
    float modelled = 0.0f;
    float residual = 0.0f;
    float weight = 0.0f;
    float time = 1.0f;
    long source_line = 0; // the coordinates-file line the observation stands on
};

// Reads every line of the coordinates file: the name before the first blank, then within
// the first 128 columns x, y and the layer (normal mode), or x, y, zone and value (pilot-point
// mode: the layer is the pilot layer, the zone the modelled value, the value the residual,
// the weight 1.0). Blank lines hold no observation and are passed over. A line with fewer
// numbers than it needs, a layer below 1, or more than POST_MAX_RECORDS observations is
// refused with a stop naming the file and the line.
void read_coordinates(UnitFile& file, const PostSettings& settings,
                      std::vector<PostRecord>& records);

// Selects from PEST's residual file (header line skipped; line i + 1 belongs to the observation
// on line i of the coordinates file, so the line of a blank coordinates line is passed over)
// the lines holding the group key, all 10 characters of it, after conversion to capitals.
// Each selected line gives a record with the name, x, y and layer of its coordinate
// record and, from the first four numbers after the key, the measured and modelled values,
// the residual with its sign reversed, and the weight. The file may end early. A selected line
// with fewer than four numbers after the key is refused with a stop naming the file and line.
//
// Line i + 1 should name the observation of coordinates line i; the names are compared (the
// first word of the residual line against the coordinate name, 10 characters, in any case)
// and the lines whose names differ are counted.
struct ResidualSelection {
    std::vector<PostRecord> records;     // the selected observations
    std::size_t paired = 0;              // coordinate records that found their residual line
    std::size_t last_line = 0;           // the last residual line read (the header is line 1)
    std::size_t name_mismatches = 0;     // paired lines whose names differ
    std::size_t first_mismatch_line = 0; // its residual line
    long first_mismatch_coordinates = 0; // its coordinates line
    std::string first_residual_name;     // the name on that residual line
    std::string first_coordinate_name;   // the name of its coordinate record
};

ResidualSelection select_residuals(UnitFile& file, const PostSettings& settings,
                                   const std::vector<PostRecord>& coordinates);

// A name as it is compared (in capitals): its first word, at most POST_NAME_LENGTH characters.
std::string comparable_name(std::string_view text);

// The highest layer of the records (0 when there are none).
int highest_layer(const std::vector<PostRecord>& records);

} // namespace gw
