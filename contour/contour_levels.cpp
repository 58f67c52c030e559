#include "contour/contour_levels.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <type_traits>

#include "system/errors.hpp"
#include "textio/free_form_lines.hpp"
#include "textio/layout.hpp"

namespace gw {

namespace {

constexpr double RANGE_TOLERANCE = 1.0e-5;

// The rounding rule on scaled values of integer type T, with its real arithmetic in type Real:
// single precision as the rule is stated, or double for ranges beyond 64-bit integers.
template <typename T, typename Real>
T truncate(Real x) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::trunc(x);
    } else {
        return static_cast<T>(x);
    }
}

template <typename T>
T modulo(T a, T b) {
    if constexpr (std::is_floating_point_v<T>) {
        return std::fmod(a, b);
    } else {
        return a % b;
    }
}

template <typename T, typename Real>
RoundedRange round_scaled(Real lo, Real hi, Real scale) {
    // lo x S - 0.5 and hi x S + 0.5 are reals: in single precision the half vanishes once the
    // scaled value passes 2^24, so whole-number data keep their own bounds (100 to 200 stays
    // 100 to 200 rather than widening to 50 to 250).
    const T a = truncate<T>(static_cast<Real>(lo * scale - Real(0.5)));
    const T b = truncate<T>(static_cast<Real>(hi * scale + Real(0.5)));
    const T range = b - a;
    const Real floor_step = static_cast<Real>(RANGE_TOLERANCE) * scale;
    Real d =
        static_cast<Real>(range) > floor_step ? static_cast<Real>(range) / Real(1.2) : floor_step;
    static constexpr int NICE[10] = {1, 2, 3, 4, 5, 6, 8, 8, 10, 10};
    T step = 1;
    T minor = 1;
    T rem = 0;
    for (int attempt = 0; attempt < 11; ++attempt) {
        d *= Real(1.2);
        const Real lg = std::log10(d);
        const int e = static_cast<int>(lg);
        const Real f = lg - static_cast<Real>(e);
        int m = static_cast<int>(std::pow(Real(10), f) + Real(0.5));
        if (m < 1) m = 1;
        if (m > 10) m = 10;
        const int nice = NICE[m - 1];
        T power = 1;
        for (int i = 0; i < e; ++i) power *= 10;
        step = static_cast<T>(nice) * power;
        int parts = 5;
        switch (nice) {
        case 2:
        case 4:
        case 8:
            parts = 4;
            break;
        case 3:
        case 6:
            parts = 3;
            break;
        default:
            parts = 5;
            break; // 1, 5 and 10
        }
        minor = truncate<T>(static_cast<Real>((static_cast<Real>(step) + Real(0.5)) / parts));
        if (minor < 1) minor = 1;
        rem = a >= 0 ? modulo<T>(a, minor) : minor - modulo<T>(-a, minor);
        if (rem + range <= step) break;
    }
    RoundedRange r;
    r.lower = static_cast<float>(static_cast<double>(a - rem) / scale);
    r.upper = static_cast<float>(static_cast<double>(a - rem + step) / scale);
    r.minor = static_cast<float>(static_cast<double>(minor) / scale);
    return r;
}

void write_line(const TextSink& show, std::initializer_list<FieldValue> items) {
    show(free_form_line(items));
}

// Levels that single precision cannot carry (data near its limits, whose range overflows) are
// refused before they are shown or used.
void refuse_unless_finite(float value, float data_min, float data_max) {
    if (std::isfinite(value)) return;
    char text[80];
    std::snprintf(text, sizeof text, "%.7g to %.7g", static_cast<double>(data_min),
                  static_cast<double>(data_max));
    refuse_input(std::string("the contour levels of the data range ") + text +
                 " are beyond the single-precision range");
}

} // namespace

RoundedRange round_contour_range(float a, float b) {
    const double lo = std::fmin(a, b);
    const double hi = std::fmax(a, b);
    // 10 to the power of the integer part of 1 - log10(tolerance).
    const double scale = std::pow(10.0, static_cast<int>(1.0 - std::log10(RANGE_TOLERANCE)));
    // Scaled bounds, the range, the steps tried (up to about 60 times the range) and the sums
    // of the rule stay inside 64 bits for magnitudes below 1.0E10 (scaled 1.0E16).
    constexpr double INTEGER_LIMIT = 1.0e16;
    if (std::fabs(lo * scale) < INTEGER_LIMIT && std::fabs(hi * scale) < INTEGER_LIMIT) {
        return round_scaled<std::int64_t, float>(static_cast<float>(lo), static_cast<float>(hi),
                                                 static_cast<float>(scale));
    }
    return round_scaled<double, double>(lo, hi, scale);
}

void set_contour_levels(const TextSink& show, const ContourProgram& program,
                        const MapParameters& params, float& zmin, float& zmax,
                        ContourLevels& levels, const TextSink& notes) {
    levels.level = params.levels;
    int nlevs = params.nlevs;
    float zstp = 0.0f;
    const float data_min = zmin;
    const float data_max = zmax;
    write_line(show, {text_value(" zn, zm, zstp"), single_value(zmin), single_value(zmax),
                      single_value(0.0f)});
    if (program.level_rule == LevelRule::RoundedRange) {
        const RoundedRange r = round_contour_range(zmin, zmax);
        for (float v : {r.lower, r.upper, r.minor}) refuse_unless_finite(v, data_min, data_max);
        zmin = r.lower;
        zmax = r.upper;
        zstp = r.minor * 0.5f;
        write_line(show, {text_value(" zn, zm, zstp"), single_value(zmin), single_value(zmax),
                          single_value(zstp)});
        write_line(show, {text_value(" nlevs"), int_value(nlevs)});
    } else {
        zstp = (zmax - zmin) * 0.25f;
        refuse_unless_finite(zstp, data_min, data_max);
        write_line(show, {text_value(" zn, zm, zstp"), single_value(zmin), single_value(zmax),
                          single_value(zstp)});
        write_line(show, {text_value(" nlevs "), int_value(nlevs)});
    }
    // Written free-form, as the contour programs' other stop messages.
    if (std::abs(nlevs) > program.max_level_code)
        refuse_with_message("  Abs nlevs is too big", "contour.def: the level code (nlevs) " +
                                                          std::to_string(nlevs) + " is beyond " +
                                                          std::to_string(program.max_level_code) +
                                                          ", the most this program takes");

    // A code above 100 marks an interval (the first listed value); a code that is the count of
    // the listed values itself is a list (conarc lists up to 355 levels).
    bool interval =
        std::abs(nlevs) > 100 && levels.level.size() != static_cast<std::size_t>(std::abs(nlevs));
    if (nlevs == 0) {
        if (levels.level.empty()) levels.level.push_back(0.0f);
        levels.level[0] = zstp;
        nlevs = 101;
        interval = true;
    }
    if (interval) {
        const float s = nlevs > 0 ? levels.level[0] : levels.level[0] * 0.01f * (zmax - zmin);
        levels.level.clear();
        for (int k = 1; k <= program.max_interval_levels; ++k) {
            const float v = zmin + static_cast<float>(k) * s;
            if (v > zmax) break;
            levels.level.push_back(v);
        }
        nlevs = static_cast<int>(levels.level.size());
        const float beyond = zmin + static_cast<float>(program.max_interval_levels + 1) * s;
        if (notes && s > 0.0f && nlevs == program.max_interval_levels && !(beyond > zmax)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "the level interval %g gives more than %d levels from %g to %g; only "
                          "the first %d are drawn, up to %g",
                          static_cast<double>(s), program.max_interval_levels,
                          static_cast<double>(zmin), static_cast<double>(zmax),
                          program.max_interval_levels, static_cast<double>(levels.level.back()));
            notes(text);
        }
    } else if (nlevs < 0) {
        nlevs = -nlevs;
        for (int k = 0; k < nlevs; ++k) {
            levels.level[static_cast<std::size_t>(k)] =
                zmin + levels.level[static_cast<std::size_t>(k)] * 0.01f * (zmax - zmin);
        }
    }
    levels.level.resize(static_cast<std::size_t>(nlevs));

    if (program.level_rule == LevelRule::RoundedRange && params.cilog > 0.0f && nlevs > 0 &&
        zmax - zmin > 1.0e-20f &&
        std::fabs(levels.level.back() - levels.level.front()) / (zmax - zmin) > 10.0f) {
        // The levels are given in data units while the data were logged.
        for (float& v : levels.level) v = v > 0.0f ? std::log10(v) : zmin;
    }

    for (float v : levels.level) refuse_unless_finite(v, data_min, data_max);

    static const Layout level_layout = compile_layout("(10F8.1)");
    std::string text;
    if (levels.level.empty()) {
        text = "\n";
    } else {
        format_singles(level_layout, levels.level, text);
    }
    show(text);
    const std::string_view label =
        program.level_rule == LevelRule::RoundedRange ? "  nlevs =" : "  nlevs = ";
    write_line(show, {text_value(label), int_value(nlevs), single_value(zmin), single_value(zstp),
                      single_value(zmax)});
    levels.nlevs = nlevs;
    levels.zstp = zstp;
    levels.done = true;
}

} // namespace gw
