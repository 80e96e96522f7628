/*
 * Turns floats and doubles into decimal text by working on their digits rather than on binary
 * values. to_digits() makes the significant digits, round_digits() cuts them to a number of
 * decimals, and plain_text() sets the point and pads with zeros; the general form skips the
 * rounding and can switch to an exponent. The public overloads differ only in the digits they
 * start from, 15 for a double and 7 for a float.
 */
#include "grids/number_text.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace velmora {
namespace {

// A finite number as sign, significant digits and a decimal exponent:
// value = 0.d1d2d3... * 10^point, digits without trailing zeros.
struct decimal_digits {
    // Ignored when digits is empty, so zero has no sign.
    bool negative = false;
    std::string digits;  // empty for zero
    int point = 0;
};

// 1234.5 with 7 digits prints as 1.234500e+03, which gives digits "12345" and point 4. Zero, NaN
// and infinities all come back with no digits, so callers must sort out the non-finite values
// first.
decimal_digits to_digits(double value, int significant) {
    decimal_digits d;
    if (value == 0 || !std::isfinite(value)) return d;
    d.negative = value < 0;
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific,
                             significant - 1);
    std::string_view text(buf, res.ptr - buf);  // d.ddddde+XX
    auto e = text.find('e');
    std::string mantissa(text.substr(0, e));
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    for (char c : mantissa)
        if (c != '.') d.digits += c;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    d.point = exponent + 1;
    return d;
}

// Rounds the digits to `decimals` places after the point, halves away from zero.
void round_digits(decimal_digits& d, int decimals) {
    // 2.35 to one decimal has digits "235" and point 1, so 2 digits stay and the '5' after them
    // rounds up to "24", that is 2.4.
    int keep = d.point + decimals;  // digits that stay
    if (static_cast<int>(d.digits.size()) <= keep) return;
    // The first digit lies beyond the place after the last decimal, so the value is under half a
    // unit: 0.004 to one decimal becomes zero.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // The carry ran through all the kept digits: 9.96 to one decimal goes from "99" to "00"
        // and then "100" with point 2, which is 10. With no digit kept, 0.06 becomes 0.1 the same
        // way.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// Plain decimal text of the digits with between min and max decimals.
std::string plain_text(const decimal_digits& d, int min_decimals, bool always_point) {
    std::string integer, fraction;
    if (d.digits.empty()) {
        integer = "0";
    } else {
        int n = static_cast<int>(d.digits.size());
        // The three cases by example: "12" with point -2 is 0.0012, with point 4 is 1200, and with
        // point 1 is 1.2.
        if (d.point <= 0) {
            integer = "0";
            fraction.assign(-d.point, '0');
            fraction += d.digits;
        } else if (d.point >= n) {
            integer = d.digits + std::string(d.point - n, '0');
        } else {
            integer = d.digits.substr(0, d.point);
            fraction = d.digits.substr(d.point);
        }
    }
    if (static_cast<int>(fraction.size()) < min_decimals)
        fraction.append(min_decimals - fraction.size(), '0');
    std::string out;
    // A negative number rounded away to nothing is written without a sign: -0.04 to one decimal
    // gives "0.0".
    if (d.negative && !d.digits.empty()) out = "-";
    out += integer;
    if (!fraction.empty() || always_point) out += ".";
    out += fraction;
    return out;
}

std::string general_text(double value, int significant) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
    decimal_digits d = to_digits(value, significant);
    if (d.digits.empty()) return "0";
    // Judged after rounding to the significant digits. The float 1234567 stays plain, while
    // 12300000 has point 8 and becomes 1.23E+07. Small numbers never take an exponent.
    if (d.point - 1 >= significant) {
        // Exponent form: mantissa without trailing zeros, capital E, sign, two digits at least.
        std::string out = d.negative ? "-" : "";
        out += d.digits[0];
        if (d.digits.size() > 1) out += "." + d.digits.substr(1);
        int exponent = d.point - 1;
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(e.begin(), '0');
        out += (exponent < 0 ? "E-" : "E+") + e;
        return out;
    }
    return plain_text(d, 0, false);
}

std::string fixed(double value, int significant, int min_decimals, int max_decimals,
                  bool always_point) {
    // to_digits() would turn NaN and infinities into zero.
    if (!std::isfinite(value)) return general_text(value, significant);
    decimal_digits d = to_digits(value, significant);
    round_digits(d, max_decimals);
    return plain_text(d, min_decimals, always_point);
}

std::string pattern(double value, int significant, std::string_view name) {
    if (name == "0" || name == "#0") return fixed(value, significant, 0, 0, false);
    if (name == "0.0" || name == "#0.0" || name == "##0.0")
        return fixed(value, significant, 1, 1, false);
    if (name == "0.00") return fixed(value, significant, 2, 2, false);
    if (name == "##0.0#") return fixed(value, significant, 1, 2, false);
    // The point stays even for a whole number: 3 is written "3." and 3.25 "3.3".
    if (name == "#0.#") return fixed(value, significant, 0, 1, true);
    throw std::invalid_argument("unknown number pattern");
}

}  // namespace

std::string short_form(double value) { return general_text(value, 15); }
// With 15 digits the float 0.1 would show its binary error as 0.100000001490116.
std::string short_form(float value) { return general_text(value, 7); }

std::string print_form(double value) {
    std::string text = short_form(value);
    return (value < 0 ? "" : " ") + text + " ";
}
std::string print_form(float value) {
    std::string text = short_form(value);
    return (value < 0 ? "" : " ") + text + " ";
}

std::string fixed_text(double value, int min_decimals, int max_decimals, bool always_point) {
    return fixed(value, 15, min_decimals, max_decimals, always_point);
}
std::string fixed_text(float value, int min_decimals, int max_decimals, bool always_point) {
    return fixed(value, 7, min_decimals, max_decimals, always_point);
}

std::string format_pattern(double value, std::string_view name) { return pattern(value, 15, name); }
std::string format_pattern(float value, std::string_view name) { return pattern(value, 7, name); }

}  // namespace velmora
