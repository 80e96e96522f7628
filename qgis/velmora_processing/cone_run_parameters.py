"""The cone geometry parameters of the toolbox as a ConeRun."""

from .project_file import ConeRun


def cone_run_of(algorithm, parameters, context, output):
    return ConeRun(
        dem=algorithm.raster_path(parameters, "DEM", context),
        sources=algorithm.raster_path(parameters, "SOURCES", context),
        output=output,
        cone_slope=algorithm.parameterAsDouble(parameters, "CONE_SLOPE", context),
        angle_option=algorithm.parameterAsEnum(parameters, "DIRECTION_MODE", context),
        direction=algorithm.parameterAsDouble(parameters, "DIRECTION", context),
        range_direction=algorithm.parameterAsDouble(parameters, "RANGE", context),
        all_cells=algorithm.parameterAsBool(parameters, "ALL_CELLS", context),
    )
