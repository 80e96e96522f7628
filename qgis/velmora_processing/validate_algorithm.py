"""velmora:validate, the reach of the cones at a list of slopes compared
with mapped rockfall events by `velmora-cli validate`."""

import os

from qgis.core import (
    QgsCoordinateReferenceSystem,
    QgsProcessing,
    QgsProcessingException,
    QgsProcessingOutputNumber,
    QgsProcessingOutputString,
    QgsProcessingParameterFeatureSink,
    QgsProcessingParameterFileDestination,
    QgsProcessingParameterMapLayer,
    QgsProcessingParameterString,
    QgsWkbTypes,
)

from .algorithm_base import VelmoraAlgorithm
from .cone_run_parameters import cone_run_of, run_kept_project
from .layer_files import layer_file
from .project_file import TemporaryProject
from .validation_outputs import read_table, summary_numbers, write_plot_page, write_table

HELP = """How well the cones match the rockfalls that happened: the reach of the cones
at every cone slope of a list is compared with mapped rockfall events, giving
the hit rate, the false-alarm rate and the TSS at each slope, the area under
the ROC curve and the slope of the highest TSS, the slope to use for “Cones”.

<b>DEM</b> and <b>Sources</b> as for “Cones”, with the same advanced parameters.
<b>Observed events</b>: a raster whose cells above 0 were reached, or a vector
layer of deposit polygons or block points (any layer QGIS has; selections and
filters are kept). <b>Study area</b> (optional): a raster (cells above 0) or
polygons; without it the DEM's cells with a value.
<b>Cone slopes</b>: FIRST:LAST:STEP in degrees, for instance 20:45:0.5.

Outputs: the table, one row per slope; an HTML page with the summary and the
plot (the ROC curve, and the TSS and hit rate over the slope); the best cone
slope (degrees) and the ROC area. The log shows the batch tool's command that
repeats the run, with the project file kept beside the page (page name +
.prc)."""


class ValidateAlgorithm(VelmoraAlgorithm):
    name_ = "validate"
    title_ = "Validation against mapped events"
    help_ = HELP
    group_ = "Validation"
    group_id_ = "validation"
    icon_ = "validate"
    tags_ = ("validation", "roc", "tss", "calibration", "events", "observed")
    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
        self.add_direction_limit()
        self.add_line_of_sight()
        self.addParameter(QgsProcessingParameterMapLayer("OBSERVED", "Observed events"))
        self.addParameter(
            QgsProcessingParameterMapLayer("AREA", "Study area", optional=True)
        )
        self.addParameter(
            QgsProcessingParameterString("SLOPES", "Cone slopes (degrees, A:B:STEP)", "20:45:0.5")
        )
        self.addParameter(
            QgsProcessingParameterFeatureSink(
                "TABLE", "Validation table", QgsProcessing.TypeVector
            )
        )
        self.addParameter(
            QgsProcessingParameterFileDestination("PLOT", "Plot", "HTML files (*.html)")
        )
        self.addOutput(QgsProcessingOutputNumber("BEST_SLOPE", "Cone slope of the highest TSS"))
        self.addOutput(QgsProcessingOutputNumber("AUC", "Area under the ROC curve"))
        self.addOutput(QgsProcessingOutputString("SUMMARY", "Summary"))

    def layer_file(self, parameters, name, folder, context):
        layer = self.parameterAsLayer(parameters, name, context)
        if layer is None:
            raise QgsProcessingException(f"{name}: no layer given.")
        return layer_file(layer, name, folder, context, self.feedback_)

    def run_(self, parameters, context, feedback):
        plot_page = self.parameterAsFileOutput(parameters, "PLOT", context)
        run = cone_run_of(self, parameters, context, None)
        with TemporaryProject(run) as project:  # a folder for the batch tool's files
            folder = os.path.dirname(project.path)
            options = [
                f"--observed={self.layer_file(parameters, 'OBSERVED', folder, context)}",
                f"--slopes={self.parameterAsString(parameters, 'SLOPES', context)}",
                f"--out={os.path.join(folder, 'table.csv')}",
                f"--plot={os.path.join(folder, 'plot.png')}",
            ]
            if parameters.get("AREA"):
                options.append(f"--area={self.layer_file(parameters, 'AREA', folder, context)}")
            # Repeated by hand, the table and the plot go beside the page.
            beside = os.path.splitext(os.path.abspath(plot_page))[0]
            shown = [*options[:2], f"--out={beside}.csv", f"--plot={beside}.png", *options[4:]]
            lines = run_kept_project(self, "validate", run, plot_page, [], feedback, options,
                                     standard_output=True, shown_options=shown)
            for line in lines:
                feedback.pushInfo(line)
            fields, rows = read_table(os.path.join(folder, "table.csv"))
            write_plot_page(plot_page, os.path.join(folder, "plot.png"), lines)

        sink, table = self.parameterAsSink(
            parameters, "TABLE", context, fields, QgsWkbTypes.NoGeometry,
            QgsCoordinateReferenceSystem(),
        )
        if sink is None:
            raise QgsProcessingException(self.invalidSinkError(parameters, "TABLE"))
        write_table(sink, fields, rows, feedback)
        return {
            "TABLE": table,
            "PLOT": plot_page,
            "SUMMARY": "\n".join(lines),
            **summary_numbers(lines),
        }
