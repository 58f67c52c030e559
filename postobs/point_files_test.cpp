#include "postobs/point_files.hpp"

#include <gtest/gtest.h>

namespace gw {
namespace {

TEST(PointFileNames, LayerPeriodAndSuffixWord) {
    EXPECT_EQ(point_file_name(1, 1, "res"), "l001_sp0001.res.txt");
    EXPECT_EQ(point_file_name(12, 345, ""), "l012_sp0345..txt");
    EXPECT_EQ(point_file_name(999, 9999, "x"), "l999_sp9999.x.txt");
}

TEST(PostedValues, KindLogAndScale) {
    PostRecord record;
    record.measured = 100.0f;
    record.modelled = 10.0f;
    record.residual = -0.25f;
    record.weight = 2.0f;
    PostSettings settings;
    EXPECT_EQ(posted_value(settings, record), -0.25f);
    settings.kind = "MEAS";
    EXPECT_EQ(posted_value(settings, record), 100.0f);
    settings.kind = "SIMU";
    settings.log = true;
    settings.scale = 3.0f;
    EXPECT_FLOAT_EQ(posted_value(settings, record), 3.0f);
    settings.kind = "WEIG";
    settings.log = false;
    EXPECT_EQ(posted_value(settings, record), 6.0f);
    settings.kind = " MEA";
    EXPECT_EQ(posted_value(settings, record), -0.75f);
}

TEST(PointLabels, PlacesSignificantDigitsAndThreshold) {
    PostSettings settings;
    settings.places = 2;
    EXPECT_EQ(point_label(settings, 3.14159f), "3.14");
    EXPECT_EQ(point_label(settings, -1234.5678f), "-1234.57");
    settings.significant = true;
    settings.places = 3;
    EXPECT_EQ(point_label(settings, 3.14159f), "3.14");
    EXPECT_EQ(point_label(settings, 1534.0f), "1530");
    settings.teen = true;
    EXPECT_EQ(point_label(settings, 1534.0f), "1534");
    EXPECT_EQ(point_label(settings, 0.0456f), "0.046"); // the exponent is truncated towards 0

    // The label shows the threshold rounded to one digit; the comparison keeps using the
    // threshold as given, so the labels do not depend on the order of the values.
    settings.threshold = 2.6f;
    settings.threshold_given = true;
    EXPECT_EQ(point_label(settings, 0.001f), "<3");
    EXPECT_EQ(settings.threshold, 2.6f);
    EXPECT_EQ(point_label(settings, 2.8f), "2.80");
    settings.threshold = 0.01f;
    EXPECT_EQ(point_label(settings, 0.001f), "<0.01");
    settings.threshold_given = false;
    EXPECT_EQ(point_label(settings, 0.001f), "0.00100");
}

TEST(PointLabels, DecimalExponentInSinglePrecision) {
    // ln(0.001) / 2.3025851 is -3 in single precision (in double it would truncate to -2 and
    // the label would lose its digit).
    PostSettings settings;
    settings.threshold = 0.001f;
    settings.threshold_given = true;
    EXPECT_EQ(point_label(settings, 0.0001f), "<0.001");
    settings.threshold_given = false;
    settings.significant = true;
    settings.places = 1;
    EXPECT_EQ(point_label(settings, 0.1f), "0.1");
    EXPECT_EQ(point_label(settings, 1000.0f), "1000");
    settings.significant = false;
    EXPECT_EQ(point_label(settings, 1.0e20f), std::string(20, '*')); // too wide for F20.1
}

} // namespace
} // namespace gw
