"""The file the batch tool reads for a map layer: a raster's own grid file
when the batch tool reads it as QGIS shows it, else the raster written to a
temporary GeoTIFF; a vector layer's own file when the batch tool would read
just that layer from it, else the layer written to a temporary GeoPackage."""

import os

from qgis.core import (
    QgsMapLayerType,
    QgsProcessingException,
    QgsProcessingUtils,
    QgsProviderRegistry,
    QgsRasterFileWriter,
    QgsRasterPipe,
    QgsVectorFileWriter,
)


# GDAL drivers of the files the batch tool is handed as they are: its own
# text grids (ESRI, Surfer), GeoTIFF and GeoPackage. Any other layer is
# written to a GeoTIFF first, which loses nothing of a single-band grid.
FILES_READ_AS_THEY_ARE = ("AAIGrid", "GSAG", "GTiff", "COG", "GPKG")


def _local_grid_file(layer):
    """The layer's file when the batch tool reads it as QGIS shows it: a
    single-band local file of a format above, holding its coordinate system
    whenever the layer has one; else None."""
    if layer.providerType() != "gdal" or layer.bandCount() != 1:
        return None
    path = layer.source()
    if not os.path.isfile(path):
        return None  # a GDAL address (GPKG:file:table, /vsizip/..., /vsimem/...)
    if layer.crs().isValid() and not layer.dataProvider().crs().isValid():
        return None  # the system was set in QGIS, the file has none
    try:
        from osgeo import gdal
    except ImportError:
        return None
    dataset = gdal.OpenEx(path, gdal.OF_RASTER | gdal.OF_READONLY)
    if dataset is None or dataset.GetDriver().ShortName not in FILES_READ_AS_THEY_ARE:
        return None
    return os.path.abspath(path)


def _written_grid(layer, name, feedback, context):
    """The layer written to a temporary GeoTIFF through QGIS: the provider's
    values as they are, with its NODATA and the layer's coordinate system."""
    provider = layer.dataProvider()
    path = QgsProcessingUtils.generateTempFilename(f"{name.lower()}.tif")
    pipe = QgsRasterPipe()
    if not pipe.set(provider.clone()):
        raise QgsProcessingException(f"{name}: the layer {layer.name()} cannot be read for VELMORA.")
    width, height = provider.xSize(), provider.ySize()
    if width <= 0 or height <= 0:
        # A layer without cells of its own (WMS, XYZ): its view at 1000
        # columns across its extent.
        extent = layer.extent()
        width = 1000
        height = max(1, round(width * extent.height() / max(extent.width(), 1e-300)))
    writer = QgsRasterFileWriter(path)
    writer.setOutputFormat("GTiff")
    extent = provider.extent() if provider.xSize() > 0 else layer.extent()
    error = writer.writeRaster(pipe, width, height, extent, layer.crs(),
                               context.transformContext())
    if error != QgsRasterFileWriter.NoError:
        raise QgsProcessingException(
            f"{name}: the layer {layer.name()} could not be written to a GeoTIFF for VELMORA "
            f"(error {int(error)})."
        )
    feedback.pushInfo(
        f"{name}: the layer {layer.name()} is not a grid file VELMORA reads as it is; "
        f"it was written to a temporary GeoTIFF: {path}"
    )
    return path


def raster_file(layer, name, feedback=None, context=None):
    """The grid file the batch tool reads for a raster layer: the layer's own
    file, or (with a feedback and a context) the layer written to a GeoTIFF."""
    path = _local_grid_file(layer)
    if path:
        return path
    if feedback is None or context is None:
        raise QgsProcessingException(
            f"{name}: VELMORA reads grid files, and the layer {layer.name()} is not one: "
            f"{layer.source()}"
        )
    return _written_grid(layer, name, feedback, context)


def _own_file(layer):
    """The vector layer's file when the batch tool, which reads the first
    layer of a file and all its features, would read the same features."""
    if layer.providerType() != "ogr" or layer.subsetString():
        return None
    parts = QgsProviderRegistry.instance().decodeUri("ogr", layer.source())
    path = parts.get("path", "")
    if not os.path.isfile(path) or len(layer.dataProvider().subLayers()) > 1:
        return None
    return path


def vector_file(layer, name, folder, context):
    path = _own_file(layer)
    if path:
        return path
    path = os.path.join(folder, f"{name.lower()}.gpkg")
    options = QgsVectorFileWriter.SaveVectorOptions()
    options.driverName = "GPKG"
    error, message, _, _ = QgsVectorFileWriter.writeAsVectorFormatV3(
        layer, path, context.transformContext(), options
    )
    if error != QgsVectorFileWriter.NoError:
        raise QgsProcessingException(f"{name}: the layer {layer.name()} could not be written for "
                                     f"VELMORA: {message}")
    return path


def layer_file(layer, name, folder, context, feedback=None):
    """folder: where a vector layer is written when it has to be."""
    if layer.type() == QgsMapLayerType.VectorLayer:
        return vector_file(layer, name, folder, context)
    return raster_file(layer, name, feedback, context)
