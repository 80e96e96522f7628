"""The project file the batch tool's `run` reads, written as the window
saves it: one "key<TAB>value" line per entry, CR LF line ends, and only the
entries the chosen options use."""

import os
import tempfile

# Choices as the project file numbers them.
OUTPUT_TYPES = ("reach", "count", "energy", "velocity")  # Method: 0-3
VALUES = ("maximum", "mean")  # Value_method: 0-1
DIRECTION_MODES = ("none", "one direction", "from the source grid")  # Angle_option: 0-2

ENERGY, VELOCITY = 2, 3
ONE_DIRECTION, DIRECTION_PER_CELL = 1, 2


class ConeRun:
    """The values of one cone run, with the project file's meanings."""

    def __init__(self, dem, sources, output, cone_slope=33.0, method=0, value_method=0,
                 speed_factor=1.0, block_mass=0.0, angle_option=0, direction=0.0,
                 range_direction=0.0, all_cells=False, line_of_sight=False,
                 sight_tolerance=0.0):
        self.dem = dem
        self.sources = sources
        self.output = output
        self.cone_slope = cone_slope
        self.method = method
        self.value_method = value_method
        self.speed_factor = speed_factor
        self.block_mass = block_mass
        self.angle_option = angle_option
        self.direction = direction
        self.range_direction = range_direction
        self.all_cells = all_cells
        self.line_of_sight = line_of_sight
        self.sight_tolerance = sight_tolerance  # metres the ground may rise above the sight line


def _number(value):
    # The shortest text that reads back as the same double; the batch tool
    # then rounds it as the window's field does, exactly as for a saved project.
    return repr(float(value))


def _path(path):
    path = os.path.abspath(path)
    if any(c in path for c in "\t\r\n"):
        raise ValueError(f"A file name with a tab or a line end cannot go into a project file: {path!r}")
    return path


def project_entries(run):
    entries = [
        ("DTM_filename:", _path(run.dem)),
        ("Source_point_file_name:", _path(run.sources)),
        ("Output_file:", _path(run.output)),
        ("Method:", str(int(run.method))),
        ("Angle_option:", str(int(run.angle_option))),
        ("Use_all_values:", "1" if run.all_cells else "0"),
        ("Cone_angle:", _number(run.cone_slope)),
    ]
    if run.angle_option in (ONE_DIRECTION, DIRECTION_PER_CELL):
        entries.append(("Range_direction:", _number(run.range_direction)))
    if run.angle_option == ONE_DIRECTION:
        entries.append(("Direction_angle:", _number(run.direction)))
    if run.method in (ENERGY, VELOCITY):
        entries.append(("Mean_bloc_mass:", _number(run.block_mass)))
        entries.append(("Speed_factor:", _number(run.speed_factor)))
        entries.append(("Value_method:", str(int(run.value_method))))
    if run.line_of_sight:
        entries.append(("Line_of_sight:", "1"))
        entries.append(("Line_of_sight_tolerance:", _number(run.sight_tolerance)))
    return entries


def project_text(run):
    return "".join(f"{key}\t{value}\r\n" for key, value in project_entries(run))


class TemporaryProject:
    """A project file in a folder of its own, removed with the folder when
    the run is over. A run without an output of its own (the envelope writes
    elsewhere) names one in that folder, which the command never writes."""

    def __init__(self, run):
        self._folder = tempfile.TemporaryDirectory(prefix="velmora-")
        if run.output is None:
            run.output = os.path.join(self._folder.name, "unused.asc")
        self.path = os.path.join(self._folder.name, "run.prc")
        with open(self.path, "w", encoding="utf-8", newline="") as file:
            file.write(project_text(run))

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self._folder.cleanup()


def kept_project_path(output):
    """Where the project of a run is kept so that it can be repeated with
    the batch tool: beside the output, named after it ("cones.tif.prc")."""
    return os.path.abspath(output) + ".prc"


class ProjectBesideOutput(TemporaryProject):
    """The run's project file, used from its temporary and kept beside the
    output once the run has ended well (keep()); a failed or cancelled run
    leaves an earlier kept project as it was."""

    def __init__(self, run, output):
        super().__init__(run)
        self.kept = kept_project_path(output)

    def keep(self):
        folder = os.path.dirname(self.kept)
        handle, partial = tempfile.mkstemp(prefix=".velmora-", suffix=".prc", dir=folder)
        try:
            with open(self.path, "rb") as source, os.fdopen(handle, "wb") as target:
                target.write(source.read())
            os.replace(partial, self.kept)
        except BaseException:
            if os.path.exists(partial):
                os.remove(partial)
            raise
