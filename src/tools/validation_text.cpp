/*
 * Turns validation results into text and reads the slope range a user types. The CSV and the
 * summary lines share the number helpers: slopes are printed in their shortest exact form, rates
 * with fixed decimals. The parser works the other way, clearing its output first and filling it
 * only once the text has passed each check, so a failure leaves an empty list and a reason.
 */
#include "tools/validation_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "grids/number_parsing.h"

namespace velmora {

namespace {

std::string shortest(double v) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, v).ptr;
    return std::string(buffer, end);
}

std::string fixed(double v, int decimals) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

std::string degrees(const std::optional<double>& v) {
    return v ? fixed(*v, 4) + "°" : std::string("none (some of them are not reached at all)");
}

}  // namespace

std::string validation_csv(const validation_summary& s, bool points) {
    std::string out = "slope,tp,fp,fn,tn,hit_rate,false_alarm_rate,tss,blocks_reached\n";
    for (const validation_row& r : s.rows) {
        out += shortest(r.slope) + ',' + std::to_string(r.tp) + ',' + std::to_string(r.fp) + ',' +
               std::to_string(r.fn) + ',' + std::to_string(r.tn) + ',' + fixed(r.hit_rate, 6) +
               ',' + fixed(r.false_alarm_rate, 6) + ',' + fixed(r.tss, 6) + ',' +
               (points ? fixed(r.blocks_reached, 6) : std::string()) + '\n';
    }
    return out;
}

std::vector<std::string> validation_summary_lines(const validation_summary& s, bool points) {
    // Needs at least one row, with best a valid index into the rows; nothing is checked here.
    const validation_row& best = s.rows[s.best];
    const std::string what = points ? "mapped blocks" : "observed cells";
    std::vector<std::string> lines;
    lines.push_back("Study area: " + std::to_string(s.study_cells) + " cells, " +
                    std::to_string(s.observed_cells) + " of them observed" +
                    (points ? " (" + std::to_string(s.blocks) + " blocks)" : std::string()));
    lines.push_back("Area under the ROC curve: " + fixed(s.auc, 4));
    lines.push_back("Highest TSS: " + fixed(best.tss, 4) + " at a cone slope of " +
                    shortest(best.slope) + "° (hit rate " + fixed(best.hit_rate, 4) +
                    ", false-alarm rate " + fixed(best.false_alarm_rate, 4) + ")");
    lines.push_back("Steepest cone slope reaching all " + what + ": " + degrees(s.steepest_all));
    lines.push_back("Steepest cone slope reaching 95% of the " + what + ": " +
                    degrees(s.steepest_95));
    return lines;
}

bool parse_slope_list(const std::string& text, std::vector<double>& slopes, std::string& error) {
    slopes.clear();
    const auto first = text.find(':');
    // Without a first colon the second counts as missing too, so the test below stops before any
    // substr uses these positions.
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    double from = 0, to = 0, step = 0;
    if (second == std::string::npos || text.find(':', second + 1) != std::string::npos ||
        !read_double(text.substr(0, first), from) ||
        !read_double(text.substr(first + 1, second - first - 1), to) ||
        !read_double(text.substr(second + 1), step)) {
        error = "The slopes \"" + text + "\" are not of the form A:B:STEP, for instance 20:45:0.5";
        return false;
    }
    // Written as a negated "inside" so that a NaN limit is refused too; together with the order
    // test below it keeps both ends within (0, 90].
    if (!(from > 0 && to <= 90)) {
        error = "The slopes " + text + " leave the range above 0 and up to 90 degrees";
        return false;
    }
    if (!(to >= from)) {
        error = "The slopes " + text + " are upside down: " + shortest(to) + " lies below " +
                shortest(from);
        return false;
    }
    if (!(step > 0)) {
        error = "The slope step of " + text + " must be positive";
        return false;
    }
    // The small allowance keeps B when the division lands just under a whole number. 20:45:0.5
    // gives 50 and so 51 slopes; 20:21:0.3 gives 3, ending at 20.9.
    const double count = std::floor((to - from) / step + 1e-6);
    // Tested while still a double, so that the cast to int below cannot overflow.
    if (count > 100000) {
        error = "The slopes " + text + " make more than 100000 steps";
        return false;
    }
    // Each slope is computed from the start, not by adding up steps, so rounding errors do not
    // build up.
    for (int i = 0; i <= static_cast<int>(count); ++i) slopes.push_back(from + i * step);
    return true;
}

}  // namespace velmora
