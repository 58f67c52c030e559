// The layer line and the three forms of the layer data.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>

#include "gridbuild/grid3d.hpp"
#include "gridbuild/gridbuild_limits_and_units.hpp"
#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/text_helpers.hpp"

namespace gw {

namespace {

// The form is chosen from the words of the layer line and decides which of the three readers below
// takes the lists that follow.
enum class LayerForm { TopBottom, Contact, Thickness };

// The search is case-sensitive, so `upper` must already be in capitals. It also matches inside
// longer words: "BOT" is found in "BOTTOM".
bool has(const std::string& upper, std::string_view word) {
    return upper.find(word) != std::string::npos;
}

// What a list of a wrong count says on standard error: where it begins, which list it is,
// what it holds and the counts it may have.
std::string count_reason(const ValueList& list, const std::string& what,
                         const std::string& counts) {
    return list_place(list) + ": the " + what + " holds " + std::to_string(list.count) + " value" +
           (list.count == 1 ? "" : "s") + ": it needs " + counts;
}

std::string cells_counts(std::size_t ncell) {
    return "1 (a level) or " + std::to_string(ncell) + " (one for every cell)";
}

// The count of a list and the layer (or surface) it was read for, then the stop.
[[noreturn]] void stop_layer_count(Console& console, const ValueList& list, int layer,
                                   std::string_view stop, const std::string& what,
                                   std::size_t ncell) {
    console.out << free_form_line({int_value(static_cast<std::int64_t>(list.count)),
                                   text_value(" values read for contacts from layer"),
                                   int_value(layer)});
    refuse_with_message(stop, count_reason(list, what, cells_counts(ncell)));
}

// The count of a list, then the stop.
[[noreturn]] void stop_list_count(Console& console, const ValueList& list, std::string_view text,
                                  std::string_view stop, const std::string& reason) {
    console.out << free_form_line(
        {int_value(static_cast<std::int64_t>(list.count)), text_value(text)});
    refuse_with_message(stop, reason);
}

// Fills `target` (one layer) from a list of one value or of one value per cell; false for a
// list of another count.
bool level_or_cells(const ValueList& list, std::span<float> target) {
    // The count decides, not the size of VALUES, which may be larger. An empty list is turned
    // down, and so is one whose last line went past the wanted number: with 4 cells, the lines "1
    // 2 3" and "4 5" give 5 values and false. Callers take false as an error when NLAY was given
    // and as the end of the layers when they are counting.
    if (list.count == 1) {
        std::fill(target.begin(), target.end(), list.VALUES[0]);
        return true;
    }
    if (list.count == target.size()) {
        std::copy_n(list.VALUES.begin(), target.size(), target.begin());
        return true;
    }
    return false;
}

// Refuses `layers` layers of `ncell` cells beyond the capacity.
void check_cells(const std::string& file, std::int64_t layers, std::size_t ncell,
                 const std::string& what) {
    // The product is formed in 64 bits. With 300 x 415 = 124,500 cells in a layer, 197 layers
    // (24,526,500 cells) pass and 198 (24,651,000) are refused.
    if (layers * static_cast<std::int64_t>(ncell) > GRID3D_MAX_CELLS)
        refuse_input(file + ": " + what + ": " + std::to_string(layers) + " layers of " +
                     std::to_string(ncell) + " cells are more than the " +
                     std::to_string(GRID3D_MAX_CELLS) + " cells this program can hold");
}

std::span<float> layer_of(std::vector<float>& cells, std::size_t ncell, int k) {
    // `k` counts from 1: with 100 cells in a layer, layer 3 begins at index 200. The span points
    // into the vector's storage, so it must be taken after the resize that makes room for the
    // layer and not kept across the next one.
    return std::span<float>(cells.data() + static_cast<std::size_t>(k - 1) * ncell, ncell);
}

// Needs ZTOP and ZBOT of the same size, already cut to the final number of layers; the two derived
// arrays take that size.
void centres_from_tops_and_bottoms(Grid3D& grid) {
    const std::size_t n = grid.ZTOP.size();
    grid.ZCEN.resize(n);
    grid.ZTHK.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        grid.ZCEN[i] = (grid.ZTOP[i] + grid.ZBOT[i]) / 2.0f;
        grid.ZTHK[i] = grid.ZTOP[i] - grid.ZBOT[i];
    }
}

// A. Per layer a top list (or a contact line) and a bottom list.
void read_tops_and_bottoms(Console& console, GridLines& lines, ValueList& list, Grid3D& grid,
                           const std::string& file) {
    const std::size_t ncell = cell_count(grid);
    // NLAY = 0 asks for the layers to be counted: lists are read until one does not fit, and that
    // list ends the count where it would otherwise stop the program.
    const bool counting = grid.NLAY == 0;
    const int most = counting ? GRID3D_MAX_COUNTED_LAYERS : grid.NLAY;
    int counted = 0;
    for (int k = 1; k <= most; ++k) {
        // The caller's capacity check saw 0 layers in this case, so each layer is checked here
        // before the arrays grow to hold it.
        if (counting)
            check_cells(file, k, ncell,
                        "the layer count (NLAY = 0) reached layer " + std::to_string(k));
        grid.ZTOP.resize(static_cast<std::size_t>(k) * ncell);
        grid.ZBOT.resize(static_cast<std::size_t>(k) * ncell);
        const std::span<float> top = layer_of(grid.ZTOP, ncell, k);
        read_grid_file_list(lines, ncell, list);
        const std::string upper = upper_case_copy(list.current_line);
        // A contact line in place of the top list joins the layer to the one above. The words are
        // looked for in the last line the list reader read and are tested before the values, so a
        // list that has them is not used for its numbers.
        if ((has(upper, "TOP") && has(upper, "BOTTOM")) || has(upper, "CONTACT")) {
            if (k == 1)
                refuse_input(file + ": the top list of layer 1 is a contact line (\"" +
                             std::string(without_trailing_blanks(list.current_line)) +
                             "\"): there is no layer above it to join");
            // The bottom of layer k - 1 was filled in the previous pass and survives the resize,
            // so both layers get identical values at the contact.
            const std::span<float> above = layer_of(grid.ZBOT, ncell, k - 1);
            std::copy(above.begin(), above.end(), top.begin());
        } else if (!level_or_cells(list, top)) {
            if (!counting)
                stop_layer_count(console, list, k, "  Error in Top of structure data ",
                                 "top list of layer " + std::to_string(k), ncell);
            break; // the count ends before this layer, whose bottom list is not read
        }
        read_grid_file_list(lines, ncell, list);
        if (!level_or_cells(list, layer_of(grid.ZBOT, ncell, k))) {
            if (!counting)
                stop_layer_count(console, list, k, "  Error in Bottom of structure data ",
                                 "bottom list of layer " + std::to_string(k), ncell);
            break; // the count ends without this layer
        }
        // Set once both lists are valid, so a layer with a good top but a bad bottom is not
        // counted.
        counted = k;
    }
    if (counting && counted == 0)
        refuse_input(file + ": NLAY = 0: the layer count found no layer with a valid top and "
                            "bottom list");
    // When NLAY was given, a bad list has already stopped the program, so the count equals NLAY
    // here. When counting, the resizes drop the unfinished layer: if the bottom list of layer 3
    // fails, the arrays hold three layers and are cut back to two.
    grid.NLAY = counted;
    grid.ZTOP.resize(static_cast<std::size_t>(counted) * ncell);
    grid.ZBOT.resize(static_cast<std::size_t>(counted) * ncell);
    centres_from_tops_and_bottoms(grid);
}

// B. NLAY + 1 contact surfaces, the top of layer 1 first.
void read_contacts(Console& console, GridLines& lines, ValueList& list, Grid3D& grid,
                   const std::string& file) {
    const std::size_t ncell = cell_count(grid);
    const bool counting = grid.NLAY == 0;
    // A layer lies between two neighbouring surfaces, so N layers take N + 1 lists.
    const int most = counting ? GRID3D_MAX_COUNTED_SURFACES : grid.NLAY + 1;
    std::vector<float> surfaces;
    int read = 0;
    for (int s = 1; s <= most; ++s) {
        // Surface s closes layer s - 1, so s - 1 is the number of layers to check; surface 1 makes
        // none yet.
        if (counting)
            check_cells(file, s - 1, ncell,
                        "the layer count (NLAY = 0) reached surface " + std::to_string(s));
        surfaces.resize(static_cast<std::size_t>(s) * ncell);
        read_grid_file_list(lines, ncell, list);
        if (!level_or_cells(list, layer_of(surfaces, ncell, s))) {
            if (!counting)
                stop_layer_count(console, list, s, "  Error in contacts of structure data ",
                                 "list of contact surface " + std::to_string(s), ncell);
            break;
        }
        read = s;
    }
    if (counting && read < 2)
        refuse_input(file + ": NLAY = 0: the layer count found " + std::to_string(read) +
                     " valid contact surface" + (read == 1 ? "" : "s") + ", and a layer needs two");
    // A given NLAY comes out unchanged, because all NLAY + 1 surfaces must have been read to get
    // here.
    grid.NLAY = read - 1;
    const std::size_t cells = static_cast<std::size_t>(grid.NLAY) * ncell;
    // Tops and bottoms are the same surfaces shifted by one. With 4 surfaces and 3 layers,
    // surfaces 1 to 3 become the tops and 2 to 4 the bottoms. The room made for a surface that
    // failed lies beyond both ranges and is not copied.
    grid.ZTOP.assign(surfaces.begin(), surfaces.begin() + static_cast<std::ptrdiff_t>(cells));
    grid.ZBOT.assign(surfaces.begin() + static_cast<std::ptrdiff_t>(ncell),
                     surfaces.begin() + static_cast<std::ptrdiff_t>(ncell + cells));
    centres_from_tops_and_bottoms(grid);
}

// C. A thickness list and an elevation list.
void read_thicknesses(Console& console, GridLines& lines, ValueList& list, Grid3D& grid) {
    // NLAY is at least 1 here and within the capacity: the caller refuses 0 for this form, since
    // the counts a list may have depend on it.
    const std::size_t ncell = cell_count(grid);
    const std::size_t nlay = static_cast<std::size_t>(grid.NLAY);
    const std::size_t ntot = nlay * ncell;
    std::vector<float>& thk = grid.ZTHK;
    std::vector<float>& cen = grid.ZCEN;
    // Each array is made once its list has the count of a form, so a list of another count is
    // refused before cells of the whole grid are filled.
    const auto per_layer = [&](std::vector<float>& cells) {
        // Spreads one value per layer over the cells of that layer, from whatever `list` holds at
        // the time of the call. With 2 layers of 3 cells, the values 10 and 20 become 10 10 10 20
        // 20 20.
        for (std::size_t k = 0; k < nlay; ++k)
            std::fill_n(cells.begin() + static_cast<std::ptrdiff_t>(k * ncell), ncell,
                        list.VALUES[k]);
    };

    read_grid_file_list(lines, ntot, list);
    if (list.count == 1) {
        thk.assign(ntot, list.VALUES[0]);
    } else if (list.count == ntot) {
        thk.assign(list.VALUES.begin(), list.VALUES.begin() + static_cast<std::ptrdiff_t>(ntot));
    } else if (list.count == nlay) {
        thk.resize(ntot);
        per_layer(thk);
    } else {
        stop_list_count(
            console, list, " values were read for thickness.", "  Error in thickness data ",
            count_reason(list, "thickness list",
                         "1 (every cell), " + std::to_string(nlay) + " (one for each layer) or " +
                             std::to_string(ntot) + " (one for every cell of every layer)"));
    }

    // This reuses the same list, so the thicknesses must already have been copied to `thk`.
    read_grid_file_list(lines, ntot, list);
    if (list.count == 1 || list.count == ncell || list.count == nlay || list.count == ntot)
        cen.resize(ntot);
    // This test comes before the one for one value per layer, so where the counts coincide the
    // values are tops, not centres: on a 2 x 2 grid with 4 layers, 4 values give the top of layer
    // 1 in each cell. In the same way, a single value for a one-layer grid is its top.
    if (list.count == 1 || list.count == ncell) {
        // The top of layer 1; the centres follow down the column of cells.
        for (std::size_t i = 0; i < ncell; ++i) {
            const float top = list.VALUES[list.count == 1 ? 0 : i];
            cen[i] = top - thk[i] / 2.0f;
        }
        // Goes from the top layer down, because each centre is worked out from the one above it:
        // the distance between them is half of each thickness. With a top of 100 and thicknesses
        // 10 and 20, the centres are 95 and 95 - 15 = 80.
        for (std::size_t k = 1; k < nlay; ++k) {
            for (std::size_t i = 0; i < ncell; ++i) {
                const std::size_t here = k * ncell + i;
                const std::size_t above = here - ncell;
                cen[here] = cen[above] - (thk[above] + thk[here]) / 2.0f;
            }
        }
    } else if (list.count == nlay) {
        per_layer(cen);
    } else if (list.count == ntot) {
        std::copy_n(list.VALUES.begin(), ntot, cen.begin());
    } else {
        stop_list_count(console, list, " values were read for elevation.",
                        "  Error in aquifer elevation data .....",
                        count_reason(list, "elevation list",
                                     "1 or " + std::to_string(ncell) + " (the top of layer 1), " +
                                         std::to_string(nlay) + " or " + std::to_string(ntot) +
                                         " (the centres of the layers or of every cell)"));
    }
    // Tops and bottoms follow from centre and thickness whichever way the centres were given.
    // Centres of 95 and 80 with thicknesses 10 and 20 give 100 to 90 and 90 to 70. Where centres
    // were read directly, nothing here makes neighbouring layers meet.
    grid.ZTOP.resize(ntot);
    grid.ZBOT.resize(ntot);
    for (std::size_t i = 0; i < ntot; ++i) {
        grid.ZTOP[i] = cen[i] + thk[i] / 2.0f;
        grid.ZBOT[i] = cen[i] - thk[i] / 2.0f;
    }
}

// Every elevation, thickness and centre must be a finite number.
void check_finite(const Grid3D& grid, const std::string& file) {
    const std::size_t ncell = cell_count(grid);
    // Turns the index back into a position counted from 1, in the storage order of column, then
    // row, then layer. With 3 columns and 6 cells in a layer, index 10 is layer 2, row 2, column
    // 2.
    const auto check = [&](const std::vector<float>& cells, const char* what) {
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (std::isfinite(cells[i])) continue;
            refuse_input(file + ": the " + what + " of layer " + std::to_string(i / ncell + 1) +
                         ", row " +
                         std::to_string(i % ncell / static_cast<std::size_t>(grid.NCOL) + 1) +
                         ", column " + std::to_string(i % static_cast<std::size_t>(grid.NCOL) + 1) +
                         " lies beyond the single-precision range");
        }
    };
    // Tops and bottoms go first, so a bad elevation is reported as such rather than through the
    // values derived from it. The thickness needs its own check: a top of 3e38 and a bottom of
    // -3e38 are both finite, but their difference overflows.
    check(grid.ZTOP, "top");
    check(grid.ZBOT, "bottom");
    check(grid.ZTHK, "thickness");
    check(grid.ZCEN, "centre");
}

} // namespace

void read_layer_structure(Console& console, GridLines& lines, ValueList& list, Grid3D& grid,
                          const std::string& file) {
    // The grid's columns and rows must be set before this call, as the size of each list and array
    // depends on them.
    const std::size_t ncell = cell_count(grid);
    std::string line;
    const LineStatus status = next_grid_line(lines, line);
    // The four arrays agree with each other: a thickness of 1 around centre 0 puts the top at 0.5
    // and the bottom at -0.5.
    if (is_end_status(status)) { // no layer section: one layer around elevation 0
        grid.NLAY = 1;
        grid.ZTHK.assign(ncell, 1.0f);
        grid.ZCEN.assign(ncell, 0.0f);
        grid.ZTOP.assign(ncell, 0.5f);
        grid.ZBOT.assign(ncell, -0.5f);
        return;
    }
    const GridAxisLine layer_line = parse_grid_axis_line(line, true);
    if (!layer_line.count_given)
        refuse_input(file + ": the layer line \"" + std::string(without_trailing_blanks(line)) +
                     "\" holds no number of layers (NLAY)");
    const std::string upper = upper_case_copy(line);
    LayerForm form = LayerForm::Thickness;
    // TOP with BOT is tested first, so a line that also has the word CONTACT is still read as top
    // and bottom lists. A line with neither wording falls to the thickness form.
    if (has(upper, "TOP") && has(upper, "BOT")) {
        form = LayerForm::TopBottom;
    } else if (has(upper, "CONTACT")) {
        form = LayerForm::Contact;
    }
    grid.NLAY = layer_line.count;
    // Refused before the readers run, since they convert NLAY to an unsigned size, where a
    // negative number would become a huge one.
    if (grid.NLAY < 0)
        refuse_input(file + ": NLAY = " + layer_line.count_text +
                     ": the number of layers cannot be negative");
    if (grid.NLAY == 0 && form == LayerForm::Thickness)
        refuse_input(file + ": NLAY = " + layer_line.count_text +
                     ": the thickness/elevation form needs the number of layers (only the "
                     "TOP/BOT and CONTACT forms count them)");
    // Comes before any list is read or any array is sized. NLAY = 0 passes, and the two counting
    // readers then repeat the check as they go.
    check_cells(file, grid.NLAY, ncell, "NLAY = " + layer_line.count_text);

    switch (form) {
    case LayerForm::TopBottom:
        read_tops_and_bottoms(console, lines, list, grid, file);
        break;
    case LayerForm::Contact:
        read_contacts(console, lines, list, grid, file);
        break;
    case LayerForm::Thickness:
        read_thicknesses(console, lines, list, grid);
        break;
    }
    // Done once for all three forms, after the reader has settled NLAY and filled all four arrays,
    // so values read and values derived are both covered.
    check_finite(grid, file);
}

} // namespace gw
