/*
 * Writes the report of a result as a self-contained HTML file or as a PDF. make_report loads the
 * inputs, prepares the map, counts the statistics, draws the pictures and only then opens the
 * output. Both formats share report_html, which joins the tables into one page; they differ in
 * where the pictures come from and how wide the map is. Hashing runs beside the drawing and is
 * collected before the page is built. The statistics must be taken before shade_map, which may
 * reduce the map's grids to the picture's pixels.
 */
#include "maps/run_report.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <future>

#include "grids/coordinate_system.h"
#include "grids/metre_units.h"
#include "maps/hazard_report.h"
#include "maps/map_command.h"
#include "maps/map_files.h"
#include "maps/map_numbers.h"
#include "maps/markup_text.h"
#include "maps/png_encoding.h"
#include "maps/result_warnings.h"
#include "platform/ascii_case.h"
#include "platform/file_checksum.h"
#include "platform/file_dialogs.h"
#include "platform/file_replacement.h"
#include "tools/value_statistics.h"

namespace velmora {

namespace {

constexpr const char* caveats =
    "The cone is an envelope of reach, not a trajectory: it marks where a block may arrive, not "
    "the path it takes. Velocities and energies from the energy line are upper bounds of what a "
    "block reaches.";

// Text from projects, files and headers passes through here before it is joined to the markup, so
// that a comment such as "a < b" cannot open a tag.
QString escaped(const std::string& s) { return QString::fromStdString(markup_text(s)); }

std::string fixed(double v, int decimals) { return value_text(v, decimals); }

// Runs inside a future, away from the user interface: a file that cannot be hashed gets this text
// in its table cell, the error is dropped, and the report is still written.
std::string sha256_of(const std::string& path) {
    std::string digest, error;
    return sha256_of_file(path, digest, error) ? digest : "(not readable)";
}

// Bars of the histogram's cells over the value axis, with round values
// along it and the largest count at the top of the count axis.
QImage histogram_picture(const value_statistics& s, const std::string& heading) {
    // The plot area spans x 70 to 700 and y 20 to 250; the margins hold the counts on the left and
    // the value labels and heading below.
    QImage image(720, 300, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    p.setFont(font);
    const QRectF area(70, 20, 630, 230);
    // Starts at 1, not 0, so that a histogram without bins or with nothing but empty ones does not
    // divide by zero below.
    std::size_t most = 1;
    for (const histogram_bin& b : s.histogram) most = std::max(most, b.cells);
    // The width is shared evenly: 30 bins get 21 pixels each, of which the bar fills 19, leaving a
    // pixel free on either side.
    const double w = area.width() / std::max<std::size_t>(1, s.histogram.size());
    for (std::size_t i = 0; i < s.histogram.size(); ++i) {
        // Heights are relative to the fullest bin: one with half its cells is 115 of the 230
        // pixels tall and starts at y 135.
        const double h = area.height() * s.histogram[i].cells / static_cast<double>(most);
        p.fillRect(QRectF(area.left() + i * w + 1, area.bottom() - h, w - 2, h),
                   QColor(0x21, 0x91, 0x8c));
    }
    p.setPen(Qt::black);
    p.drawLine(area.bottomLeft(), area.bottomRight());
    p.drawLine(area.bottomLeft(), area.topLeft());
    const QFontMetricsF fm(font);
    // Draws a tick and centres its label under it, moved inward where it would leave the image. A
    // 60 pixel label at x 700 would start at 670 and is held at 660, the last place where it fits.
    // The clamp needs a label no wider than the image.
    auto label_below = [&](double x, const QString& label) {
        p.drawLine(QPointF(x, area.bottom()), QPointF(x, area.bottom() + 5));
        const double half = fm.horizontalAdvance(label) / 2;
        p.drawText(QPointF(std::clamp(x - half, 0.0, image.width() - 2 * half), area.bottom() + 20),
                   label);
    };
    // One number of decimals, chosen from the whole range, serves the end labels and the ticks
    // between them alike.
    const int decimals = label_decimals(s.minimum, s.maximum);
    label_below(area.left(), QString::fromStdString(fixed(s.minimum, decimals)));
    label_below(area.right(), QString::fromStdString(fixed(s.maximum, decimals)));
    // With a single value the span is zero and the tick positions would divide by it; the two end
    // labels are then the whole axis.
    if (s.maximum > s.minimum) {
        const double span = s.maximum - s.minimum;
        // Ticks within a tenth of the span of either end are left out, as their labels could run
        // into the end labels: on an axis from 0 to 50 a tick at 4 is dropped and one at 10 stays.
        for (const double v : nice_ticks(s.minimum, s.maximum, 6))
            if (v - s.minimum > 0.1 * span && s.maximum - v > 0.1 * span)
                label_below(area.left() + (v - s.minimum) / span * area.width(),
                            QString::fromStdString(fixed(v, decimals)));
    }
    const QString top = QString::number(static_cast<qulonglong>(most));
    p.drawText(QPointF(area.left() - 6 - fm.horizontalAdvance(top), area.top() + 5), top);
    p.drawText(
        QPointF(area.left() - 6 - fm.horizontalAdvance(QStringLiteral("0")), area.bottom() + 5),
        QStringLiteral("0"));
    p.drawText(QPointF(area.left(), area.bottom() + 42),
               QString::fromStdString(heading) + QStringLiteral(" \u2014 cells in each class"));
    return image;
}

// One line of the input table. The header is borrowed from the loaded inputs, which must outlive
// this list; sha256 stays empty until make_report collects the digests.
struct input_file {
    std::string role;
    std::string path;
    const grid_header* header;
    std::string sha256;
};

// The SHA-256 of each file, every file on a thread of its own while the
// report is drawn (or in turn when no thread can be started).
std::vector<std::future<std::string>> digests_of(const std::vector<input_file>& files) {
    // The futures keep the order of files, since make_report pairs them by index. std::async
    // copies the path, so a task does not refer back to the list. Destroying such a future waits
    // for a task already started, so an early return from make_report may still wait for the
    // hashing.
    std::vector<std::future<std::string>> digests;
    for (const input_file& f : files)
        digests.push_back(
            std::async(std::launch::async | std::launch::deferred, sha256_of, f.path));
    return digests;
}

// Both arguments go in as markup: a caller escapes whatever is not a literal of its own.
QString row(const QString& name, const QString& value) {
    return "<tr><th align=\"left\">" + name + "</th><td>" + value + "</td></tr>\n";
}

// Lists the settings behind the result, which need not be those of the project at hand:
// make_report passes the recorded ones when it has them.
QString parameters_table(const project_parameters& p) {
    QString t = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    t += row("Comment", escaped(p.comment));
    t += row("Project file", escaped(p.project_file_name));
    t += row("Cone slope", escaped(fixed(p.cone_angle, 2) + "\u00b0"));
    t += row("Output type", escaped(std::to_string(p.method) + " (" +
                                    quantity_heading(quantity_of_method(p.method)) + ")"));
    // Here and in the next row only the value 1 is tested; any other number reads as the second
    // choice.
    t += row("Value method", p.value_method == 1 ? "mean" : "maximum");
    t += row("Source cells used",
             p.use_all_values == 1 ? "all" : "border cells of each source area");
    // Option 0 is no limit and 1 a fixed azimuth, where 90 with a range of 15 prints as 90.0° ±
    // 15.0°; any other option reads as a direction for each source cell.
    t += row("Direction limit",
             escaped(p.angle_option == 0 ? std::string("none")
                     : p.angle_option == 1
                         ? "one direction: azimuth " + fixed(p.direction_angle, 1) +
                               "\u00b0 \u00b1 " + fixed(p.range_direction, 1) + "\u00b0"
                         : "each source cell's direction \u00b1 " + fixed(p.range_direction, 1) +
                               "\u00b0"));
    // The row appears only when the test was on, so its absence from a report means that it was
    // off.
    if (p.line_of_sight == 1)
        t += row("Line of sight",
                 escaped("on: the ground between a source and a cell stays below their sight "
                         "line plus a tolerance of " +
                         fixed(p.line_of_sight_tolerance, 2) + " m"));
    // The mass counts for energies only, the speed factor for velocities and
    // energies; a reader should not wonder what a mass of 0 kg did to a reach.
    t += row("Mean block mass", escaped(fixed(p.mean_block_mass, 1) + " kg" +
                                        (p.method == 2 ? "" : " (not used: energies only)")));
    // Method 2 stands for energies and 3 for velocities, here as in the mass row above. The value
    // is printed in either case, with the note added where it had no effect on the result.
    t += row("Speed factor", escaped(fixed(p.speed_factor, 3) +
                                     (p.method == 2 || p.method == 3
                                          ? ""
                                          : " (not used: velocities and energies only)")));
    t += row("Output file", escaped(p.output_file_name));
    return t + "</table>\n";
}

// Distances are measured on the DEM: without a system its cells are taken
// as metres, which the report says.
std::string system_text(const grid_header& h, bool dem) {
    // A named system is shown for any file; the role matters only when there is none, since the
    // DEM alone sets how distances are measured.
    const std::string name = coordinate_system_name(h.coordinate_system);
    if (!name.empty()) return name;
    return dem ? unknown_system_text : "not given in the file";
}

// Needs the digests filled in already. The role is compared with the literal "DEM" that
// make_report gives, so renaming it there would change the text for a missing coordinate system.
QString inputs_table(const std::vector<input_file>& files) {
    QString t =
        "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n<tr><th>File</th><th>Name</th>"
        "<th>Size in cells</th><th>Cell size</th><th>Coordinate system</th><th>SHA-256</th></tr>\n";
    for (const input_file& f : files) {
        const grid_header& h = *f.header;
        t += "<tr><td>" + escaped(f.role) + "</td><td>" + escaped(file_name_of(f.path)) +
             "</td><td>" + escaped(std::to_string(h.ncols) + " \u00d7 " + std::to_string(h.nrows)) +
             "</td><td>" + escaped(fixed(h.dx, 3) + " m") + "</td><td>" +
             escaped(system_text(h, f.role == "DEM")) + "</td><td><tt>" + escaped(f.sha256) +
             "</tt></td></tr>\n";
    }
    t += "</table>\n";
    // Feet taken for metres would put every distance and height out by a
    // third: the report says which input was converted on reading.
    for (const input_file& f : files) {
        const std::string note = units_note(*f.header);
        if (!note.empty()) t += "<p>" + escaped(file_name_of(f.path) + ": " + note) + "</p>\n";
    }
    return t;
}

// The record is absent when a result file is reported without a run; the table then says so in
// place of engine, threads and time.
QString run_table(const std::optional<run_record>& run) {
    QString t = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    t += row("Version", escaped(std::string("VELMORA ") + VELMORA_VERSION));
    if (run) {
        // A record of 0 threads stands for all cores and is resolved on the machine that writes
        // the report: where Qt counts 8 it reads "8 (all cores)", while a recorded 4 reads "4".
        const int threads = run->threads > 0 ? run->threads : QThread::idealThreadCount();
        t += row("Engine", escaped(run->engine));
        t += row("Threads",
                 escaped(std::to_string(threads) + (run->threads == 0 ? " (all cores)" : "")));
        t += row("Run time", escaped(fixed(run->seconds, 2) + " s"));
    } else {
        t += row("Run", "not part of this report: the result file was read as it stands");
    }
    return t + "</table>\n";
}

QString statistics_table(const value_statistics& s, map_quantity q) {
    const std::string unit = quantity_unit(q);
    const std::string with_unit = unit.empty() ? "" : " " + unit;
    // At least two decimals, and more when label_decimals asks for them, so that close figures
    // such as the median and the 95th percentile can be told apart.
    const int decimals = std::max(2, label_decimals(s.minimum, s.maximum));
    QString t = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
    t += row("Cells reached", escaped(grouped_text(static_cast<double>(s.cells), 0)));
    t += row("Area reached", escaped(grouped_text(s.area_m2, 0) +
                                     " m\u00b2 = " + grouped_text(s.area_ha, 2) + " ha"));
    // Appears only when cells were set apart, so that a reader who adds up the reached cells finds
    // the rest.
    if (s.left_out > 0)
        t += row("Source cells reached", escaped(grouped_text(static_cast<double>(s.left_out), 0) +
                                                 " (apart: not in the figures of this table)"));
    // A reach grid only marks cells, so its minimum or median would say nothing; without counted
    // cells there is nothing to rank.
    if (q != map_quantity::reach && s.cells > 0) {
        t += row("Minimum", escaped(fixed(s.minimum, decimals) + with_unit));
        t += row("Median", escaped(fixed(s.median, decimals) + with_unit));
        t += row("95th percentile", escaped(fixed(s.percentile_95, decimals) + with_unit));
        t += row("Maximum", escaped(fixed(s.maximum, decimals) + with_unit));
    }
    return t + "</table>\n";
}

// The report as HTML; the pictures' sources are given (data URLs for a
// self-contained file, resource names for the PDF).
// The map is shown map_width pixels wide; 0 leaves it at its own width, no
// wider than the page.
QString report_html(const report_request& r, const project_parameters& made_with,
                    const std::vector<input_file>& files, const std::vector<std::string>& warnings,
                    const value_statistics& s, map_quantity q, bool sources_known,
                    const QString& map_source, const QString& histogram_source, int map_width,
                    const QString& hazard) {
    QString h =
        "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" +
        escaped("VELMORA report: " + r.project.comment) +
        "</title>\n<style>body{font-family:'Liberation Sans',Arial,sans-serif;max-width:60em;"
        "margin:1em auto}table{border-collapse:collapse}img{max-width:100%}</style>"
        "</head><body>\n";
    // The heading falls back on the project's file name when the project has no comment.
    h += "<h1>" +
         escaped("Rockfall reach: " + (r.project.comment.empty()
                                           ? file_name_of(r.project.project_file_name)
                                           : r.project.comment)) +
         "</h1>\n";
    // Placed ahead of the tables so that a reader meets the warnings before the figures they
    // qualify.
    if (!warnings.empty()) {
        h += "<h2>Warnings</h2>\n<ul>\n";
        for (const std::string& w : warnings) h += "<li>" + escaped(warning_line(w)) + "</li>\n";
        h += "</ul>\n";
    }
    h += "<h2>Parameters</h2>\n" + parameters_table(made_with);
    h += "<h2>Input files</h2>\n" + inputs_table(files);
    h += "<h2>Run</h2>\n" + run_table(r.run);
    // Without a width attribute the style sheet's max-width keeps the map within the page; the PDF
    // passes a width it has fitted to its own page.
    h += "<h2>Map</h2>\n<p><img src=\"" + map_source + "\"" +
         (map_width > 0 ? " width=\"" + QString::number(map_width) + "\"" : QString()) +
         " alt=\"map of the result\"></p>\n";
    // sources_known must match the statistics: the sentence promises that source cells were
    // counted apart, which holds only if statistics_of was given their flags.
    h += "<h2>Statistics of the result</h2>\n<p>" + escaped(quantity_heading(q)) +
         (sources_known ? ", over the reached cells that are not sources (the source cells "
                          "are counted apart).</p>\n"
                        : ", over the reached cells only.</p>\n") +
         statistics_table(s, q);
    // The same condition as for the value rows of the statistics table, so the histogram and those
    // figures appear or are missing together.
    if (q != map_quantity::reach && s.cells > 0)
        h += "<p><img src=\"" + histogram_source + "\" width=\"640\" alt=\"histogram\"></p>\n";
    // Inserted unescaped, as the section is markup already.
    h += hazard;
    h += "<h2>Caveats</h2>\n<p>" + escaped(caveats) + "</p>\n</body></html>\n";
    return h;
}

// html_of(width) gives the report with its map that many pixels wide.
template <class Html>
QByteArray pdf_of(Html html_of, const QByteArray& map_png, const QByteArray& histogram_png) {
    QTextDocument document;
    QImage map_image;
    map_image.loadFromData(map_png, "PNG");
    QImage histogram;
    histogram.loadFromData(histogram_png, "PNG");
    // The names must be the ones report_html is given as picture sources, since the document looks
    // its pictures up by them. They are registered before setHtml so that they are at hand when
    // the page is laid out.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("map.png")), map_image);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("histogram.png")),
                         histogram);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner block ends the painter and then the writer before bytes is returned: the PDF
        // is complete only once painting has ended.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Set before the writer's width and height are read, since both are in pixels of this
        // resolution; the room for the map and the page size follow from them.
        writer.setResolution(144);
        writer.setTitle(QStringLiteral("VELMORA report"));
        writer.setCreator(QStringLiteral("VELMORA"));
        // The map as wide as the page's text allows, never enlarged.
        const int room = writer.width() - 2 * static_cast<int>(document.documentMargin()) - 8;
        // Drawn page by page as QTextDocument::print draws a paginated
        // document, through a painter of ours, which asks for the pictures to
        // be embedded losslessly (Flate) rather than as JPEG, so that the
        // map's colours still match its legend.
        document.setHtml(html_of(std::min(map_image.width(), room)));
        // The page size makes the document break into pages of the writer's height; without it the
        // text would be one endless page.
        const QSizeF page(writer.width(), writer.height());
        document.setPageSize(page);
        QPainter p(&writer);
        p.setRenderHint(QPainter::LosslessImageRendering, true);
        // Page i shows the strip of the document from i to i + 1 page heights, moved up to the top
        // of the sheet: with pages 1600 high, the second one shows 1600 to 3200. The writer starts
        // with a page open, so newPage is called from the second on.
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0) writer.newPage();
            p.save();
            p.translate(0, -i * page.height());
            document.drawContents(&p, QRectF(QPointF(0, i * page.height()), page));
            p.restore();
        }
    }
    return bytes;
}

}  // namespace

// Failures before the output is opened return stopped, failures to write it not_written. The
// report is complete in memory before the output is opened, so a stop on the way does not touch an
// earlier report there.
command_status make_report(platform& ui, const report_request& r) {
    // Checked first, so that a wrong ending is refused before any grid is loaded.
    const bool pdf = ends_with_ignoring_case(r.output, ".pdf");
    if (!pdf && !ends_with_ignoring_case(r.output, ".html")) {
        ui.show_message("The report " + r.output + " must end in .html or .pdf",
                        message_icon::critical);
        return command_status::stopped;
    }
    map_request request;
    take_project(request, r.project);
    auto inputs = load_map_inputs(ui, request);
    if (!inputs) return command_status::stopped;
    std::vector<input_file> files;
    // The order here is that of the table's lines. The headers are pointed to inside inputs, which
    // therefore has to stay in place until the page is built.
    if (inputs->dem) files.push_back({"DEM", request.dem, &inputs->dem->header, {}});
    if (inputs->sources)
        files.push_back({"Sources", request.sources, &inputs->sources->header, {}});
    files.push_back({"Result", request.result, &inputs->result.header, {}});
    // The files are hashed while the map is drawn and the figures counted.
    std::vector<std::future<std::string>> digests = digests_of(files);
    // Moves the result's values into the map and releases those of the sources, but leaves the
    // headers that files points to and the DEM that shade_map needs.
    map_preparation prepared = prepare_unshaded_map(*inputs, request.style);
    if (!prepared.error.empty()) {
        ui.show_message(prepared.error, message_icon::critical);
        return command_status::stopped;
    }
    // The source cells' own values come from the apex lift, not from a
    // block's runout: they are counted apart.
    const source_cells sources = source_cells_of(prepared.map);
    // Has to precede shade_map: a picture with several cells to a pixel leaves one value per pixel
    // in the map, and cells and areas counted from that would be too small.
    const value_statistics s = statistics_of(prepared.map.values, prepared.map.header,
                                             cell_kind_of(inputs->quantity), sources);
    // A smaller frame than a map of its own, so that the legend and the
    // coordinates stay readable at the width of a page.
    const map_layout layout = layout_map(prepared.map, 0, 640);
    // Reduces the grids to the layout's pixels where needed, so from here on the map serves this
    // one picture.
    shade_map(prepared.map, *inputs, &layout);
    const QByteArray map_bytes = map_png(prepared.map, layout);
    const std::vector<std::string>& warnings = prepared.map.warnings;
    // The parameters the result was made with, where its records give them.
    const project_parameters made_with = inputs->made_with.value_or(r.project);

    // Drawn even for a reach grid, where report_html leaves it out.
    const QByteArray histogram =
        png_bytes(histogram_picture(s, quantity_heading(inputs->quantity)));
    hazard_section hazard;
    if (!r.hazard.empty()) {
        // A hazard section that was asked for but cannot be read stops the whole report rather
        // than being dropped without notice.
        hazard = hazard_report_section(ui, r.hazard);
        if (!hazard.read) return command_status::stopped;
    }

    // Waits for each hash, or computes it here if it was deferred. It must come before report_html
    // prints the table, and a future can be asked only once.
    for (std::size_t k = 0; k < files.size(); ++k) files[k].sha256 = digests[k].get();
    QByteArray bytes;
    if (pdf) {
        // The width of the map depends on the page, known only inside pdf_of, so the report is
        // handed over as a function of that width. It captures by reference and is called before
        // pdf_of returns.
        bytes = pdf_of(
            [&](int map_width) {
                return report_html(r, made_with, files, warnings, s, inputs->quantity,
                                   !sources.empty(), QStringLiteral("map.png"),
                                   QStringLiteral("histogram.png"), map_width, hazard.html);
            },
            map_bytes, histogram);
    } else {
        // The pictures travel inside the HTML as data URLs, so the report is a single file that
        // can be moved; base64 makes them a third larger, 300 kB becoming 400.
        const QString html = report_html(
            r, made_with, files, warnings, s, inputs->quantity, !sources.empty(),
            "data:image/png;base64," + QString::fromLatin1(map_bytes.toBase64()),
            "data:image/png;base64," + QString::fromLatin1(histogram.toBase64()), 0, hazard.html);
        // UTF-8, as the charset in the page's head declares.
        bytes = html.toUtf8();
    }
    file_replacement file;
    std::string error;
    int failed = 0;
    if (!file.open(r.output, error)) {
        ui.show_message("The report " + r.output + " could not be written: " + error,
                        message_icon::critical);
        return command_status::not_written;
    }
    // A short write counts as a failure, for instance on a full disk. The error code is read at
    // once, before another call can change it.
    if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), file.stream()) !=
        static_cast<std::size_t>(bytes.size()))
        failed = errno;
    // A partly written file is discarded, not committed. The commit can fail as well, and its code
    // then leads to the same message.
    if (failed != 0)
        file.discard();
    else
        failed = file.commit();
    if (failed != 0) {
        ui.show_message(
            "The report " + r.output + " could not be written: " + system_error_text(failed),
            message_icon::critical);
        return command_status::not_written;
    }
    // After a run its own warnings have been shown; a report of a result as
    // it stands tells them itself.
    if (!r.run)
        for (const std::string& w : warnings) ui.show_warning(w);
    return command_status::done;
}

}  // namespace velmora
