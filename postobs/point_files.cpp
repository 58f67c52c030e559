/*
 * Turns observation records into Points plot files, one for each period and layer that holds a
 * record. The record indices are grouped by layer and the periods are walked in list order; each
 * file's text is built in memory before the one output unit is opened, written and closed again. A
 * value goes through logarithm and scale before it reaches its label, so the threshold is compared
 * with the scaled value and has to be given on that scale.
 */
#include "postobs/point_files.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>

#include "formats/plot_attributes.hpp"
#include "system/errors.hpp"
#include "textio/field_format.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The interval is open below and closed above, so a time on a boundary falls in one period: with
// ends 1 and 2, time 1 belongs to the first. An end that is not above the one before it gives an
// empty period.
bool in_period(float time, float low, float high) {
    return time > low && time <= high;
}

void report_file(Console& console, const std::string& name) {
    std::string line = " ";
    line += name.substr(0, std::min<std::size_t>(name.size(), 66));
    line.resize(67, ' ');
    console.out << line << '\n';
}

} // namespace

std::string point_file_name(int layer, int period, const std::string& suffix_word) {
    if (layer > 999) {
        refuse_input("layer " + std::to_string(layer) +
                     " cannot name a point file: layers above 999 do not fit its three digits");
    }
    if (period > 9999) {
        refuse_input("time period " + std::to_string(period) +
                     " cannot name a point file: periods above 9999 do not fit its four digits");
    }
    std::string name = "l";
    append_integer_field(name, layer, 3, 3);
    name += "_sp";
    append_integer_field(name, period, 4, 4);
    name += '.';
    name += suffix_word;
    name += ".txt";
    return name;
}

float posted_value(const PostSettings& settings, const PostRecord& record) {
    float value = record.residual;
    if (settings.kind == "MEAS")
        value = record.measured;
    else if (settings.kind == "SIMU")
        value = record.modelled;
    else if (settings.kind == "WEIG")
        value = record.weight;
    // The logarithm comes before the scale: a value of 10 with scale 3 posts 3, not the logarithm
    // of 30.
    if (settings.log) value = std::log10(value);
    return value * settings.scale;
}

std::string point_label(const PostSettings& settings, float value) {
    // A value equal to the threshold is still printed as a number.
    if (settings.threshold_given && value < settings.threshold) {
        float shown = settings.threshold; // rounded for the label only
        return "<" + round_significant(shown, 1, 0);
    }
    if (!settings.significant) return number_text(value, settings.places);
    return round_significant(value, settings.places, settings.teen ? 1 : 0);
}

std::size_t write_point_files(Console& console, const PostSettings& settings,
                              const std::vector<PostRecord>& records, UnitTable& units) {
    // The records of each layer, in file order; the layers ascending.
    std::map<int, std::vector<std::size_t>> by_layer;
    for (std::size_t i = 0; i < records.size(); ++i) by_layer[records[i].layer].push_back(i);
    std::vector<float> times;
    times.reserve(records.size());
    for (const PostRecord& record : records) times.push_back(record.time);
    // Sorted once, so that each period can be tested for records by a binary search instead of a
    // walk through the layers.
    std::sort(times.begin(), times.end());

    const std::string suffix = suffix_word(settings);
    PointsHeader header;
    header.title_block = settings.names;
    header.marker_style = settings.style;
    header.marker_weight = settings.marker_weight;
    header.x_offset = settings.x_offset;
    header.y_offset = settings.y_offset;
    header.text_height = settings.text_height;
    header.marker_size = settings.marker_size;

    std::string text;
    std::size_t written = 0;
    for (std::size_t p = 0; p < settings.period_ends.size(); ++p) {
        const float low = p == 0 ? 0.0f : settings.period_ends[p - 1];
        const float high = settings.period_ends[p];
        // Periods without any record are passed over at once.
        const auto first = std::upper_bound(times.begin(), times.end(), low);
        // `first` is the earliest time after the period's start; when it lies beyond the end as
        // well, no layer has a record here.
        if (first == times.end() || !(*first <= high)) continue;

        for (const auto& [layer, indices] : by_layer) {
            // The whole file is made before it is created, so that a label that cannot be
            // written stops the run without leaving an empty file in place of an earlier one.
            std::string name;
            for (const std::size_t i : indices) {
                const PostRecord& record = records[i];
                if (!in_period(record.time, low, high)) continue;
                // An empty name means that no record of this layer has fallen in the period yet.
                // The header waits for the first one, so a layer without records creates no file.
                if (name.empty()) {
                    // The number is the period's place in the list, passed-over periods included:
                    // with ends 10, 20 and 30 and no record after 10 up to 20, the files are
                    // numbered 1 and 3.
                    name = point_file_name(layer, static_cast<int>(p + 1), suffix);
                    header.title = name;
                    text.clear();
                    append_points_header(text, header);
                }
                const std::string label = point_label(settings, posted_value(settings, record));
                append_point(text, PlotPoint{record.x, record.y, label, record.name});
            }
            if (name.empty()) continue;
            append_points_end(text);
            UnitFile& file = open_unit_or_raise(units, POST_OUTPUT_UNIT, name, FileMode::WriteText);
            report_file(console, name);
            write_plot_text(file, text);
            // The next file opens the same unit number, so this one has to be closed first.
            close_unit(units, POST_OUTPUT_UNIT);
            ++written;
        }
    }
    return written;
}

} // namespace gw
