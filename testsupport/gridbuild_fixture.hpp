#pragma once
// What the program tests of gridbuild share: the example grid file, series files of its size with
// the records they give, and level grids of any size.

#include <string>
#include <vector>

#include "testsupport/head_file_fixture.hpp"
#include "testsupport/program_folder.hpp"

namespace gw::testing::gridbuild {

// The example grid: 4 columns of 100, 3 rows of 50, tops 100 and 80, bottoms 80 and 50.
inline const std::string EXAMPLE_GRID = "# example model\n"
                                        "NCOL= 4\n"
                                        "DX= 100.0\n"
                                        "NROW= 3\n"
                                        "DY= 50.0\n"
                                        "NLAY= 2  TOP BOT\n"
                                        "100.0\n"
                                        "BOTTOM\n"
                                        "80.0\n"
                                        "TOP\n"
                                        "CONTACT\n"
                                        "50.0\n"
                                        "END\n";

// A series file of the example grid's size, 4 columns, 3 rows and 2 layers, holding first,
// first + 1, ... in file order.
inline std::string series_file(float first, bool upper_left) {
    std::string text = upper_left ? "4 3 2 heads UPPER-LEFT\n" : "4,3,2 heads\n";
    for (int i = 0; i < 24; ++i)
        text += std::to_string(first + static_cast<float>(i)) + (i % 4 == 3 ? "\n" : " ");
    return text;
}

// The records a 4 x 3 x 2 series file of first, first + 1, ... gives at time k.
inline std::vector<HeadRecord> series_records(float first, bool upper_left, int k) {
    std::vector<HeadRecord> records;
    for (int layer = 1; layer <= 2; ++layer) {
        const int file_layer = upper_left ? layer : 3 - layer;
        HeadRecord record{4, 3, layer, {}};
        for (int n = 0; n < 3; ++n) {
            const int row = upper_left ? n : 2 - n;
            for (int c = 0; c < 4; ++c)
                record.values.push_back(first +
                                        static_cast<float>(((file_layer - 1) * 3 + row) * 4 + c));
        }
        record.sptime = 1.0f;
        record.simtime = static_cast<float>(k);
        records.push_back(record);
    }
    return records;
}

// A grid file of `ncol` columns of 10, `nrow` rows of 10 and `nlay` layers of thickness 1 in
// the contact form, the top at nlay.
inline std::string level_grid(int ncol, int nrow, int nlay) {
    std::string text = "NCOL= " + std::to_string(ncol) + "\nDX= 10\nNROW= " + std::to_string(nrow) +
                       "\nDY= 10\nNLAY= " + std::to_string(nlay) + " CONTACT\n";
    for (int s = nlay; s >= 0; --s) text += std::to_string(s) + " SURFACE\n";
    return text;
}

} // namespace gw::testing::gridbuild
