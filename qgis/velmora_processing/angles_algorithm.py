"""velmora:angles, the reach-angle map by `velmora-cli angles`."""

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import run_project_command

HELP = """For every cell the steepest cone slope (degrees) at which a release cell still
reaches it. The reach of “Cones” at any slope is then the cells whose value is
at least that slope, and “Probability of reach” turns the map into
probabilities. Cells not reached even at the lowest slope are empty (NODATA).

<b>DEM</b> and <b>Sources</b> as for “Cones”. <b>Lowest cone slope</b>: the gentlest
slope looked at (degrees, more than 0 and less than 90). Under Advanced
parameters the direction limit, all cells of the release areas, the line of
sight and the alignment of the sources to the DEM, as for “Cones”.

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending; text grids keep four decimals. It loads as
“Reach angle (°)”. The log shows the batch tool's command that repeats the
run, with the project file kept beside the result (result name + .prc)."""


class AnglesAlgorithm(VelmoraAlgorithm):
    name_ = "angles"
    title_ = "Reach-angle map"
    help_ = HELP
    icon_ = "angles"
    tags_ = ("angle", "reach angle", "fahrböschung", "energy line", "shadow angle")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
        self.add_number("MIN_ANGLE", "Lowest cone slope (degrees)", 20.0, 0.0, 90.0)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Reach angles")

    def parameter_problem(self, parameters, context):
        lowest = self.parameterAsDouble(parameters, "MIN_ANGLE", context)
        if not 0 < lowest < 90:
            return f"The lowest cone slope must be more than 0° and less than 90°, not {lowest:g}°."
        return super().parameter_problem(parameters, context)

    def result_layer(self, parameters, context):
        return "Reach angle (°)", "angle"

    def run_(self, parameters, context, feedback):
        lowest = self.parameterAsDouble(parameters, "MIN_ANGLE", context)
        return run_project_command(
            self, "angles", parameters, context, feedback, [f"--min-angle={lowest!r}"]
        )
