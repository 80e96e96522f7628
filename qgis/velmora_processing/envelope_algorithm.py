"""velmora:envelope, the window's "Cone envelope + Topo. of project": the
highest of all cones merged with the terrain, by `velmora-cli envelope`."""

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import run_project_command

HELP = """The envelope of all the cones merged with the topography: each cell holds
the higher of the terrain and the highest cone over it (metres), the surface
the cone method compares the terrain with.

<b>DEM</b> and <b>Sources</b> as for the cones; <b>Cone slope</b> in degrees (0 to 90,
one decimal used); <b>Direction limit</b>, <b>Direction</b> (azimuth, degrees),
<b>Range</b> (degrees), <b>All cells</b>, <b>Line of sight</b> and its tolerance
(metres) as for the cones.
The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its ending."""


class EnvelopeAlgorithm(VelmoraAlgorithm):
    name_ = "envelope"
    title_ = "Cone envelope with the topography"
    help_ = HELP

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("DEM", "DEM")
        self.add_raster("SOURCES", "Sources")
        self.add_number("CONE_SLOPE", "Cone slope (degrees)", 33.0, 0.0, 90.0, decimals=1)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Envelope")

    def run_(self, parameters, context, feedback):
        return run_project_command(self, "envelope", parameters, context, feedback)
