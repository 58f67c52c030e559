#pragma once
// Cell lists of the flow-model input files: entries of a layer, a row and a column followed by
// values and auxiliary values, as boundary packages and list parameters give them.
//
//   [EXTERNAL unit | OPEN/CLOSE file]    the entries come from that unit or file
//   [SFAC factor]                        scales the fields first_scaled to last_scaled
//   layer row column value ...  aux ...  one line per entry: 3I10,9F10.0 or free-form words
//
// Each entry fills `fields` reals of the table: the layer, row and column (as reals), the
// values, and the auxiliary values last. The entries are echoed in the listing file under a
// label line when printing is asked for.

#include <span>
#include <string>
#include <string_view>

#include "flowinput/flow_files.hpp"

namespace gw {

// The most values (fields after the column) an entry holds: what one printed line shows.
inline constexpr int MAX_LIST_VALUES = 26;
inline constexpr std::size_t AUXILIARY_NAME_LENGTH = 16;
inline constexpr std::size_t LIST_LABEL_LENGTH = 400; // the label line, auxiliary names included

// What a package's list looks like.
struct CellListForm {
    int fields = 3;         // per entry: layer, row, column, values, auxiliary values (3 to 29)
    std::string_view label; // heading of the printed entries
    std::span<const std::string> auxiliary_names; // their values are the last fields
    bool FREE_FORMAT = false;                     // words instead of 3I10,9F10.0
    int layers = 0;
    int rows = 0;
    int cols = 0;
    int first_scaled = 4; // the fields (from 1) that SFAC multiplies; none when first > last
    int last_scaled = 3;
    bool print = true;
};

// Reads `count` entries into the table from entry `first_entry` (from 1) on. The first line
// comes from `input_unit`; messages go to `listing_unit`. An entry outside the grid stops the
// run; a file of OPEN/CLOSE is read on unit 99 and closed at the end.
void read_cell_list(FlowFiles& files, int count, std::span<float> table, int first_entry,
                    const CellListForm& form, int input_unit, int listing_unit);

} // namespace gw
