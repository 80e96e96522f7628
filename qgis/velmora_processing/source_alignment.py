"""The sources resampled onto the DEM's grid: the DEM's cells, extent and
system, each cell taking the source value at its centre (nearest cell, so
that the directions a source grid holds are never averaged)."""

from qgis.core import QgsCoordinateReferenceSystem, QgsProcessingException, QgsProcessingUtils

# A source cell without a value: any negative value is no source.
NO_SOURCE = -9999.0


def _gdal_wkt(crs):
    return crs.toWkt(QgsCoordinateReferenceSystem.WKT_PREFERRED_GDAL)


def aligned_sources(sources_file, sources_layer, dem_layer, feedback):
    from osgeo import gdal

    extent = dem_layer.extent()
    path = QgsProcessingUtils.generateTempFilename("aligned_sources.tif")
    options = dict(
        format="GTiff",
        outputBounds=(extent.xMinimum(), extent.yMinimum(), extent.xMaximum(),
                      extent.yMaximum()),
        width=dem_layer.width(),
        height=dem_layer.height(),
        resampleAlg="near",
        outputType=gdal.GDT_Float32,
        dstNodata=NO_SOURCE,
    )
    if dem_layer.crs().isValid():
        options["dstSRS"] = _gdal_wkt(dem_layer.crs())
        if sources_layer.crs().isValid():
            options["srcSRS"] = _gdal_wkt(sources_layer.crs())
    provider = sources_layer.dataProvider()
    if not provider.sourceHasNoDataValue(1):
        options["srcNodata"] = NO_SOURCE
    warped = gdal.Warp(path, sources_file, **options)
    if warped is None:
        raise QgsProcessingException(
            f"SOURCES: the layer {sources_layer.name()} could not be resampled onto the DEM's "
            f"grid: {gdal.GetLastErrorMsg()}"
        )
    warped = None  # closes the file
    feedback.pushInfo(
        f"SOURCES: the layer {sources_layer.name()} was resampled onto the grid of the DEM "
        f"({dem_layer.name()}, nearest cell) in a temporary GeoTIFF: {path}"
    )
    return path
