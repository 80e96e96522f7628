"""velmora:cones, the cone run: the project the window would save, run by
`velmora-cli run`, so the grid is the batch tool's to the byte."""

from qgis.core import QgsProcessingParameterEnum

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import cone_run_of, run_kept_project
from .project_file import ENERGY, OUTPUT_TYPES, VALUES, VELOCITY

HELP = """Maps where falling blocks can reach from the release cells: a cone of the
given slope is set on each release cell, and a cell of the DEM is reached when
the terrain lies below a cone.

<b>DEM</b>: the terrain, heights in metres, in a projected coordinate system.
<b>Sources</b>: a raster over the same cells as the DEM; every cell with a value
of 0 to 360 is a release cell, empty (NODATA) or negative cells are not
(“Release areas from the DEM” makes such a raster). The two layers must be
different layers in one system; “Align sources to the DEM” reprojects and
resamples the sources onto the DEM's grid when they are not.

<b>Cone slope</b>: the angle of the cone above the horizontal, more than 0° and
less than 90°; one decimal is used. A lower slope reaches farther.

<b>Output</b>: <i>reach</i> gives 1 in every reached cell; <i>count</i> the number
of cones that reach each cell; <i>energy</i> (kJ) and <i>velocity</i> (m/s) the
largest or the mean (<b>Value</b>) of the cones reaching each cell. Cells no cone
reaches are empty (NODATA) in every output.

<b>Block mass</b> (kg, more than 0) gives the energies; the <b>Speed factor</b>
(more than 0) multiplies velocities and energies.

Advanced parameters: the <b>Direction limit</b> keeps the cones within a sector,
either one azimuth for all release cells (<b>Direction</b>, degrees clockwise from
north) or the azimuth each release cell holds, with the <b>Range</b> either side;
<b>All cells</b> starts a cone on every cell of a release area, not only on its
border; <b>Line of sight</b> counts a cell only when the ground between it and the
release cell stays below the straight line joining them, raised by the
tolerance (metres).

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending, in the DEM's coordinate system. It loads styled
and named after what it holds, for instance “Velocity 33° (m/s)”. The log shows
the batch tool's command that repeats the run, with the project file kept
beside the result (result name + .prc)."""

LAYER_NAMES = {0: "Reach {slope}", 1: "Count {slope}", 2: "Energy {slope} (kJ)",
               3: "Velocity {slope} (m/s)"}
STYLES = {0: "reach", 1: "count", 2: "energy", 3: "velocity"}


class ConesAlgorithm(VelmoraAlgorithm):
    name_ = "cones"
    title_ = "Cones (reach, count, energy, velocity)"
    help_ = HELP
    tags_ = ("velocity", "energy", "count", "propagation", "cone method")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
        self.add_cone_slope()
        self.addParameter(
            QgsProcessingParameterEnum(
                "OUTPUT_TYPE", "Output", options=list(OUTPUT_TYPES), defaultValue=0
            )
        )
        self.add_number("BLOCK_MASS", "Block mass (kg, for energies)", 1000.0, 0.0, decimals=2)
        self.add_advanced(
            QgsProcessingParameterEnum("VALUE", "Value", options=list(VALUES), defaultValue=0)
        )
        self.add_number("SPEED_FACTOR", "Speed factor", 1.0, 0.0, decimals=2, advanced=True)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Cones")

    def parameter_problem(self, parameters, context):
        problem = super().parameter_problem(parameters, context)
        if problem:
            return problem
        method = self.parameterAsEnum(parameters, "OUTPUT_TYPE", context)
        if method == ENERGY and round(self.parameterAsDouble(parameters, "BLOCK_MASS",
                                                             context), 2) <= 0:
            return "Energies need a block mass of more than 0 kg."
        if method in (ENERGY, VELOCITY) and round(
            self.parameterAsDouble(parameters, "SPEED_FACTOR", context), 2
        ) <= 0:
            return "Energies and velocities need a speed factor of more than 0."
        return ""

    def result_layer(self, parameters, context):
        method = self.parameterAsEnum(parameters, "OUTPUT_TYPE", context)
        name = LAYER_NAMES[method].format(slope=self.slope_text(parameters, context))
        return name, STYLES[method]

    def run_(self, parameters, context, feedback):
        output = self.output_path(parameters, context)
        run = cone_run_of(self, parameters, context, output)
        run.method = self.parameterAsEnum(parameters, "OUTPUT_TYPE", context)
        run.value_method = self.parameterAsEnum(parameters, "VALUE", context)
        run.speed_factor = self.parameterAsDouble(parameters, "SPEED_FACTOR", context)
        run.block_mass = self.parameterAsDouble(parameters, "BLOCK_MASS", context)
        run_kept_project(self, "run", run, output, [], feedback)
        return {"OUTPUT": output}
