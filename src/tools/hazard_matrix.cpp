/*
 * Turns the text of a hazard matrix into rows and columns, and those back into a one-line record.
 * read_hazard_matrix goes line by line: the first line that is not blank sets the periods, and
 * with them the width of the later lines, and the first problem found ends the reading.
 * read_matrix_record rebuilds lines from a record and hands them to the same reader, so both forms
 * obey the same rules. Names, energies and boxes grow together, so index k means the same row in
 * all three.
 */
#include "tools/hazard_matrix.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "grids/number_text.h"

namespace velmora {

namespace {

// Indexed by class code, so the order must follow hazard_class. class_named searches the same
// names, so renaming one also changes what the reader accepts.
constexpr class_colour colours[hazard_class_count] = {
    {"none", 255, 255, 255},  {"residual", 255, 250, 215}, {"low", 255, 235, 0},
    {"medium", 40, 100, 230}, {"high", 230, 20, 30},
};

// default_hazard_matrix parses this text and takes only the matrix from the result, so an edit
// must still satisfy read_hazard_matrix.
constexpr std::string_view swiss_staircase =
    "intensity,lowest energy kJ,30,100,300,inf\n"
    "strong,300,high,high,high,residual\n"
    "medium,30,high,medium,medium,residual\n"
    "weak,0,medium,low,low,residual\n";

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    // The '\r' goes too, so that the last field of a line with a Windows ending still matches a
    // class name.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> fields_of(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t comma = line.find(',');
        // After the last comma the find gives npos and substr takes the rest. Empty fields are
        // kept: "a,,b" gives three and "a," gives two, which lets the width check see them.
        fields.push_back(trimmed(line.substr(0, comma)));
        if (comma == std::string_view::npos) return fields;
        line.remove_prefix(comma + 1);
    }
}

bool number_of(std::string_view text, double& value) {
    if (text == "inf") {
        value = std::numeric_limits<double>::infinity();
        return true;
    }
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // stop == end refuses trailing text such as "30 kJ"; isfinite refuses "nan" and the other
    // spellings of infinity that from_chars accepts.
    return error == std::errc{} && stop == end && std::isfinite(value);
}

std::optional<hazard_class> class_named(std::string_view name) {
    for (std::int32_t c = 0; c < hazard_class_count; ++c)
        if (name == colours[c].name) return static_cast<hazard_class>(c);
    return std::nullopt;
}

std::string at_line(std::size_t line, const std::string& problem) {
    return "line " + std::to_string(line) + ": " + problem;
}

}  // namespace

// c must be one of the five classes; no_hazard_data has no entry here.
const class_colour& colour_of(hazard_class c) { return colours[static_cast<std::int32_t>(c)]; }

const char* class_name(hazard_class c) { return colour_of(c).name; }

std::string_view default_hazard_matrix_text() { return swiss_staircase; }

const hazard_matrix& default_hazard_matrix() {
    // Parsed once, on the first call; the returned reference stays valid for later callers.
    static const hazard_matrix m = read_hazard_matrix(swiss_staircase).matrix;
    return m;
}

matrix_reading read_hazard_matrix(std::string_view text) {
    matrix_reading out;
    hazard_matrix& m = out.matrix;
    std::size_t number = 0;
    bool header_read = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = trimmed(text.substr(0, end));
        // A last line without a newline is consumed whole; npos + 1 would wrap to 0, remove
        // nothing and repeat the line for ever.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before blank lines are skipped, so a message gives the line's place in the text.
        ++number;
        if (line.empty()) continue;
        const std::vector<std::string_view> fields = fields_of(line);
        if (!header_read) {
            header_read = true;
            if (fields.size() < 3) {
                out.problem = at_line(number,
                                      "give two labels and the longest return period "
                                      "of each column [years]");
                return out;
            }
            for (std::size_t i = 2; i < fields.size(); ++i) {
                double period = 0;
                if (!number_of(fields[i], period) || !(period > 0)) {
                    out.problem = at_line(number, "return period \"" + std::string(fields[i]) +
                                                      "\": give years above 0, or inf");
                    return out;
                }
                // The strict comparison refuses repeated periods and lets inf stand only in the
                // last column.
                if (!m.periods.empty() && !(period > m.periods.back())) {
                    out.problem = at_line(number, "the return periods must ascend");
                    return out;
                }
                m.periods.push_back(period);
            }
            continue;
        }
        if (fields.size() != m.periods.size() + 2) {
            out.problem = at_line(number, "an intensity needs its name, its lowest energy and " +
                                              std::to_string(m.periods.size()) + " classes");
            return out;
        }
        double energy = 0;
        // number_of lets "inf" through for the periods, so an energy has to exclude it here.
        if (!number_of(fields[1], energy) || energy < 0 || std::isinf(energy)) {
            out.problem = at_line(
                number, "lowest energy \"" + std::string(fields[1]) + "\": give kJ, 0 or more");
            return out;
        }
        // Compares parsed values, so "30" and "30.0" count as the same energy. matrix_energies
        // relies on this to list each one once.
        if (std::find(m.energies.begin(), m.energies.end(), energy) != m.energies.end()) {
            out.problem = at_line(number, "two intensities with the same lowest energy");
            return out;
        }
        // Filled aside and stored only once all its classes are known, so a refused line leaves
        // the matrix's lists equally long.
        std::vector<hazard_class> row;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            const auto c = class_named(fields[i]);
            if (!c) {
                out.problem = at_line(number, "class \"" + std::string(fields[i]) +
                                                  "\": give none, residual, low, medium or high");
                return out;
            }
            row.push_back(*c);
        }
        m.intensities.emplace_back(fields[0]);
        m.energies.push_back(energy);
        m.boxes.push_back(std::move(row));
    }
    if (m.intensities.empty()) out.problem = "no intensity: give one line per intensity class";
    return out;
}

std::string matrix_record(const hazard_matrix& m) {
    // The reader does not keep the two header labels, so a record carries these fixed ones.
    std::string text = "intensity,lowest energy kJ";
    for (double t : m.periods) text += "," + (std::isinf(t) ? std::string("inf") : short_form(t));
    for (std::size_t k = 0; k < m.boxes.size(); ++k) {
        text += "; " + m.intensities[k] + "," + short_form(m.energies[k]);
        for (hazard_class c : m.boxes[k]) text += std::string(",") + class_name(c);
    }
    return text;
}

matrix_reading read_matrix_record(std::string_view record) {
    std::string text;
    std::size_t from = 0;
    while (from <= record.size()) {
        std::size_t at = record.find("; ", from);
        if (at == std::string_view::npos) at = record.size();
        text += std::string(record.substr(from, at - from)) + "\n";
        // Skips the two characters of "; ". With no separator left, at is the record's size, and
        // from passes it and ends the loop.
        from = at + 2;
    }
    // Each part has become one line, so the line number in a problem counts parts, the header
    // being 1.
    return read_hazard_matrix(text);
}

std::vector<double> matrix_energies(const hazard_matrix& m) {
    std::vector<double> e;
    // A row of energy 0 uses the grid of all blocks and needs none of its own; the default matrix
    // gives 30, 300.
    for (double v : m.energies)
        if (v > 0) e.push_back(v);
    std::sort(e.begin(), e.end());
    return e;
}

}  // namespace velmora
