/*
 * Writes doubles in the program's usual form and parses the result back, turning to the shortest
 * exact text only when the value would change.
 */
#include "grids/exact_text.h"

#include <charconv>
#include <cmath>

#include "grids/number_parsing.h"
#include "grids/number_text.h"

namespace velmora {
namespace {

bool reads_back(const std::string& text, double value) {
    double back = 0;
    return read_double(text, back) && back == value;
}

}  // namespace

std::string round_trip_text(double value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string exact_pattern(double value, std::string_view pattern) {
    std::string text = format_pattern(value, pattern);
    // Infinities and NaN keep the pattern's text, as NaN never equals itself and would fail the
    // comparison.
    if (!std::isfinite(value) || reads_back(text, value)) return text;
    return round_trip_text(value);
}

std::string exact_print_form(double value) {
    std::string text = short_form(value);
    if (std::isfinite(value) && !reads_back(text, value)) text = round_trip_text(value);
    // The minus sign takes the place of the leading blank: 2 gives " 2 " and -2 gives "-2 ".
    return (value < 0 ? "" : " ") + text + " ";
}

}  // namespace velmora
