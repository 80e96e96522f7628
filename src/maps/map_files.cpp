/*
 * Draws a prepared map as PNG, PDF or SVG and puts it on disk. write_map picks the format from the
 * path's ending, has map_bytes draw the whole picture in memory, and only then opens the output. A
 * PNG's world file and side file join the picture in one group, which a single commit puts in
 * place.
 */
#include "maps/map_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSvgGenerator>
#include <cerrno>
#include <cstdio>

#include "maps/map_painter.h"
#include "maps/png_encoding.h"
#include "maps/svg_finish.h"
#include "platform/ascii_case.h"
#include "platform/file_group_replacement.h"
#include "platform/file_replacement.h"

namespace velmora {

namespace {

// Page pixels an inch in PDF and SVG: a 1600-pixel map is 11 inches wide.
constexpr int vector_resolution = 144;

std::string problem(const std::string& path, const QString& what) {
    return "The map " + path + " could not be written: " + what.toStdString();
}

// Page pixels become points at 72 to the inch, so a 1600-pixel width gives 1600 * 72 / 144 = 800
// points. ExactMatch keeps Qt from swapping in a standard paper size of nearly the same measure.
bool paint_pdf(const prepared_map& map, const map_layout& l, QIODevice& out) {
    QPdfWriter writer(&out);
    writer.setResolution(vector_resolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setPageSize(
        QPageSize(QSizeF(l.width * 72.0 / vector_resolution, l.height * 72.0 / vector_resolution),
                  QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setTitle(QString::fromStdString(map.title));
    writer.setCreator(QStringLiteral("VELMORA"));
    QPainter p;
    if (!p.begin(&writer)) return false;
    // The writer's size is in whole device pixels and may differ slightly from the layout's, so
    // the drawing is stretched to fill the page exactly.
    p.scale(writer.width() / static_cast<double>(l.width),
            writer.height() / static_cast<double>(l.height));
    paint_map(p, map, l, raster_mode::cells);
    return p.end();
}

// The drawing goes to a buffer first because finished_svg works on the complete text, which exists
// only after the painter has ended. A short write to out counts as failure.
bool paint_svg(const prepared_map& map, const map_layout& l, QIODevice& out) {
    QByteArray drawn;
    QBuffer buffer(&drawn);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(QSize(l.width, l.height));
    generator.setViewBox(QRect(0, 0, l.width, l.height));
    generator.setResolution(vector_resolution);
    QPainter p;
    if (!p.begin(&generator)) return false;
    paint_map(p, map, l, raster_mode::cells);
    if (!p.end()) return false;
    const QByteArray svg = finished_svg(drawn, map.title);
    return out.write(svg) == svg.size();
}

}  // namespace

map_format map_format_of(const std::string& path) {
    if (ends_with_ignoring_case(path, ".png")) return map_format::png;
    if (ends_with_ignoring_case(path, ".pdf")) return map_format::pdf;
    if (ends_with_ignoring_case(path, ".svg")) return map_format::svg;
    return map_format::unknown;
}

// Drops the last four characters, so "a.png" and "a.PNG" both give "a.pgw". The path must already
// be known to end in .png, as it is in write_map.
std::string world_file_path(const std::string& png_path) {
    return png_path.substr(0, png_path.size() - 4) + ".pgw";
}

std::string side_file_path(const std::string& png_path) { return png_path + ".aux.xml"; }

// Escapes the characters that would break the XML element, one input character at a time so that
// an added ampersand is not escaped again: "A<B&C" becomes "A&lt;B&amp;C".
std::string side_file_text(const std::string& coordinate_system) {
    std::string escaped;
    for (char c : coordinate_system) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            default:
                escaped += c;
        }
    }
    return "<PAMDataset>\n  <SRS>" + escaped + "</SRS>\n</PAMDataset>\n";
}

QByteArray map_png(const prepared_map& map, const map_layout& l) {
    QImage image(l.width, l.height, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so whatever the painter leaves untouched has to be
    // cleared first.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image is encoded.
        QPainter p(&image);
        paint_map(p, map, l, raster_mode::page_pixels);
    }
    return png_bytes(image);
}

namespace {

// Empty bytes stand for failure. What a failed PDF or SVG drawing left in the buffer is discarded,
// so write_map cannot store a partial picture.
QByteArray map_bytes(const prepared_map& map, const map_layout& l, map_format format) {
    if (format == map_format::png) return map_png(map, l);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool painted =
        format == map_format::pdf ? paint_pdf(map, l, buffer) : paint_svg(map, l, buffer);
    return painted ? bytes : QByteArray();
}

std::string problem_of(const std::string& path, int error) {
    return problem(path, QString::fromStdString(system_error_text(error)));
}

}  // namespace

std::string write_map(const prepared_map& map, const map_layout& l, const std::string& path) {
    const map_format format = map_format_of(path);
    if (format == map_format::unknown) return "The map " + path + " must end in .png, .pdf or .svg";
    if (QFileInfo(QString::fromStdString(path)).isDir())
        return problem(path, QStringLiteral("it is a folder"));
    // Drawing comes before the output is opened, so a failed drawing leaves the disk untouched.
    const QByteArray bytes = map_bytes(map, l, format);
    if (bytes.isEmpty()) return problem(path, QStringLiteral("the drawing failed"));
    file_replacement file;
    std::string error;
    if (!file.open(path, error)) return problem(path, QString::fromStdString(error));
    const auto size = static_cast<std::size_t>(bytes.size());
    // fwrite need not set errno on a short write. Clearing it keeps an older error out of the
    // message, and EIO stands in when no cause is given.
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, size, file.stream()) != size)
        return problem_of(path, errno ? errno : EIO);
    // The PNG and its side files are replaced together, the picture last;
    // a map without a coordinate system takes the old map's side file away.
    file_group_replacement side_files;
    if (format == map_format::png) {
        const std::string side = side_file_path(path);
        // The && stops at the first file that fails, which failed_path then names. An empty
        // coordinate system skips the side file and still counts as added.
        const bool added =
            side_files.add(world_file_path(path), world_file_text(l, map.header), error) &&
            (map.header.coordinate_system.empty() ||
             side_files.add(side, side_file_text(map.header.coordinate_system), error));
        if (!added) return problem(side_files.failed_path(), QString::fromStdString(error));
        if (map.header.coordinate_system.empty()) side_files.remove_stale(side);
    }
    // For PDF and SVG the group is empty and the commit concerns the picture alone. A result other
    // than 0 is a system error number, turned into text for the file that failed.
    const int failure = side_files.commit(file);
    return failure == 0 ? std::string() : problem_of(side_files.failed_path(), failure);
}

}  // namespace velmora
