"""The file the batch tool reads for a map layer: a raster's grid file, a
vector layer's own file when the batch tool would read just that layer from
it, else the layer written to a temporary GeoPackage."""

import os

from qgis.core import (
    QgsMapLayerType,
    QgsProcessingException,
    QgsProviderRegistry,
    QgsVectorFileWriter,
)


def raster_file(layer, name):
    path = layer.source().split("|")[0]
    if not os.path.isfile(path):
        raise QgsProcessingException(
            f"{name}: VELMORA reads grid files, and the layer {layer.name()} is not one: {path}"
        )
    return os.path.abspath(path)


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


def layer_file(layer, name, folder, context):
    """folder: where a vector layer is written when it has to be."""
    if layer.type() == QgsMapLayerType.VectorLayer:
        return vector_file(layer, name, folder, context)
    return raster_file(layer, name)
