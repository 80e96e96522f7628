"""velmora:frequency, the passage frequency by `velmora-cli frequency`."""

from qgis.core import (
    QgsProcessingParameterEnum,
    QgsProcessingParameterRasterLayer,
    QgsProcessingParameterString,
)

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import cone_run_of, run_kept_project
from .project_file import ENERGY, VELOCITY

DISTRIBUTIONS = ("normal", "uniform")
NORMAL = 0

HELP = """For every cell the expected number of blocks a year that reach it: the sum,
over the release cells, of the release rate times the share of cone slopes
under which the block still reaches the cell, the slope drawn from a
distribution. With energy thresholds, also the frequency of the blocks that
arrive with at least each energy (the velocity of the energy line, as the
cones give it, for the block mass and speed factor), each in a file beside
the result whose name ends in the threshold (frequency_300kJ.tif).

<b>DEM</b> and <b>Sources</b> as for “Cones”. <b>Release rate</b>: blocks a year from
each release cell, or <b>Release rates</b>, a grid of them on the DEM's cells.
<b>Distribution</b>: <i>normal</i>, of the <b>Mean</b> and the <b>Standard deviation</b>
(degrees), or <i>uniform</i> from <b>Lowest</b> to <b>Highest</b>. The cones are followed
down to four deviations below the mean (the lowest slope of a uniform one),
at least 1°. <b>Energy thresholds</b>: kJ, ascending, separated by commas (for
“Hazard classes”: 30,300); they need a block mass above 0.

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending; text grids keep eight decimals. It loads as
“Passage frequency (blocks a year)”."""


class FrequencyAlgorithm(VelmoraAlgorithm):
    name_ = "frequency"
    title_ = "Passage frequency"
    help_ = HELP
    icon_ = "probability"
    tags_ = ("frequency", "return period", "release rate", "energy", "intensity")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
        self.add_number("RATE", "Release rate (blocks a year from each release cell)", 0.001, 0.0)
        self.addParameter(
            QgsProcessingParameterRasterLayer(
                "RATE_GRID", "Release rates (blocks a year per cell; instead of one rate)",
                optional=True,
            )
        )
        self.addParameter(
            QgsProcessingParameterEnum(
                "DISTRIBUTION", "Distribution of the cone slope", options=list(DISTRIBUTIONS),
                defaultValue=NORMAL,
            )
        )
        self.add_number("MEAN", "Mean (degrees, normal)", 33.0, 0.0, 90.0)
        self.add_number("SD", "Standard deviation (degrees, normal)", 2.0, 0.0)
        self.add_number("LOW", "Lowest (degrees, uniform)", 30.0, 0.0, 90.0)
        self.add_number("HIGH", "Highest (degrees, uniform)", 36.0, 0.0, 90.0)
        self.addParameter(
            QgsProcessingParameterString(
                "ENERGIES", "Energy thresholds (kJ, ascending, separated by commas)", "30,300",
                optional=True,
            )
        )
        self.add_number("BLOCK_MASS", "Block mass (kg)", 2700.0, 0.0)
        self.add_number("SPEED_FACTOR", "Speed factor", 1.0, 0.0, advanced=True)
        self.add_direction_limit()
        self.add_line_of_sight()
        self.add_output("Passage frequency")

    def energies(self, parameters, context):
        text = self.parameterAsString(parameters, "ENERGIES", context) or ""
        return [part.strip() for part in text.split(",") if part.strip()]

    def parameter_problem(self, parameters, context):
        def number(name):
            return self.parameterAsDouble(parameters, name, context)

        if self.parameterAsRasterLayer(parameters, "RATE_GRID", context) is None:
            if not number("RATE") > 0:
                return "The release rate must be more than 0 blocks a year."
        if self.parameterAsEnum(parameters, "DISTRIBUTION", context) == NORMAL:
            if not number("SD") > 0:
                return "The standard deviation of the cone slope must be more than 0°."
        elif number("LOW") > number("HIGH"):
            return (f"The lowest cone slope ({number('LOW'):g}°) lies above the highest "
                    f"({number('HIGH'):g}°).")
        try:
            energies = [float(e) for e in self.energies(parameters, context)]
        except ValueError:
            return "The energy thresholds must be numbers of kJ separated by commas."
        if any(e <= 0 for e in energies) or energies != sorted(set(energies)):
            return "The energy thresholds must be above 0 kJ and ascending."
        if energies and not (number("BLOCK_MASS") > 0 and number("SPEED_FACTOR") > 0):
            return "Energy thresholds need a block mass and a speed factor above 0."
        return super().parameter_problem(parameters, context)

    def result_layer(self, parameters, context):
        return "Passage frequency (blocks a year)", None

    def run_(self, parameters, context, feedback):
        output = self.output_path(parameters, context)

        def number(name):
            return self.parameterAsDouble(parameters, name, context)

        run = cone_run_of(self, parameters, context, output)
        energies = self.energies(parameters, context)
        run.block_mass = number("BLOCK_MASS")
        run.speed_factor = number("SPEED_FACTOR")
        run.method = ENERGY if run.block_mass > 0 else VELOCITY
        options = []
        if self.parameterAsRasterLayer(parameters, "RATE_GRID", context) is None:
            options.append(f"--rate={number('RATE')!r}")
        else:
            options.append(f"--rate-grid={self.raster_path(parameters, 'RATE_GRID', context)}")
        if self.parameterAsEnum(parameters, "DISTRIBUTION", context) == NORMAL:
            options += [f"--mean={number('MEAN')!r}", f"--sd={number('SD')!r}"]
        else:
            options.append(f"--range={number('LOW')!r}:{number('HIGH')!r}")
        if energies:
            options.append("--energy=" + ",".join(energies))
        run_kept_project(self, "frequency", run, output, [output], feedback, options)
        return {"OUTPUT": output}
