"""velmora:envelope, the window's "Cone envelope + Topo. of project": the
highest of all cones merged with the terrain, by `velmora-cli envelope`."""

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import run_project_command

HELP = """The surface the cone method compares the terrain with: each cell holds the
higher of the terrain and the highest cone over it (metres). Where it stands
above the DEM, blocks from the release cells can reach.

<b>DEM</b>, <b>Sources</b> and <b>Cone slope</b> (more than 0° and less than 90°, one
decimal used) as for “Cones”; under Advanced parameters the direction limit,
all cells of the release areas, the line of sight and the alignment of the
sources to the DEM, as for “Cones”.

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending, named “Envelope 33° (m)” when it loads. The log
shows the batch tool's command that repeats the run, with the project file
kept beside the result (result name + .prc)."""


class EnvelopeAlgorithm(VelmoraAlgorithm):
    name_ = "envelope"
    title_ = "Cone envelope with the topography"
    help_ = HELP
    icon_ = "envelope"
    tags_ = ("envelope", "surface", "topography")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
        self.add_cone_slope()
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Envelope")

    def result_layer(self, parameters, context):
        return f"Envelope {self.slope_text(parameters, context)} (m)", "envelope"

    def run_(self, parameters, context, feedback):
        return run_project_command(self, "envelope", parameters, context, feedback)
