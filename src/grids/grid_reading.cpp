/*
 * Loads a whole grid from one path into values and header. Rasters are passed straight to GDAL. A
 * text grid goes through header, allocation, data, coordinate system and conversion to metres in
 * that order, because the header gives the sizes and the conversion needs the coordinate system as
 * well as the cells. The outcome called read is carried through the later steps, which add to it
 * by then().
 */
#include "grids/grid_reading.h"

#include "grids/coordinate_system.h"
#include "grids/esri_reading.h"
#include "grids/field_scanner.h"
#include "grids/gdal_reading.h"
#include "grids/grid_format.h"
#include "grids/grid_header_reading.h"
#include "grids/grid_messages.h"
#include "grids/metre_units.h"
#include "grids/surfer_reading.h"

namespace velmora {

outcome read_grid(progress_sink& progress, value_grid& values, grid_header& header,
                  const std::string& display_name, const std::string& path,
                  const grid_read_options& options) {
    // Rasters that are not our text grids go through GDAL, by their ending
    // or, for other names, by their content.
    const int format = grid_format_of(path);
    if (format == geotiff_format || (format == unknown_format && looks_binary(path)))
        return read_gdal_grid(progress, path, display_name, header, values);
    // read_grid_header sets accepted to the format it took. For Surfer the data are read on from
    // this same scanner, so it has to live until the data step is over.
    field_scanner surfer_file;
    int accepted = surfer_format;
    outcome read = read_grid_header(path, header, surfer_file, accepted);
    if (!read.ok()) return read;

    // Every cell is read or the grid is released.
    if (!values.try_resize_uncleared(header.nrows, header.ncols))
        return read.then(outcome::refused(grid_messages::not_enough_memory));
    read.then(accepted == surfer_format
                  ? read_surfer_data(progress, header, values, surfer_file, display_name, options)
                  : read_esri_data(progress, header, values, display_name, options));
    if (!read.ok()) return read;
    outcome system = read_coordinate_system_beside(path, header.coordinate_system);
    if (!system.ok()) return read.then(std::move(system).leaving(display_after::emptied));
    take_lattice_in_metres(header);
    take_values_in_metres(header, values, vertical_unit_of(header.coordinate_system));
    return read;
}

}  // namespace velmora
