#include "plotexport/plotexport.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

// A layer's name and the default output come from the first file's own name, after its last
// '/' or '\\', and keep its folder.
TEST(PlotexportNames, LayerAndOutputComeFromTheFileNameAfterEitherSeparator) {
    const struct {
        std::string file;
        std::string layer;
        std::string output;
    } cases[] = {
        {"l001_heads.ci", "l001_heads", "l001_heads.gpkg"},
        {"maps/l001_heads.ARC.ci", "l001_heads.ARC", "maps/l001_heads.ARC.gpkg"},
        {"C:\\study\\run.1\\l001_heads.ci", "l001_heads", "C:\\study\\run.1\\l001_heads.gpkg"},
        {"..\\run.1\\points", "points", "..\\run.1\\points.gpkg"},
        {".hidden", ".hidden", ".hidden.gpkg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layer_name_of(c.file), c.layer) << c.file;
        PlotexportRequest request;
        request.files = {c.file};
        EXPECT_EQ(plotexport_output(request), c.output) << c.file;
    }
}

} // namespace
} // namespace gw
