#include "grids/number_parsing.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace velmora {
namespace {

// std::from_chars takes no plus sign; a single one before a digit or a point is allowed.
std::string_view without_plus(std::string_view text) {
    if (text.size() > 1 && text[0] == '+' && ((text[1] >= '0' && text[1] <= '9') || text[1] == '.'))
        text.remove_prefix(1);
    return text;
}

}  // namespace

number_reading read_single(std::string_view text, float& value) {
    text = without_plus(text);
    const char* last = text.data() + text.size();
    float f = 0;
    auto [end, ec] = std::from_chars(text.data(), last, f, std::chars_format::general);
    if (end != last || ec == std::errc::invalid_argument || text.empty())
        return number_reading::not_numeric;
    if (ec == std::errc::result_out_of_range) {
        // Either beyond the float range or so small that it underflows to zero.
        double d = 0;
        auto wide = std::from_chars(text.data(), last, d, std::chars_format::general);
        if (wide.ec != std::errc() || std::fabs(d) > std::numeric_limits<float>::max())
            return number_reading::beyond_single;
        f = static_cast<float>(d);
    }
    if (!std::isfinite(f)) return number_reading::not_finite;
    value = f;
    return number_reading::number;
}

[[nodiscard]] bool read_double(std::string_view text, double& value) {
    text = without_plus(text);
    if (text.empty()) return false;
    const char* last = text.data() + text.size();
    double d = 0;
    auto [end, ec] = std::from_chars(text.data(), last, d, std::chars_format::general);
    if (end != last || ec != std::errc() || !std::isfinite(d)) return false;
    value = d;
    return true;
}

}  // namespace velmora
