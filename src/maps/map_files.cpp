#include "maps/map_files.h"

#include <QBuffer>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <cctype>

#include "maps/map_painter.h"

namespace velmora {

namespace {

// Page pixels an inch in PDF and SVG: a 1600-pixel map is 11 inches wide.
constexpr int vector_resolution = 144;

bool ends_with(std::string s, const char* ending) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string e(ending);
    return s.size() >= e.size() && s.compare(s.size() - e.size(), e.size(), e) == 0;
}

std::string problem(const std::string& path, const QString& what) {
    return "The map " + path + " could not be written: " + what.toStdString();
}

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
    p.scale(writer.width() / static_cast<double>(l.width),
            writer.height() / static_cast<double>(l.height));
    paint_map(p, map, l, raster_mode::cells);
    return p.end();
}

bool paint_svg(const prepared_map& map, const map_layout& l, QIODevice& out) {
    QSvgGenerator generator;
    generator.setOutputDevice(&out);
    generator.setSize(QSize(l.width, l.height));
    generator.setViewBox(QRect(0, 0, l.width, l.height));
    generator.setResolution(vector_resolution);
    generator.setTitle(QString::fromStdString(map.title));
    QPainter p;
    if (!p.begin(&generator)) return false;
    paint_map(p, map, l, raster_mode::cells);
    return p.end();
}

}  // namespace

map_format map_format_of(const std::string& path) {
    if (ends_with(path, ".png")) return map_format::png;
    if (ends_with(path, ".pdf")) return map_format::pdf;
    if (ends_with(path, ".svg")) return map_format::svg;
    return map_format::unknown;
}

std::string world_file_path(const std::string& png_path) {
    return png_path.substr(0, png_path.size() - 4) + ".pgw";
}

QByteArray map_png(const prepared_map& map, const map_layout& l) {
    QImage image(l.width, l.height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paint_map(p, map, l, raster_mode::page_pixels);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

std::string write_map(const prepared_map& map, const map_layout& l, const std::string& path) {
    const map_format format = map_format_of(path);
    if (format == map_format::unknown) return "The map " + path + " must end in .png, .pdf or .svg";
    const QString target = QString::fromStdString(path);
    if (QFileInfo(target).isDir()) return problem(path, QStringLiteral("it is a folder"));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return problem(path, file.errorString());
    bool painted = false;
    if (format == map_format::png) {
        const QByteArray bytes = map_png(map, l);
        painted = !bytes.isEmpty() && file.write(bytes) == bytes.size();
    } else if (format == map_format::pdf) {
        painted = paint_pdf(map, l, file);
    } else {
        painted = paint_svg(map, l, file);
    }
    if (!painted) {
        const QString why = file.error() != QFileDevice::NoError ? file.errorString()
                                                                 : QStringLiteral("drawing failed");
        file.cancelWriting();
        return problem(path, why);
    }
    if (format != map_format::png) {
        if (!file.commit()) return problem(path, file.errorString());
        return {};
    }
    // The PNG and its world file are committed together, the world file first.
    const std::string world = world_file_path(path);
    QSaveFile world_out(QString::fromStdString(world));
    const std::string lines = world_file_text(l, map.header);
    if (!world_out.open(QIODevice::WriteOnly) ||
        world_out.write(lines.data(), static_cast<qint64>(lines.size())) !=
            static_cast<qint64>(lines.size()) ||
        !world_out.commit()) {
        file.cancelWriting();
        return problem(world, world_out.errorString());
    }
    if (!file.commit()) return problem(path, file.errorString());
    return {};
}

}  // namespace velmora
