// The cairo canvas: one surface of the output's kind, drawn in pixels (a PDF or SVG page scaled
// to points), whose bytes go through a replacement of the file beside it. Without cairo in the
// build, only the refusal below.
#include "plotview/cairo_canvas.hpp"

#ifdef TOOLKIT_HAVE_CAIRO

#include <algorithm>
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <numbers>
#include <optional>

#include "system/replace_file.hpp"

namespace gw {

namespace {

// PDF and SVG pages are measured in points; the picture's pixels are 1/96 inch.
constexpr double POINTS_A_PIXEL = 0.75;

double unit_value(double value) {
    return std::clamp(value, 0.0, 1.0);
}

void set_source(cairo_t* cr, const RgbColour& colour, double opacity) {
    cairo_set_source_rgba(cr, unit_value(colour.red), unit_value(colour.green),
                          unit_value(colour.blue), unit_value(opacity));
}

// The text cairo is given: bytes outside printable ASCII become '?', as in plotview's own SVG,
// since cairo refuses a string that is not UTF-8 (and stops drawing altogether).
std::string printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7f) c = '?';
    }
    return out;
}

void select_font(cairo_t* cr, const CanvasText& style) {
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

class CairoCanvas final : public Canvas {
  public:
    CairoCanvas(CairoOutput kind, const std::string& path, int width, int height,
                const IoPlace& place)
        : kind_(kind), place_file_(place.file), place_{place.unit, place_file_} {
        out_.emplace();
        begin_replacement(*out_, path, place_);
        switch (kind) {
        case CairoOutput::Png:
            surface_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
            break;
        case CairoOutput::Pdf:
            surface_ = cairo_pdf_surface_create_for_stream(
                &CairoCanvas::write_stream, this, width * POINTS_A_PIXEL, height * POINTS_A_PIXEL);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 16, 0)
            // No date of making, so that the same picture gives the same file.
            cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_CREATE_DATE, "");
#endif
            break;
        case CairoOutput::Svg:
            surface_ = cairo_svg_surface_create_for_stream(
                &CairoCanvas::write_stream, this, width * POINTS_A_PIXEL, height * POINTS_A_PIXEL);
#if CAIRO_VERSION >= CAIRO_VERSION_ENCODE(1, 16, 0)
            cairo_svg_surface_set_document_unit(surface_, CAIRO_SVG_UNIT_PT); // as before 1.16
#endif
            break;
        }
        cr_ = cairo_create(surface_);
        if (kind != CairoOutput::Png) cairo_scale(cr_, POINTS_A_PIXEL, POINTS_A_PIXEL);
        // The same font metrics whatever the output, so that a map is laid out alike in each.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_set_font_options(cr_, options);
        cairo_font_options_destroy(options);
        cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
        cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
        // The white ground, as on paper.
        cairo_set_source_rgb(cr_, 1.0, 1.0, 1.0);
        cairo_paint(cr_);
    }

    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    ~CairoCanvas() override {
        // An unfinished picture: its temporary file goes first, and what the surface still
        // writes as it is destroyed goes nowhere.
        out_.reset();
        cairo_destroy(cr_);
        cairo_surface_destroy(surface_);
    }

    void fill_rings(CanvasRings rings, const CanvasFill& fill,
                    const CanvasStroke& outline) override {
        if (finished_) return;
        cairo_new_path(cr_);
        for (const std::span<const CanvasPoint> ring : rings) {
            if (ring.empty()) continue;
            cairo_move_to(cr_, ring[0].x, ring[0].y);
            for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr_, ring[i].x, ring[i].y);
            cairo_close_path(cr_);
        }
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        set_source(cr_, fill.colour, fill.opacity);
        cairo_fill_preserve(cr_);
        stroke_current(outline);
    }

    void stroke_path(std::span<const CanvasPoint> points, const CanvasStroke& stroke) override {
        if (finished_ || points.size() < 2) return;
        cairo_new_path(cr_);
        cairo_move_to(cr_, points[0].x, points[0].y);
        for (std::size_t i = 1; i < points.size(); ++i)
            cairo_line_to(cr_, points[i].x, points[i].y);
        stroke_current(stroke);
    }

    void circle(CanvasPoint centre, double radius, const CanvasFill* fill,
                const CanvasStroke& outline) override {
        if (finished_ || !(radius > 0.0)) return;
        cairo_new_path(cr_);
        cairo_arc(cr_, centre.x, centre.y, radius, 0.0, 2.0 * std::numbers::pi);
        cairo_close_path(cr_);
        if (fill != nullptr) {
            set_source(cr_, fill->colour, fill->opacity);
            cairo_fill_preserve(cr_);
        }
        stroke_current(outline);
    }

    void text(CanvasPoint at, std::string_view text, const CanvasText& style) override {
        if (finished_ || text.empty()) return;
        const std::string shown = printable(text);
        cairo_save(cr_);
        select_font(cr_, style);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, shown.c_str(), &extents);
        double start = 0.0;
        if (style.anchor == TextAnchor::Middle) start = -extents.x_advance / 2.0;
        if (style.anchor == TextAnchor::End) start = -extents.x_advance;
        cairo_translate(cr_, at.x, at.y);
        // Counter-clockwise on the picture, whose y runs downwards.
        cairo_rotate(cr_, -style.rotation * std::numbers::pi / 180.0);
        cairo_new_path(cr_);
        cairo_move_to(cr_, start, 0.0);
        set_source(cr_, style.colour, 1.0);
        cairo_show_text(cr_, shown.c_str());
        cairo_new_path(cr_);
        cairo_restore(cr_);
    }

    double text_width(std::string_view text, const CanvasText& style) const override {
        if (text.empty()) return 0.0;
        const std::string shown = printable(text);
        cairo_save(cr_);
        select_font(cr_, style);
        cairo_text_extents_t extents;
        cairo_text_extents(cr_, shown.c_str(), &extents);
        cairo_restore(cr_);
        return extents.x_advance;
    }

    void finish() override {
        if (finished_) return;
        finished_ = true;
        cairo_status_t status = cairo_status(cr_);
        if (status == CAIRO_STATUS_SUCCESS) {
            if (kind_ == CairoOutput::Png) {
                cairo_surface_flush(surface_);
                status =
                    cairo_surface_write_to_png_stream(surface_, &CairoCanvas::write_stream, this);
            } else {
                cairo_surface_finish(surface_);
                status = cairo_surface_status(surface_);
            }
        }
        if (status != CAIRO_STATUS_SUCCESS) {
            out_.reset();
            raise_io_error(IoErrorKind::Write, place_, cairo_status_to_string(status));
        }
        try {
            finish_replacement(*out_);
        } catch (...) {
            out_.reset();
            throw;
        }
        out_.reset();
    }

  private:
    static cairo_status_t write_stream(void* closure, const unsigned char* data,
                                       unsigned int length) {
        auto* canvas = static_cast<CairoCanvas*>(closure);
        if (!canvas->out_) return CAIRO_STATUS_SUCCESS;
        try {
            write_replacement(*canvas->out_,
                              std::string_view(reinterpret_cast<const char*>(data), length));
        } catch (...) {
            return CAIRO_STATUS_WRITE_ERROR;
        }
        return CAIRO_STATUS_SUCCESS;
    }

    // Strokes the current path when the stroke has a width, and clears the path.
    void stroke_current(const CanvasStroke& stroke) {
        if (stroke.width > 0.0) {
            set_source(cr_, stroke.colour, stroke.opacity);
            cairo_set_line_width(cr_, stroke.width);
            cairo_stroke(cr_);
        }
        cairo_new_path(cr_);
    }

    CairoOutput kind_;
    std::string place_file_;
    IoPlace place_;
    std::optional<FileReplacement> out_; // the file being written, until it is in place
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    bool finished_ = false;
};

} // namespace

bool cairo_available() {
    return true;
}

} // namespace gw

// cairo keeps the fonts it has looked up through fontconfig until the process ends, in caches
// the leak checker of a sanitizer build cannot follow; it is told to pass them over.
#if defined(__SANITIZE_ADDRESS__)
#define TOOLKIT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOOLKIT_LEAK_CHECKER 1
#endif
#endif
#ifdef TOOLKIT_LEAK_CHECKER
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// Without a word on standard error about it, which a program's run compares.
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
#endif

namespace gw {

std::unique_ptr<Canvas> cairo_canvas(CairoOutput kind, const std::string& path, int width,
                                     int height, const IoPlace& place) {
    return std::make_unique<CairoCanvas>(kind, path, width, height, place);
}

} // namespace gw

#else // without cairo

namespace gw {

bool cairo_available() {
    return false;
}

std::unique_ptr<Canvas> cairo_canvas(CairoOutput, const std::string&, int, int,
                                     const IoPlace& place) {
    raise_io_error(IoErrorKind::Open, place, "built without cairo, which PNG and PDF need");
}

} // namespace gw

#endif
