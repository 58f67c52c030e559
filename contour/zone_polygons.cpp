/*
 * Cuts a matrix into zones by level and hands the outlines of each zone to a callback as Polygon
 * text. Zone by zone it marks the member cells, walks their boundaries, joins the holes to the
 * outlines and appends colour, captions and vertices. The work buffers are reused from zone to
 * zone, so marks, loops and text are cleared before they are filled again. Member cells are
 * overwritten in the caller's matrix, so the order of the zones matters: an earlier zone takes a
 * cell first.
 */
#include "contour/zone_polygons.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "formats/plot_attributes.hpp"

namespace gw {

namespace {

// Nearest integer, halves away from zero, in the single precision of the level and cell values;
// kept as a real so that values far beyond the integer range compare safely.
double nearest_whole(float value) {
    // Rounding works on the magnitude and the sign is put back afterwards: -2.5 gives 3, then -3.
    const float whole = std::trunc(std::fabs(value) + 0.5F);
    return value < 0.0F ? -static_cast<double>(whole) : static_cast<double>(whole);
}

// The zone number as written (an I8 field shows asterisks for what does not fit).
long long zone_number(double zone) {
    // Clamped first, as converting a double beyond the range of long long is undefined.
    return static_cast<long long>(std::clamp(zone, -9.0E18, 9.0E18));
}

} // namespace

void contour_zones(const TextSink& show, std::span<float> matrix, std::span<const float> xedge,
                   std::span<const float> yedge, const ZoneWindow& window,
                   const ZoneSettings& settings,
                   const std::function<void(std::string_view)>& write) {
    const int nlevs = settings.nlevs;
    if (nlevs < 2) return;
    const int ncol = static_cast<int>(xedge.size()) - 1;
    const int nrow = static_cast<int>(yedge.size()) - 1;
    const int mode = settings.zone_mode;
    const bool range_mode = mode != 0;
    // Stored in place of a member's value; with levels below it, no later zone can match the cell
    // again.
    const float taken = 10.0F * settings.retained_maximum;
    const int ncolors = settings.colors != nullptr ? settings.colors->count() : 0;

    ZoneCells cells;
    prepare_zone_cells(cells, ncol, nrow, window);
    ZoneLoops loops;
    LoopList polygons;
    WalkWork walk;
    std::string text;
    std::string line;
    PlotColour colour;

    // Zones RE + 1 to nlevs (a zone mode at or beyond nlevs leaves none, without overflow).
    const int first_zone = !range_mode ? 1 : mode >= nlevs ? nlevs + 1 : std::max(mode + 1, 2);
    for (int g = first_zone; g <= nlevs; ++g) {
        text.clear();
        line.clear();
        float lo = 0.0F;
        float hi = 0.0F;
        double zone = 0.0;
        if (range_mode) {
            // Zone g lies between levels g - 1 and g, counted from 1. In range mode g starts at 2
            // or above, so the index is not negative.
            const float first = settings.levels[static_cast<std::size_t>(g - 2)];
            const float second = settings.levels[static_cast<std::size_t>(g - 1)];
            lo = std::min(first, second);
            hi = std::max(first, second);
            append_range_caption(line, lo, hi);
        } else {
            zone = nearest_whole(settings.levels[static_cast<std::size_t>(g - 1)]);
            append_zone_caption(line, zone_number(zone));
        }
        show(line);

        clear_members(cells);
        bool any = false;
        for (int r = window.first_row; r <= window.last_row; ++r) {
            // Rows and columns count from 1, the matrix elements from 0.
            float* row = matrix.data() + static_cast<std::size_t>(r - 1) * ncol;
            std::uint8_t* flags = cells.member.data() + cells.index(0, r);
            for (int c = window.first_column; c <= window.last_column; ++c) {
                const float z = row[c - 1];
                const bool member = range_mode ? (lo < z && z <= hi) : nearest_whole(z) == zone;
                if (member) {
                    flags[c] = 1;
                    row[c - 1] = taken;
                    any = true;
                }
            }
        }
        if (!any) continue;

        loops.clear();
        walk_boundaries(cells, xedge, yedge, loops, walk);
        merge_holes(loops, polygons);

        if (ncolors >= 1) {
            // With 15 colours and an odd mode, zone 2 takes colour 1 and zone 16 gives 15 % 15 =
            // 0, which wraps to 15. An even mode adds 1, so zone 1 of mode 0 takes colour 1.
            int number = (g - 1) % ncolors + (mode % 2 == 0 ? 1 : 0);
            if (number == 0) number = ncolors;
            colour = colour_from_text(
                settings.colors->entries[static_cast<std::size_t>(number - 1)].text);
        } else {
            const float step = 1.0F / static_cast<float>(nlevs - mode);
            colour = colour_from_components(0.0, 0.0, static_cast<float>(g - mode) * step);
        }
        append_fill_colour(text, colour);
        append_line_colour(text, colour);
        for (std::size_t k = 0; k < polygons.size(); ++k) {
            if (range_mode) {
                append_range_caption(text, settings.levels[static_cast<std::size_t>(g - 2)],
                                     settings.levels[static_cast<std::size_t>(g - 1)]);
            } else {
                append_zone_caption(text, zone_number(zone));
            }
            const std::span<const PolygonPoint> polygon = polygons.loop(k);
            append_polygon_vertex(text, polygon[0].x, polygon[0].y);
            PolygonPoint last = polygon[0];
            for (std::size_t p = 1; p < polygon.size(); ++p) {
                // Measured from the last vertex written, not the last one passed, so tiny steps
                // cannot add up to a lost move.
                if (distance(last, polygon[p]) > 1.0E-5) {
                    append_polygon_vertex(text, polygon[p].x, polygon[p].y);
                    last = polygon[p];
                }
            }
        }
        write(text);
    }
    text.clear();
    append_plot_end(text);
    write(text);
}

} // namespace gw
