"""velmora:probability, the probability of reach by `velmora-cli probability`."""

from qgis.core import QgsProcessingParameterEnum

from .algorithm_base import VelmoraAlgorithm

DISTRIBUTIONS = ("normal", "uniform")
NORMAL = 0

HELP = """For every cell of a reach-angle map (from “Reach-angle map”) the probability
that a block reaches it, when the cone slope is not one value but spread over a
distribution: the probability that the slope drawn is not steeper than the
cell's reach angle. Cells the map leaves empty stay empty (NODATA).

<b>Distribution</b>: <i>normal</i>, of the <b>Mean</b> (0° to 90°) and the <b>Standard
deviation</b> (degrees, more than 0); or <i>uniform</i>, every slope from
<b>Lowest</b> to <b>Highest</b> (degrees, 0° to 90°) equally likely.

The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid
(.grd), by the file's ending; text grids keep four decimals. It loads as
“Probability of reach”, drawn from 0 to 1."""


class ProbabilityAlgorithm(VelmoraAlgorithm):
    name_ = "probability"
    title_ = "Probability of reach"
    help_ = HELP
    icon_ = "probability"
    tags_ = ("probability", "distribution", "uncertainty", "normal", "uniform")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("ANGLE_MAP", "Reach-angle map")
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
        self.add_output("Probability of reach")

    def parameter_problem(self, parameters, context):
        def number(name):
            return self.parameterAsDouble(parameters, name, context)

        if self.parameterAsEnum(parameters, "DISTRIBUTION", context) == NORMAL:
            if not number("SD") > 0:
                return "The standard deviation of the cone slope must be more than 0°."
        elif number("LOW") > number("HIGH"):
            return (f"The lowest cone slope ({number('LOW'):g}°) lies above the highest "
                    f"({number('HIGH'):g}°).")
        return ""

    def result_layer(self, parameters, context):
        return "Probability of reach", "probability"

    def run_(self, parameters, context, feedback):
        angles = self.raster_path(parameters, "ANGLE_MAP", context)
        output = self.output_path(parameters, context)

        def number(name):
            return self.parameterAsDouble(parameters, name, context)

        if self.parameterAsEnum(parameters, "DISTRIBUTION", context) == NORMAL:
            distribution = [f"--mean={number('MEAN')!r}", f"--sd={number('SD')!r}"]
        else:
            distribution = [f"--range={number('LOW')!r}:{number('HIGH')!r}"]
        self.run_engine("probability", [angles, output], feedback, distribution)
        return {"OUTPUT": output}
