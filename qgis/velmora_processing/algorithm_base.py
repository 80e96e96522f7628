"""What every VELMORA algorithm shares: its place in the toolbox, its icon,
tags and help page, the checks of its layers, the grid files it hands to the
batch tool, the run of the batch tool and the naming and styling of its
result."""

import os

from qgis.core import (
    QgsProcessingAlgorithm,
    QgsProcessingException,
    QgsProcessingParameterBoolean,
    QgsProcessingParameterDefinition,
    QgsProcessingParameterEnum,
    QgsProcessingParameterNumber,
    QgsProcessingParameterRasterDestination,
    QgsProcessingParameterRasterLayer,
)
from qgis.PyQt.QtCore import QUrl
from qgis.PyQt.QtGui import QIcon

from .engine_location import find_engine
from .engine_run import EngineCanceled, run_engine
from .layer_checks import dem_and_sources_problem
from .layer_files import raster_file
from .project_file import DIRECTION_MODES
from .result_styles import style_on_loading
from .source_alignment import aligned_sources

PLUGIN_DIR = os.path.dirname(__file__)
# Words a user types in the toolbox's search besides the algorithm's name.
COMMON_TAGS = ("velmora", "rockfall", "hazard", "runout", "cone", "reach")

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
    icon_ = "cones"  # icons/<icon_>.svg
    tags_ = ()

    def name(self):
        return self.name_

    def icon(self):
        return QIcon(os.path.join(PLUGIN_DIR, "icons", f"{self.icon_}.svg"))

    def tags(self):
        return [*COMMON_TAGS, *self.tags_]

    def helpUrl(self):  # noqa: N802
        """The algorithm's page shipped with the plugin (help/<name>.html)."""
        return QUrl.fromLocalFile(help_page_path(self.name_)).toString()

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

    def add_advanced(self, parameter):
        """A field few runs change, under "Advanced parameters"."""
        parameter.setFlags(parameter.flags() | QgsProcessingParameterDefinition.FlagAdvanced)
        self.addParameter(parameter)

    def add_raster(self, name, description, optional=False):
        self.addParameter(QgsProcessingParameterRasterLayer(name, description, optional=optional))

    def add_dem_and_sources(self):
        """The DEM and the source grid of the cone computations, and the
        choice of resampling the sources onto the DEM's grid."""
        self.add_raster("DEM", "DEM")
        self.add_raster("SOURCES", "Sources (release cells)")
        self.add_advanced(
            # Reprojected and resampled onto the DEM's grid, nearest cell.
            QgsProcessingParameterBoolean("ALIGN", "Align sources to the DEM", False)
        )

    def add_output(self, description):
        self.addParameter(QgsProcessingParameterRasterDestination("OUTPUT", description))

    def add_number(self, name, description, default, minimum=None, maximum=None, decimals=None,
                   advanced=False):
        """decimals: for a value the batch tool rounds, the decimals it
        keeps, so the dialog shows what the command uses."""
        parameter = QgsProcessingParameterNumber(
            name, description, QgsProcessingParameterNumber.Double, default
        )
        if advanced:
            parameter.setFlags(parameter.flags() | QgsProcessingParameterDefinition.FlagAdvanced)
        if decimals is not None:
            parameter.setMetadata({"widget_wrapper": {"decimals": decimals}})
        if minimum is not None:
            parameter.setMinimum(minimum)
        if maximum is not None:
            parameter.setMaximum(maximum)
        self.addParameter(parameter)

    def add_cone_slope(self):
        """The cone slope as the batch tool takes it: more than 0 and less than
        90 degrees, rounded to one decimal."""
        self.add_number("CONE_SLOPE", "Cone slope (degrees)", 33.0, 0.1, 89.9, decimals=1)

    def add_direction_limit(self):
        """The parameters every cone computation takes besides its slope: the
        directions the cones may take and which source cells start them."""
        self.add_advanced(
            QgsProcessingParameterEnum(
                "DIRECTION_MODE", "Direction limit", options=list(DIRECTION_MODES), defaultValue=0
            )
        )
        self.add_number("DIRECTION", "Direction (degrees, azimuth)", 0.0, 0.0, 360.0, decimals=1,
                        advanced=True)
        self.add_number(
            "RANGE", "Range either side of the direction (degrees)", 45.0, 0.0, 90.0, decimals=1,
            advanced=True,
        )
        self.add_advanced(
            QgsProcessingParameterBoolean(
                "ALL_CELLS", "All cells of each source area (instead of its border)", False
            )
        )

    def add_line_of_sight(self):
        """The sight-line test of the cone commands; off by default, so that a
        run without it is the run as before."""
        self.add_advanced(
            QgsProcessingParameterBoolean(
                "LINE_OF_SIGHT",
                "Line of sight (a cell counts only when the ground up to its source stays "
                "below their sight line)",
                False,
            )
        )
        self.add_number(
            "LOS_TOLERANCE", "Line-of-sight tolerance (metres above the sight line)", 0.0, 0.0,
            advanced=True,
        )

    # The checks before the run.

    def checkParameterValues(self, parameters, context):  # noqa: N802
        ok, message = super().checkParameterValues(parameters, context)
        if not ok:
            return ok, message
        problem = self.parameter_problem(parameters, context)
        return (False, problem) if problem else (True, "")

    def parameter_problem(self, parameters, context):
        """What the batch tool would refuse in these values, or ''; subclasses
        add their own checks to these of the DEM and the sources."""
        if not (self.parameterDefinition("DEM") and self.parameterDefinition("SOURCES")):
            return ""
        dem = self.parameterAsRasterLayer(parameters, "DEM", context)
        sources = self.parameterAsRasterLayer(parameters, "SOURCES", context)
        if dem is None or sources is None:
            return ""
        return dem_and_sources_problem(dem, sources, self.aligns(parameters, context))

    def aligns(self, parameters, context):
        return bool(self.parameterDefinition("ALIGN")) and self.parameterAsBool(
            parameters, "ALIGN", context
        )

    # Reading the parameters.

    def raster_path(self, parameters, name, context):
        """The grid file of a raster parameter, the layer written to a
        temporary GeoTIFF when the batch tool cannot read it as it is, and
        the sources resampled onto the DEM's grid when asked."""
        layer = self.parameterAsRasterLayer(parameters, name, context)
        if layer is None:
            raise QgsProcessingException(f"{name}: no raster layer given.")
        path = raster_file(layer, name, self.feedback_, context)
        if name == "SOURCES" and self.aligns(parameters, context):
            dem = self.parameterAsRasterLayer(parameters, "DEM", context)
            path = aligned_sources(path, layer, dem, self.feedback_)
        return path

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

    feedback_ = None

    def processAlgorithm(self, parameters, context, feedback):  # noqa: N802
        self.feedback_ = feedback
        try:
            results = self.run_(parameters, context, feedback)
        except EngineCanceled as canceled:
            # As QGIS's own algorithms stop: one line, and no outputs.
            feedback.pushInfo(str(canceled))
            return {}
        output = results.get("OUTPUT")
        if isinstance(output, str) and context.willLoadLayerOnCompletion(output):
            name, style = self.result_layer(parameters, context)
            style_on_loading(context, output, name, style)
        return results

    def result_layer(self, parameters, context):
        """The name of the result's layer and its style (result_styles)."""
        return self.title_, None

    def slope_text(self, parameters, context):
        """The cone slope as the batch tool uses it (one decimal): "33°"."""
        slope = round(self.parameterAsDouble(parameters, "CONE_SLOPE", context), 1)
        return f"{slope:g}°"

    def run_(self, parameters, context, feedback):
        raise NotImplementedError

    @staticmethod
    def run_engine(subcommand, files, feedback, options=(), standard_output=False,
                   shown_files=None, shown_options=None):
        """`velmora-cli SUBCOMMAND [options] -- FILES` (engine_run)."""
        return run_engine(subcommand, files, feedback, options, standard_output=standard_output,
                          shown_files=shown_files, shown_options=shown_options)


def help_page_path(name):
    return os.path.join(PLUGIN_DIR, "help", f"{name}.html")
