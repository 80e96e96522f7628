/*
 * Turns ranges and values into round numbers and label text. nice_ticks takes its spacing from
 * nice_step, and label_decimals works out the decimals that a caller can hand to value_text or
 * grouped_text. The functions keep no state and can be called in any order.
 */
#include "maps/map_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velmora {

namespace {

// Splits the raw step into a power of ten and a factor, then snaps the factor: a span of 750 in 6
// parts gives 125, factor 1.25, step 100. The span must be above zero for the logarithm, which
// nice_ticks checks first.
double nice_step(double span, int count) {
    const double raw = span / std::max(1, count);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / power;
    return (f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10) * power;
}

}  // namespace

std::vector<double> nice_ticks(double low, double high, int count) {
    std::vector<double> ticks;
    if (!(high > low) || !std::isfinite(low) || !std::isfinite(high)) return ticks;
    const double step = nice_step(high - low, count);
    // The billionth of a step keeps a last tick that summed rounding pushes just past high, and
    // turns a near-zero one into plain 0.
    for (double v = std::ceil(low / step) * step; v <= high + step * 1e-9; v += step)
        ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    return ticks;
}

double nice_length_below(double limit) {
    if (!(limit > 0) || !std::isfinite(limit)) return 0;
    const double power = std::pow(10.0, std::floor(std::log10(limit)));
    for (const double f : {5.0, 2.0, 1.0})
        if (f * power <= limit) return f * power;
    return power;
}

int label_decimals(double low, double high) {
    const double span = std::fabs(high - low);
    if (!(span > 0)) return std::fabs(low) >= 100 ? 0 : 2;
    // A span of 50 gives one decimal, one of 0.5 three.
    return std::clamp(2 - static_cast<int>(std::floor(std::log10(span))), 0, 4);
}

std::string value_text(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return std::string(text) == "-0" ? "0" : text;
}

std::string grouped_text(double v, int decimals) {
    const std::string plain = value_text(v, decimals);
    const std::size_t sign = plain[0] == '-' ? 1 : 0;
    const std::size_t whole_end = std::min(plain.find('.'), plain.size());
    const std::size_t digits = whole_end - sign;
    if (digits < 5) return plain;
    std::string out = plain.substr(0, sign);
    for (std::size_t i = 0; i < digits; ++i) {
        // In 12345 the space goes in before i = 2, where three digits remain.
        if (i > 0 && (digits - i) % 3 == 0) out += "\u00a0";
        out += plain[sign + i];
    }
    return out + plain.substr(whole_end);
}

std::string coordinate_text(double v) {
    char text[64];
    if (v == std::floor(v))
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

std::string distance_text(double metres) {
    // 1500 reads "1.5 km", 12300 "12 km" and 0.5 "0.50 m".
    if (metres >= 1000)
        return value_text(metres / 1000, metres >= 10000 || std::fmod(metres, 1000) == 0 ? 0 : 1) +
               " km";
    return value_text(metres, metres >= 1 ? 0 : 2) + " m";
}

}  // namespace velmora
