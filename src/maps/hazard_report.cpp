/*
 * Builds the HTML section for a hazard class grid from two sources: the cells, which give the area
 * of each class, and the grid's metadata records, which give the matrix and the inputs behind it.
 * Only an unreadable grid stops the section; a missing record is replaced by a default or a "not
 * recorded" text. Texts from the records pass through escaped_text() before they join the markup.
 */
#include "maps/hazard_report.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "grids/grid_metadata.h"
#include "grids/grid_reading.h"
#include "maps/map_numbers.h"
#include "maps/markup_text.h"
#include "platform/file_dialogs.h"
#include "tools/hazard_matrix.h"

namespace velmora {

namespace {

// The first item with the key wins. A missing key and an empty value both give "", which callers
// treat as not recorded.
std::string record_of(const grid_metadata& records, const std::string& key) {
    for (const metadata_item& item : records)
        if (item.key == key) return item.value;
    return "";
}

QString escaped_text(const std::string& s) { return QString::fromStdString(markup_text(s)); }

QString cell(const std::string& s) { return "<td>" + escaped_text(s) + "</td>"; }

// The matrix as a table: a row per intensity, a column per return period.
QString matrix_table(const hazard_matrix& m) {
    QString t = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr>" +
                cell("intensity \\ return period");
    // Each column starts where the previous one ended, so the periods must ascend, with an
    // infinite one last: 10, 30 and infinity give 1–10, 10–30 and over 30 years.
    double from = 1;
    for (double period : m.periods) {
        t += cell(std::isinf(period)
                      ? "over " + grouped_text(from, 0) + " years"
                      : grouped_text(from, 0) + "\u2013" + grouped_text(period, 0) + " years");
        from = period;
    }
    t += "</tr>\n";
    // boxes, intensities and energies are read with the same row index and must be equally long.
    // An energy of 0 marks the row without a lower limit.
    for (std::size_t k = 0; k < m.boxes.size(); ++k) {
        t += "<tr>" +
             cell(m.intensities[k] + (m.energies[k] > 0
                                          ? " (E \u2265 " + grouped_text(m.energies[k], 0) + " kJ)"
                                          : " (any block)"));
        for (hazard_class c : m.boxes[k]) {
            const class_colour& colour = colour_of(c);
            t += QString("<td style=\"background:rgb(%1,%2,%3)\">")
                     .arg(colour.red)
                     .arg(colour.green)
                     .arg(colour.blue) +
                 escaped_text(colour.name) + "</td>";
        }
        t += "</tr>\n";
    }
    return t + "</table>\n";
}

}  // namespace

hazard_section hazard_report_section(platform& ui, const std::string& path) {
    hazard_section out;
    grid_header header;
    value_grid classes;
    // On failure the result goes back as constructed, with read false and no HTML.
    if (!show_outcome(ui, read_grid(ui, classes, header, file_name_of(path), path))) return out;
    grid_metadata records;
    std::string error;
    // Unreadable records do not end the report: clearing them drops anything partly read, and the
    // error text is not shown.
    if (!read_grid_metadata(path, records, error)) records.clear();

    // The default matrix stands unless the grid records its own rows and they parse without a
    // problem.
    hazard_matrix m = default_hazard_matrix();
    const std::string rows = record_of(records, "matrix_rows");
    if (!rows.empty()) {
        const matrix_reading read = read_matrix_record(rows);
        if (!read.problem) m = read.matrix;
    }
    std::vector<std::int64_t> cells(hazard_class_count, 0);
    for (std::int32_t r = 0; r < header.nrows; ++r)
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            const float v = classes(r, c);
            if (static_cast<double>(v) == header.nodata) continue;
            const int code = static_cast<int>(v);
            // Counts whole codes within the class range, which also keeps the index inside cells.
            // A value of 2.5 becomes code 2, differs from it and is left out.
            if (code >= 0 && code < hazard_class_count && code == v) ++cells[code];
        }

    QString h = "<h2>Hazard</h2>\n<p>" +
                escaped_text("Classes of " + file_name_of(path) +
                             ", by the intensity \u00d7 "
                             "frequency matrix (" +
                             (record_of(records, "matrix").empty() ? std::string("Swiss staircase")
                                                                   : record_of(records, "matrix")) +
                             "): a box applies where blocks of at least its energy arrive at "
                             "least once in its longest return period; a cell takes the highest "
                             "box that applies.") +
                "</p>\n" + matrix_table(m);
    const double cell_area = header.dx * header.dy;
    h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr>" + cell("class") +
         cell("cells") + cell("area m\u00b2") + cell("area ha") + "</tr>\n";
    // Highest class first. Class 0 is counted above but gets no row. With cells of 5 m by 5 m, 400
    // cells make 10000 m², or 1 ha.
    for (int code = hazard_class_count - 1; code >= 1; --code) {
        const double area = static_cast<double>(cells[code]) * cell_area;
        h += "<tr>" + cell(class_name(static_cast<hazard_class>(code))) +
             cell(grouped_text(static_cast<double>(cells[code]), 0)) + cell(grouped_text(area, 0)) +
             cell(grouped_text(area / 10000.0, 2)) + "</tr>\n";
    }
    h += "</table>\n";

    std::string rate = record_of(records, "release_rate");
    // A single recorded rate takes precedence over a rate grid; the grid's name is used only when
    // no such rate is recorded.
    rate = !rate.empty() ? rate + " blocks a year from every source cell"
                         : (!record_of(records, "release_rate_grid").empty()
                                ? "the rates of " + record_of(records, "release_rate_grid")
                                : std::string("not recorded"));
    std::string slopes = "not recorded";
    if (record_of(records, "slope_distribution") == "normal")
        slopes = "normal, mean " + record_of(records, "slope_mean") +
                 "\u00b0, standard deviation " + record_of(records, "slope_sd") + "\u00b0";
    else if (record_of(records, "slope_distribution") == "uniform")
        slopes = "uniform over " + record_of(records, "slope_range") + "\u00b0";
    // Added whatever the distribution, so it can also follow "not recorded".
    if (!record_of(records, "lowest_slope").empty())
        slopes += "; cones followed down to " + record_of(records, "lowest_slope") + "\u00b0";
    std::string energies = record_of(records, "energy_thresholds_kJ");
    // The mass and speed factor are looked up only when thresholds exist, and appear as recorded,
    // blank if absent.
    energies = energies.empty()
                   ? "none recorded"
                   : energies + " kJ (blocks of " + record_of(records, "mean_block_mass") +
                         " kg, speed factor " + record_of(records, "speed_factor") + ")";
    h += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    h += "<tr>" + cell("Release rate") + cell(rate) + "</tr>\n";
    h += "<tr>" + cell("Cone slope") + cell(slopes) + "</tr>\n";
    h += "<tr>" + cell("Energy thresholds") + cell(energies) + "</tr>\n";
    h += "</table>\n<p>" +
         escaped_text(
             "The cone is an envelope of the runouts, not a trajectory model: the "
             "classes inherit its reach, and the frequencies inherit the uncertainty of "
             "the release rate, which no map shows.") +
         "</p>\n";
    // Set only once the whole section is built, so read being true means html is complete.
    out.read = true;
    out.html = h;
    return out;
}

}  // namespace velmora
