"""velmora:angles, the reach-angle map by `velmora-cli angles`."""

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import run_project_command

HELP = """For every cell the steepest cone slope (degrees) under which a source still
reaches it: the reach of a cone run of any slope is the cells whose value is at
least that slope. Cells not reached even at the lowest slope are NODATA.

<b>DEM</b> and <b>Sources</b> as for the cones; <b>Lowest cone slope</b> (degrees) is
the lowest slope looked at; <b>Direction limit</b>, <b>Direction</b> (azimuth, degrees),
<b>Range</b> (degrees), <b>All cells</b>, <b>Line of sight</b> and its tolerance
(metres) as for the cones.
The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its
ending; the two text grids hold four decimals."""


class AnglesAlgorithm(VelmoraAlgorithm):
    name_ = "angles"
    title_ = "Reach-angle map"
    help_ = HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("DEM", "DEM")
        self.add_raster("SOURCES", "Sources")
        self.add_number("MIN_ANGLE", "Lowest cone slope (degrees)", 20.0, 0.0, 90.0)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Reach angles")

    def run_(self, parameters, context, feedback):
        lowest = self.parameterAsDouble(parameters, "MIN_ANGLE", context)
        return run_project_command(
            self, "angles", parameters, context, feedback, [f"--min-angle={lowest!r}"]
        )
