"""velmora:probability, the probability of reach by `velmora-cli probability`."""

from qgis.core import QgsProcessingParameterEnum

from .algorithm_base import VelmoraAlgorithm

DISTRIBUTIONS = ("normal", "uniform")
NORMAL = 0

HELP = """For every cell of a reach-angle map (velmora:angles) the probability that a
cone slope drawn from the chosen distribution reaches it, that is that the slope
is not steeper than the cell's reach angle.

<b>Distribution</b>: normal, of <b>Mean</b> and <b>Standard deviation</b> (degrees);
or uniform, of the slopes from <b>Lowest</b> to <b>Highest</b> (degrees).
The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its
ending; the two text grids hold four decimals."""


class ProbabilityAlgorithm(VelmoraAlgorithm):
    name_ = "probability"
    title_ = "Probability of reach"
    help_ = HELP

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
