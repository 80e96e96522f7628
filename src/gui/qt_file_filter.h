#pragma once
#include <QString>
#include <QStringList>
#include <string>

namespace velmora {

// Turns a filter of the form "Description|pattern|Description|pattern" into
// the name filters of a QFileDialog ("Description (pattern)"). A description
// that already ends with its pattern in brackets is kept as it stands; several
// patterns separated by ";" become a blank-separated list.
QStringList qt_name_filters(const std::string& filter);

// The name filters with "GeoTIFF (*.tif *.tiff)" added before the catch-all
// "(*.*)" one when they offer grid files (*.grd or *.asc), which may as well
// be GeoTIFFs.
QStringList with_geotiff_filter(QStringList filters);

// The filters with "Grid files (*.asc *.grd *.tif)" put first when they
// name grid files (*.grd or *.asc), so that one choice lists every grid the
// program reads.
QStringList with_all_grid_files_first(QStringList filters);

// The first of the name filters whose patterns match the file name of path
// (case ignored); empty when none does or the path has no file name.
QString filter_listing(const QStringList& filters, const QString& path);

// A name typed without an ending takes the first pattern's ending of the
// filter chosen in a save dialog ("PNG picture (*.png)" gives ".png"); a
// name with an ending, or a filter without one ("(*.*)"), stays as it is.
QString with_filter_ending(const QString& path, const QString& filter);

// The path with ".extension" appended when its file name has no extension
// (no "." after the last folder separator). The extension may be given with
// its dot (".ASC") or without ("grd"). An empty extension changes nothing.
QString with_default_extension(const QString& path, const std::string& extension);

}  // namespace velmora
