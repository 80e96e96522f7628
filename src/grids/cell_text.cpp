#include "grids/cell_text.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "grids/number_text.h"

namespace velmora {
namespace {

// "#0.0" first writes a float with 7 significant digits and then rounds that
// text to one decimal, halves away from zero. With y = |v| * 10 (exact in
// double) and y in [10^E, 10^(E+1)), the 7-digit text of y has spacing
// s = 10^(E-6). For E < 6 it reaches the next whole number exactly when
// frac(y) lies above 0.5 - s/2; that decimal threshold is never a binary
// fraction, so frac(y) never equals it, and values too close to the double
// threshold go the exact way. For E = 6 the spacing is 1 and an exact half
// rounds to even, as the 7-digit text does.
constexpr std::array<double, 6> round_up_above = {0.5 - 5e-7, 0.5 - 5e-6, 0.5 - 5e-5,
                                                  0.5 - 5e-4, 0.5 - 5e-3, 0.5 - 5e-2};
constexpr double threshold_margin = 1e-9;

char* write_exactly(char* out, float value) {
    std::string text = format_pattern(value, "#0.0");
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

}  // namespace

char* write_tenths(char* out, float value) {
    double magnitude = std::fabs(static_cast<double>(value));
    if (!(magnitude < 1e6)) return write_exactly(out, value);  // also NaN and infinity
    double y = magnitude * 10.0;
    long long tenths = 0;
    if (y < 1.0) {
        if (y >= 0.49) return write_exactly(out, value);
    } else {
        double whole = std::floor(y);
        double fraction = y - whole;
        tenths = static_cast<long long>(whole);
        if (y >= 1e6) {
            if (fraction > 0.5 || (fraction == 0.5 && (tenths & 1))) ++tenths;
        } else {
            int e = y < 10 ? 0 : y < 100 ? 1 : y < 1e3 ? 2 : y < 1e4 ? 3 : y < 1e5 ? 4 : 5;
            double threshold = round_up_above[e];
            if (std::fabs(fraction - threshold) < threshold_margin)
                return write_exactly(out, value);
            if (fraction > threshold) ++tenths;
        }
    }
    if (value < 0 && tenths != 0) *out++ = '-';
    out = std::to_chars(out, out + max_cell_text, tenths / 10).ptr;
    *out++ = '.';
    *out++ = static_cast<char>('0' + tenths % 10);
    return out;
}

char* write_decimals(char* out, float value, int decimals) {
    if (decimals == 1 || !std::isfinite(value)) return write_tenths(out, value);
    // At most 39 digits before the point for a float.
    const std::string text = fixed_text(static_cast<double>(value), decimals, decimals);
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* write_code(char* out, std::int32_t code) {
    return std::to_chars(out, out + max_cell_text, code).ptr;
}

}  // namespace velmora
