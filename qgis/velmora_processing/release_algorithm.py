"""velmora:release, release areas from the DEM by `velmora-cli release`."""

from qgis.core import QgsProcessingParameterNumber

from .tool_algorithms import ToolAlgorithm

HELP = """Release areas taken from the DEM: the cells whose slope (Horn's method,
degrees) lies from <b>Lowest slope</b> to <b>Steepest slope</b> become release cells
holding their downslope azimuth (degrees clockwise from north), all other cells
are empty (NODATA). The result serves as the <b>Sources</b> of “Cones”, also with
the direction limit “from the source grid”.

<b>Aspect</b> (degrees from north, optional) with its <b>Half-width</b> (degrees):
only ground falling within the half-width either side of that azimuth.
<b>Smallest area</b>: release areas of fewer 8-connected cells are left out.

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending; it loads as “Release areas”."""


class ReleaseAlgorithm(ToolAlgorithm):
    name_ = "release"
    title_ = "Release areas from the DEM"
    help_ = HELP
    icon_ = "release"
    tags_ = ("release", "source", "slope", "cliff", "aspect")

    def parameter_problem(self, parameters, context):
        lowest = self.parameterAsDouble(parameters, "MIN_SLOPE", context)
        steepest = self.parameterAsDouble(parameters, "MAX_SLOPE", context)
        if lowest > steepest:
            return f"The lowest slope ({lowest:g}°) lies above the steepest slope ({steepest:g}°)."
        return ""

    def result_layer(self, parameters, context):
        return "Release areas", None
    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("DEM", "DEM")
        self.add_number("MIN_SLOPE", "Lowest slope (degrees)", 45.0, 0.0, 90.0)
        self.add_number("MAX_SLOPE", "Steepest slope (degrees)", 90.0, 0.0, 90.0)
        aspect = QgsProcessingParameterNumber(
            "ASPECT", "Aspect (degrees from north; empty: any)",
            QgsProcessingParameterNumber.Double, optional=True,
        )
        aspect.setMinimum(0.0)
        aspect.setMaximum(360.0)
        self.addParameter(aspect)
        self.add_number("HALFWIDTH", "Half-width around the aspect (degrees)", 45.0, 0.0, 180.0)
        self.addParameter(
            QgsProcessingParameterNumber(
                "MIN_CELLS", "Smallest area (cells)", QgsProcessingParameterNumber.Integer, 1,
                minValue=1,
            )
        )
        self.add_output("Release areas")

    def run_(self, parameters, context, feedback):
        dem = self.raster_path(parameters, "DEM", context)
        output = self.output_path(parameters, context)

        def number(name):
            return self.parameterAsDouble(parameters, name, context)

        options = [
            f"--min-slope={number('MIN_SLOPE')!r}",
            f"--max-slope={number('MAX_SLOPE')!r}",
            f"--min-cells={self.parameterAsInt(parameters, 'MIN_CELLS', context)}",
        ]
        if parameters.get("ASPECT") is not None:
            options.append(f"--aspect={number('ASPECT')!r}:{number('HALFWIDTH')!r}")
        self.run_engine("release", [dem, output], feedback, options)
        return {"OUTPUT": output}
