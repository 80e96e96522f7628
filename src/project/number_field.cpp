/*
 * Turns text into a double in two steps: a strict check of the spelling, then the conversion. The
 * check alone decides which spellings count as a number, so the conversion sees only plain decimal
 * text.
 */
#include "project/number_field.h"

#include <cctype>
#include <charconv>
#include <string>
#include <system_error>

namespace velmora {
namespace {

// The cast matters because isdigit is undefined for the negative values a plain char can hold.
[[nodiscard]] bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// True when text is exactly [sign] (digits [. [digits]] | . digits) [e|E [sign] digits].
[[nodiscard]] bool is_decimal_form(std::string_view text) {
    // One cursor runs through the whole text; digits() moves it past a run of digits and returns
    // the run's length.
    std::size_t i = 0;
    auto digits = [&] {
        std::size_t start = i;
        while (i < text.size() && is_digit(text[i])) ++i;
        return i - start;
    };
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t mantissa = digits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        mantissa += digits();
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and "+" do not.
    if (mantissa == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        if (digits() == 0) return false;
    }
    return i == text.size();
}

}  // namespace

std::optional<double> numeric_value(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // Refuses "inf" and "nan", which from_chars would accept, and empty text, on which front()
    // below would be undefined.
    if (!is_decimal_form(text)) return std::nullopt;

    // from_chars takes no leading plus sign.
    bool negative = text.front() == '-';
    if (text.front() == '+' || negative) text.remove_prefix(1);
    double value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "1e999" has a valid form but ends here, out of range.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return negative ? -value : value;
}

}  // namespace velmora
