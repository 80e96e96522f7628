/*
 * Translates filter texts of the form "description|pattern|description|pattern" into the name
 * filters of Qt's file dialogs, and completes the names chosen there. The lists can be extended
 * with GeoTIFF and with a filter for grid files, which happens just for lists that already offer
 * .grd or .asc. A filter can then be looked up from a file name, or an ending taken from a filter.
 * The functions keep no state.
 */
#include "qt_file_filter.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace velmora {

namespace {

bool offers_grid_files(const QStringList& filters) {
    return std::any_of(filters.begin(), filters.end(), [](const QString& f) {
        return f.contains(u"*.grd", Qt::CaseInsensitive) ||
               f.contains(u"*.asc", Qt::CaseInsensitive);
    });
}

}  // namespace

QStringList qt_name_filters(const std::string& filter) {
    // "File (*.asc)|*.ASC" stays "File (*.asc)", since the description already ends with its
    // pattern in another case. "Classes|*.tif;*.asc" becomes "Classes (*.tif *.asc)", as Qt
    // separates patterns with blanks.
    const QStringList parts = QString::fromStdString(filter).split(u'|');
    QStringList filters;
    // Goes by pairs, so a last part without a partner is dropped and an empty text gives no
    // filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        patterns.replace(u';', u' ');
        const QString bracketed = u'(' + patterns + u')';
        if (description.endsWith(bracketed, Qt::CaseInsensitive))
            filters << description;
        else if (description.isEmpty())
            filters << bracketed;
        else
            filters << description + u' ' + bracketed;
    }
    return filters;
}

QStringList with_geotiff_filter(QStringList filters) {
    if (!offers_grid_files(filters)) return filters;
    // Goes in before the first catch-all filter, or at the end when there is none.
    qsizetype at = filters.size();
    for (qsizetype i = 0; i < filters.size(); ++i)
        if (filters[i].endsWith(u"(*.*)")) at = std::min(at, i);
    filters.insert(at, QStringLiteral("GeoTIFF (*.tif *.tiff)"));
    return filters;
}

QStringList with_all_grid_files_first(QStringList filters) {
    const QString all_grids = QStringLiteral("Grid files (*.asc *.grd *.tif)");
    // The contains test keeps a second call from adding the filter twice.
    if (offers_grid_files(filters) && !filters.contains(all_grids)) filters.prepend(all_grids);
    return filters;
}

QString filter_listing(const QStringList& filters, const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty()) return {};
    for (const QString& filter : filters) {
        // The last brackets hold the patterns; earlier ones may belong to the description.
        const qsizetype open = filter.lastIndexOf(u'(');
        const qsizetype close = filter.lastIndexOf(u')');
        if (open < 0 || close < open) continue;
        const QStringList patterns =
            filter.mid(open + 1, close - open - 1).split(u' ', Qt::SkipEmptyParts);
        for (const QString& pattern : patterns) {
            // The catch-all lists every file: it is no reason to choose a filter.
            if (pattern == u"*" || pattern == u"*.*") continue;
            // The first filter in the list wins: with the common grid filter in front, "map.asc"
            // gives that one and not a later "(*.asc)".
            if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive)
                    .match(name)
                    .hasMatch())
                return filter;
        }
    }
    return {};
}

QString with_filter_ending(const QString& path, const QString& filter) {
    if (path.isEmpty()) return path;
    // Takes the first ending in the brackets: "Grid files (*.asc *.grd *.tif)" gives "asc".
    // "(*.*)" has no letters or digits after the dot, so the path stays unchanged.
    const QRegularExpressionMatch ending =
        QRegularExpression(QStringLiteral("\\(\\*\\.([A-Za-z0-9]+)")).match(filter);
    if (!ending.hasMatch()) return path;
    return with_default_extension(path, ending.captured(1).toStdString());
}

QString with_default_extension(const QString& path, const std::string& extension) {
    if (extension.empty() || path.isEmpty()) return path;
    // Looks at the name alone, so a dot in a folder does not count as an ending. "map" with ".ASC"
    // becomes "map.ASC", while "map.v2" is kept.
    const QString name = QFileInfo(path).fileName();
    if (name.isEmpty() || name.contains(u'.')) return path;
    // The extension may come with its dot (".ASC") or without ("grd").
    QString suffix = QString::fromStdString(extension);
    if (suffix.startsWith(u'.')) suffix.remove(0, 1);
    // An extension of just a dot would otherwise leave the name ending in one.
    if (suffix.isEmpty()) return path;
    return path + u'.' + suffix;
}

}  // namespace velmora
