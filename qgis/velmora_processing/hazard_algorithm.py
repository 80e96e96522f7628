"""velmora:hazard, the hazard classes and zones by `velmora-cli hazard`."""

import os

from qgis.core import (
    QgsCategorizedSymbolRenderer,
    QgsFillSymbol,
    QgsProcessing,
    QgsProcessingLayerPostProcessorInterface,
    QgsProcessingParameterFile,
    QgsProcessingParameterVectorDestination,
    QgsRendererCategory,
)

from .algorithm_base import VelmoraAlgorithm

# The classes as the class grid codes them, with the colours of its table.
CLASSES = (
    ("high", "230,20,30"),
    ("medium", "40,100,230"),
    ("low", "255,235,0"),
    ("residual", "255,250,215"),
)

HELP = """The hazard class of every cell from the passage frequencies (from “Passage
frequency”), through an intensity × frequency matrix: a box applies to a
cell when blocks of at least the intensity's lowest energy arrive at least
once in the longest return period of the box's column, and the cell takes
the highest hazard of the boxes that apply. 0 none, 1 residual, 2 low,
3 medium, 4 high.

<b>Passage frequency</b>: the frequency of every block; the files of the energy
thresholds the matrix needs lie beside it (frequency_30kJ.tif,
frequency_300kJ.tif). <b>Matrix</b>: a CSV file of the matrix; empty for the
staircase of Swiss practice (strong over 300 kJ, medium 30 to 300 kJ, weak
below; return periods of 30, 100 and 300 years).

The class grid is a GeoTIFF with its colours, or a text grid with a QGIS style
beside it. <b>Zones</b>: a GeoPackage of the zones as polygons, one per
connected zone, with its class, area in m², highest energy and largest
frequency; it loads styled by class."""


class _ZonesStyle(QgsProcessingLayerPostProcessorInterface):
    def postProcessLayer(self, layer, context, feedback):  # noqa: N802
        if layer is None or not layer.isValid():
            return
        categories = []
        for name, colour in CLASSES:
            symbol = QgsFillSymbol.createSimple({"color": colour, "outline_color": "80,80,80"})
            categories.append(QgsRendererCategory(name, symbol, name))
        layer.setName("Hazard zones")
        layer.setRenderer(QgsCategorizedSymbolRenderer("class", categories))
        layer.triggerRepaint()


_KEPT = {}


class HazardAlgorithm(VelmoraAlgorithm):
    name_ = "hazard"
    title_ = "Hazard classes"
    help_ = HELP
    icon_ = "map"
    tags_ = ("matrix", "intensity", "frequency", "zones", "classes")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("FREQUENCY", "Passage frequency (every block)")
        self.addParameter(
            QgsProcessingParameterFile(
                "MATRIX", "Matrix (CSV; empty: the Swiss staircase)", extension="csv",
                optional=True,
            )
        )
        self.add_output("Hazard classes")
        self.addParameter(
            QgsProcessingParameterVectorDestination(
                "ZONES", "Hazard zones", QgsProcessing.TypeVectorPolygon, optional=True,
                createByDefault=False,
            )
        )

    def result_layer(self, parameters, context):
        return "Hazard classes", None

    def run_(self, parameters, context, feedback):
        layer = self.parameterAsRasterLayer(parameters, "FREQUENCY", context)
        # The energy files are found beside the frequency file itself.
        frequency = layer.source() if layer is not None else ""
        if not os.path.isfile(frequency):
            frequency = self.raster_path(parameters, "FREQUENCY", context)
        output = self.output_path(parameters, context)
        options = []
        matrix = self.parameterAsFile(parameters, "MATRIX", context)
        if matrix:
            options.append(f"--matrix={matrix}")
        zones = self.parameterAsOutputLayer(parameters, "ZONES", context)
        if zones:
            if not zones.lower().endswith(".gpkg"):
                zones = os.path.splitext(zones)[0] + ".gpkg"
            options.append(f"--zones={zones}")
        self.run_engine("hazard", [frequency, output], feedback, options)
        results = {"OUTPUT": output}
        if zones:
            results["ZONES"] = zones
            if context.willLoadLayerOnCompletion(zones):
                processor = _ZonesStyle()
                _KEPT[zones] = processor
                context.layerToLoadOnCompletionDetails(zones).setPostProcessor(processor)
        return results
