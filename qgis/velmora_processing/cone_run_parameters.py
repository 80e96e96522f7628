"""The cone geometry parameters of the toolbox as a ConeRun, and the run of
the subcommands that read a project, with the project kept beside the
output so that the logged command repeats the run."""

from .project_file import ConeRun, ProjectBesideOutput


def cone_run_of(algorithm, parameters, context, output):
    return ConeRun(
        dem=algorithm.raster_path(parameters, "DEM", context),
        sources=algorithm.raster_path(parameters, "SOURCES", context),
        output=output,
        cone_slope=(
            algorithm.parameterAsDouble(parameters, "CONE_SLOPE", context)
            if algorithm.parameterDefinition("CONE_SLOPE")
            else 33.0  # not read by the command; any slope the project accepts
        ),
        angle_option=algorithm.parameterAsEnum(parameters, "DIRECTION_MODE", context),
        direction=algorithm.parameterAsDouble(parameters, "DIRECTION", context),
        range_direction=algorithm.parameterAsDouble(parameters, "RANGE", context),
        all_cells=algorithm.parameterAsBool(parameters, "ALL_CELLS", context),
        **sight_line_of(algorithm, parameters, context),
    )


def sight_line_of(algorithm, parameters, context):
    """The line-of-sight values, for the algorithms that offer the test."""
    if not algorithm.parameterDefinition("LINE_OF_SIGHT"):
        return {}
    return {
        "line_of_sight": algorithm.parameterAsBool(parameters, "LINE_OF_SIGHT", context),
        "sight_tolerance": algorithm.parameterAsDouble(parameters, "LOS_TOLERANCE", context),
    }


def run_kept_project(algorithm, subcommand, run, kept_beside, files_after, feedback,
                     options=(), standard_output=False, shown_options=None):
    """`velmora-cli SUBCOMMAND PROJECT [FILES] [options]` on the run's project,
    kept beside kept_beside (an output) when the command has ended well."""
    with ProjectBesideOutput(run, kept_beside) as project:
        lines = algorithm.run_engine(
            subcommand, [project.path, *files_after], feedback, options,
            standard_output=standard_output, shown_files=[project.kept, *files_after],
            shown_options=shown_options,
        )
        project.keep()
    return lines


def run_project_command(algorithm, subcommand, parameters, context, feedback, options=()):
    """`velmora-cli SUBCOMMAND PROJECT OUTPUT [options]` on a project of the
    algorithm's cone parameters (a cone slope only when it has one)."""
    output = algorithm.output_path(parameters, context)
    run = cone_run_of(algorithm, parameters, context, output)
    run_kept_project(algorithm, subcommand, run, output, [output], feedback, options)
    return {"OUTPUT": output}
