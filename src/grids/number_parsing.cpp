#include "grids/number_parsing.h"

#include <charconv>
#include <cmath>
#include <cstdint>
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

// Powers of ten that a float holds exactly (5^10 < 2^24).
constexpr float exact_powers_of_ten[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f,
                                         1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// The common case of a grid file, a plain decimal such as "1234.5", "-3" or
// ".25" of at most a few digits, without an exponent: its digits make a whole
// number m <= 2^24 and its point a power of ten 10^k with k <= 10, both
// exact in a float, so the one correctly rounded division m / 10^k is the
// correctly rounded value of the text, the very float from_chars gives.
// False for any other text, which from_chars then reads.
bool read_short_decimal(std::string_view text, float& value) {
    const char* p = text.data();
    const char* end = p + text.size();
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    std::uint32_t whole = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; p != end; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9') {
            if (++digits > 9) return false;  // keeps the whole number below 10^9
            whole = whole * 10 + static_cast<std::uint32_t>(c - '0');
            decimals += point;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || whole > (std::uint32_t{1} << 24) || decimals > 10) return false;
    const float f = static_cast<float>(whole) / exact_powers_of_ten[decimals];
    value = negative ? -f : f;
    return true;
}

}  // namespace

number_reading read_single(std::string_view text, float& value) {
    text = without_plus(text);
    if (read_short_decimal(text, value)) return number_reading::number;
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
