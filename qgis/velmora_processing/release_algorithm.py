"""velmora:release, release areas from the DEM by `velmora-cli release`."""

from qgis.core import QgsProcessingParameterNumber

from .tool_algorithms import ToolAlgorithm

HELP = """Release areas: the DEM cells whose slope (Horn's method, degrees) lies from
<b>Lowest slope</b> to <b>Steepest slope</b> become source cells holding their
downslope azimuth (degrees from north), so that the grid serves as the Sources of
the cones, also with the direction limit "from the source grid". All other cells
are NODATA.

<b>Aspect</b> (degrees from north, optional) with <b>Half-width</b> (degrees): only
ground falling within the half-width either side of that azimuth.
<b>Smallest area</b>: areas of fewer 8-connected cells are left out.

The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its ending."""


class ReleaseAlgorithm(ToolAlgorithm):
    name_ = "release"
    title_ = "Release areas from the DEM"
    help_ = HELP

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
