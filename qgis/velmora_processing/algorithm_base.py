"""What every VELMORA algorithm shares: its place in the toolbox, the grid
files it hands to the batch tool and the run of the batch tool itself."""

import os

from qgis.core import (
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsProcessingParameterBoolean,
    QgsProcessingParameterEnum,
    QgsProcessingParameterNumber,
    QgsProcessingParameterRasterDestination,
    QgsProcessingParameterRasterLayer,
)

from .engine_location import find_engine
from .engine_run import EngineCanceled, run_engine
from .layer_files import raster_file
from .project_file import DIRECTION_MODES

# Endings of the grid files the batch tool writes, each giving its format;
# the first is that of temporary outputs: GeoTIFF keeps the coordinate
# system inside the file and opens fastest in QGIS.
OUTPUT_EXTENSIONS = ("tif", "tiff", "asc", "grd")


class VelmoraAlgorithm(QgsProcessingAlgorithm):
    """Subclasses give name_, title_, help_, group_ and group_id_, define
    their parameters in initAlgorithm and run the batch tool in run_()."""

    name_ = ""
    title_ = ""
    help_ = ""
    group_ = "Cones"
    group_id_ = "cones"

    def name(self):
        return self.name_

    def displayName(self):  # noqa: N802
        return self.title_

    def group(self):
        return self.group_

    def groupId(self):  # noqa: N802
        return self.group_id_

    def shortHelpString(self):  # noqa: N802
        # The help is written wrapped; the dialog makes every line end a new
        # paragraph, so only blank lines stay breaks.
        paragraphs = self.help_.strip().split("\n\n")
        return "\n".join(" ".join(p.split()) for p in paragraphs)

    def createInstance(self):  # noqa: N802
        return type(self)()

    def canExecute(self):  # noqa: N802
        try:
            find_engine()
        except QgsProcessingException as error:
            return False, str(error)
        return True, ""

    # Parameters shared by several algorithms.

    def add_raster(self, name, description, optional=False):
        self.addParameter(QgsProcessingParameterRasterLayer(name, description, optional=optional))

    def add_output(self, description):
        self.addParameter(QgsProcessingParameterRasterDestination("OUTPUT", description))

    def add_number(self, name, description, default, minimum=None, maximum=None, decimals=None):
        """decimals: for a value the window's field rounds, the decimals it
        keeps, so the dialog shows what the command uses."""
        parameter = QgsProcessingParameterNumber(
            name, description, QgsProcessingParameterNumber.Double, default
        )
        if decimals is not None:
            parameter.setMetadata({"widget_wrapper": {"decimals": decimals}})
        if minimum is not None:
            parameter.setMinimum(minimum)
        if maximum is not None:
            parameter.setMaximum(maximum)
        self.addParameter(parameter)

    def add_direction_limit(self):
        """The parameters every cone computation takes besides its slope: the
        directions the cones may take and which source cells start them."""
        self.addParameter(
            QgsProcessingParameterEnum(
                "DIRECTION_MODE", "Direction limit", options=list(DIRECTION_MODES), defaultValue=0
            )
        )
        self.add_number("DIRECTION", "Direction (degrees, azimuth)", 0.0, 0.0, 360.0, decimals=1)
        self.add_number(
            "RANGE", "Range either side of the direction (degrees)", 45.0, 0.0, 90.0, decimals=1
        )
        self.addParameter(
            QgsProcessingParameterBoolean(
                "ALL_CELLS", "All cells of each source area (instead of its border)", False
            )
        )

    def add_line_of_sight(self):
        """The sight-line test of the cone commands; off by default, so that a
        run without it is the run as before."""
        self.addParameter(
            QgsProcessingParameterBoolean(
                "LINE_OF_SIGHT",
                "Line of sight (a cell counts only when the ground up to its source stays "
                "below their sight line)",
                False,
            )
        )
        self.add_number(
            "LOS_TOLERANCE", "Line-of-sight tolerance (metres above the sight line)", 0.0, 0.0
        )

    # Reading the parameters.

    def raster_path(self, parameters, name, context):
        layer = self.parameterAsRasterLayer(parameters, name, context)
        if layer is None:
            raise QgsProcessingException(f"{name}: no raster layer given.")
        return raster_file(layer, name)

    def output_path(self, parameters, context):
        path = self.parameterAsOutputLayer(parameters, "OUTPUT", context)
        extension = os.path.splitext(path)[1].lstrip(".").lower()
        if extension not in OUTPUT_EXTENSIONS:
            endings = ", ".join("." + e for e in OUTPUT_EXTENSIONS)
            raise QgsProcessingException(
                f"OUTPUT: VELMORA writes grids ending in {endings}, not this one: {path}"
            )
        return path

    # The run.

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        try:
            return self.run_(parameters, context, feedback)
        except EngineCanceled as canceled:
            # As QGIS's own algorithms stop: one line, and no outputs.
            feedback.pushInfo(str(canceled))
            return {}

    def run_(self, parameters, context, feedback):
        raise NotImplementedError

    @staticmethod
    def run_engine(subcommand, files, feedback, options=(), standard_output=False):
        """`velmora-cli SUBCOMMAND [options] -- FILES` (engine_run)."""
        return run_engine(subcommand, files, feedback, options, standard_output=standard_output)
