"""velmora:map, a map of a grid over the DEM's hillshade by `velmora-cli map`."""

import os

from qgis.core import (
    QgsProcessingContext,
    QgsProcessingException,
    QgsProcessingParameterEnum,
    QgsProcessingParameterFileDestination,
    QgsProcessingParameterNumber,
    QgsProcessingParameterString,
)

from .algorithm_base import VelmoraAlgorithm

RAMPS = ("viridis", "magma", "inferno")
# The first choice leaves the quantity to the batch tool, which guesses it.
QUANTITIES = ("guessed", "reach", "count", "energy", "velocity", "envelope", "elevation", "value")
MAP_EXTENSIONS = ("png", "pdf", "svg")

HELP = """A map of a raster (a result of “Cones”, an envelope, a reach-angle map, a DEM,
any single-band raster) drawn over the hillshade of the DEM, with legend, scale
bar, north arrow and coordinates, ready to print or send.

<b>Result</b>: the raster to map. <b>DEM</b> (optional) is shaded beneath it;
<b>Sources</b> (optional) are outlined. <b>Title</b>: by default the file's name.
<b>Width</b> in pixels (0: about 1200 pixels for the longer side, else 400 to
20000). <b>Colour ramp</b>; <b>Class limits</b>, increasing, separated by commas
(for instance 2,5,10,20); <b>Quantity</b>: what the raster holds, guessed by
default, which gives the legend its unit.

The map is a PNG, a PDF or an SVG, by the file's ending. A PNG comes with a
world file (.pgw) and its coordinate system (.png.aux.xml) beside it, and is
added to the project over the data it shows."""


class MapAlgorithm(VelmoraAlgorithm):
    name_ = "map"
    title_ = "Map"
    help_ = HELP
    group_ = "Maps"
    group_id_ = "maps"
    icon_ = "map"
    tags_ = ("map", "print", "png", "pdf", "svg", "hillshade", "legend")

    def parameter_problem(self, parameters, context):
        return ""  # the DEM and the sources only draw the map's background

    def result_layer(self, parameters, context):
        title = self.parameterAsString(parameters, "TITLE", context)
        output = self.parameterAsFileOutput(parameters, "OUTPUT", context)
        return f"Map: {title or os.path.splitext(os.path.basename(output))[0]}", None
    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("RESULT", "Result")
        self.add_raster("DEM", "DEM", optional=True)
        self.add_raster("SOURCES", "Sources", optional=True)
        self.addParameter(QgsProcessingParameterString("TITLE", "Title", optional=True))
        self.addParameter(
            QgsProcessingParameterNumber(
                "WIDTH", "Width (pixels, 0: chosen by the grid)", defaultValue=0, minValue=0,
                maxValue=20000,
            )
        )
        self.addParameter(
            QgsProcessingParameterEnum("RAMP", "Colour ramp", options=list(RAMPS), defaultValue=0)
        )
        self.addParameter(
            QgsProcessingParameterString("CLASSES", "Class limits (e.g. 2,5,10,20)", optional=True)
        )
        self.addParameter(
            QgsProcessingParameterEnum(
                "QUANTITY", "Quantity", options=list(QUANTITIES), defaultValue=0
            )
        )
        self.addParameter(
            QgsProcessingParameterFileDestination(
                "OUTPUT", "Map", "PNG (*.png);;PDF (*.pdf);;SVG (*.svg)"
            )
        )

    def run_(self, parameters, context, feedback):
        result = self.raster_path(parameters, "RESULT", context)
        output = self.parameterAsFileOutput(parameters, "OUTPUT", context)
        if os.path.splitext(output)[1].lstrip(".").lower() not in MAP_EXTENSIONS:
            raise QgsProcessingException(
                f"OUTPUT: VELMORA writes maps ending in .png, .pdf or .svg, not this one: {output}"
            )
        options = [f"--ramp={RAMPS[self.parameterAsEnum(parameters, 'RAMP', context)]}"]
        for name, option in (("DEM", "--dem"), ("SOURCES", "--sources")):
            if parameters.get(name):
                options.append(f"{option}={os.path.abspath(self.raster_path(parameters, name, context))}")
        title = self.parameterAsString(parameters, "TITLE", context)
        if title:
            options.append(f"--title={title}")
        width = self.parameterAsInt(parameters, "WIDTH", context)
        if width:
            options.append(f"--width={width}")
        classes = self.parameterAsString(parameters, "CLASSES", context)
        if classes:
            options.append(f"--classes={classes}")
        quantity = self.parameterAsEnum(parameters, "QUANTITY", context)
        if quantity:
            options.append(f"--quantity={QUANTITIES[quantity]}")
        self.run_engine("map", [result, output], feedback, options)
        if output.lower().endswith(".png"):
            # Georeferenced by its world file: a picture layer over the data.
            # (named as result_layer says once the run is over)
            context.addLayerToLoadOnCompletion(
                output, QgsProcessingContext.LayerDetails("Map", context.project(), "OUTPUT")
            )
        return {"OUTPUT": output}
