"""velmora:cones, the cone run: the same project the window would save,
run by `velmora-cli run`, so the grid is the batch tool's to the byte."""

from qgis.core import QgsProcessingParameterEnum

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import cone_run_of
from .project_file import OUTPUT_TYPES, VALUES, TemporaryProject

HELP = """Maps where falling blocks can reach: a cone of the given slope is
placed on every source cell, and a DEM cell is reached when it lies below a cone.

<b>DEM</b>: the terrain grid (metres). <b>Sources</b>: a grid over the same area
whose cells with a value (not NODATA) are release cells; with "from the source
grid" the value is each cell's direction (degrees).

<b>Cone slope</b> (degrees, 0 to 90; one decimal is used, as in the window's field).

<b>Output</b>: reach (1 reached, -1 not), count (number of cones reaching the
cell), energy (kJ) or velocity (m/s); energy and velocity take the maximum or
the mean (<b>Value</b>) of the cones reaching a cell.

<b>Speed factor</b> multiplies the velocities, <b>Block mass</b> (kg) gives the
energies (both energy and velocity only; two decimals used).

<b>Direction limit</b>: none; one direction for all sources (<b>Direction</b>, an
azimuth in degrees from north, and <b>Range</b> either side of it, degrees); or
each source cell's own direction from the source grid, with the same range.

<b>All cells</b>: every cell of a source area starts a cone, not only its border.

<b>Line of sight</b> (off by default): a cell counts for a source only when the
ground between them stays below the straight line from the source to the cell,
raised by the <b>Line-of-sight tolerance</b> (metres).

The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its ending."""


class ConesAlgorithm(VelmoraAlgorithm):
    name_ = "cones"
    title_ = "Cones (reach, count, energy, velocity)"
    help_ = HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("DEM", "DEM")
        self.add_raster("SOURCES", "Sources")
        self.add_number("CONE_SLOPE", "Cone slope (degrees)", 33.0, 0.0, 90.0, decimals=1)
        self.addParameter(
            QgsProcessingParameterEnum(
                "OUTPUT_TYPE", "Output", options=list(OUTPUT_TYPES), defaultValue=0
            )
        )
        self.addParameter(
            QgsProcessingParameterEnum("VALUE", "Value", options=list(VALUES), defaultValue=0)
        )
        self.add_number("SPEED_FACTOR", "Speed factor", 1.0, 0.0, decimals=2)
        self.add_number("BLOCK_MASS", "Block mass (kg)", 1000.0, 0.0, decimals=2)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Cones")

    def run_(self, parameters, context, feedback):
        output = self.output_path(parameters, context)
        run = cone_run_of(self, parameters, context, output)
        run.method = self.parameterAsEnum(parameters, "OUTPUT_TYPE", context)
        run.value_method = self.parameterAsEnum(parameters, "VALUE", context)
        run.speed_factor = self.parameterAsDouble(parameters, "SPEED_FACTOR", context)
        run.block_mass = self.parameterAsDouble(parameters, "BLOCK_MASS", context)
        with TemporaryProject(run) as project:
            self.run_engine("run", [project.path], feedback)
        return {"OUTPUT": output}
