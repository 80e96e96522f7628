"""The Processing provider as QGIS runs it: headless PyQGIS, the Processing
framework, the plugin's initProcessing() and processing.run on the bundled
example, each algorithm against the built batch tool run directly.

Environment: VELMORA_CLI (the built velmora-cli), VELMORA_SOURCE_DIR. Without
PyQGIS the test is skipped (exit 77), except under CI where it fails."""

import csv
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import zipfile

SKIPPED = 77
SOURCE_DIR = os.environ.get(
    "VELMORA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..")
)
ENGINE = os.environ.get("VELMORA_CLI", "")
EXAMPLE = os.path.join(SOURCE_DIR, "examples", "alpine")

# Settings go to a folder of the test's own, never to the user's profile.
CONFIG = tempfile.mkdtemp(prefix="velmora-qgis-config-")
os.environ["QGIS_CUSTOM_CONFIG_PATH"] = CONFIG
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

try:
    from qgis.core import (
        NULL,
        QgsApplication,
        QgsCoordinateReferenceSystem,
        QgsFeature,
        QgsGeometry,
        QgsPointXY,
        QgsProcessingException,
        QgsProcessingFeedback,
        QgsProcessingContext,
        QgsProcessingParameterDefinition,
        QgsProject,
        QgsRasterLayer,
        QgsVectorFileWriter,
        QgsVectorLayer,
    )
    from osgeo import gdal
except ImportError as error:
    if os.environ.get("CI"):
        raise
    print(f"PyQGIS not available ({error}): install python3-qgis", file=sys.stderr)
    sys.exit(SKIPPED)

APP = QgsApplication([], False)
APP.initQgis()
sys.path[:0] = [
    os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"),
    os.path.join(SOURCE_DIR, "qgis"),
]
from processing.core.Processing import Processing  # noqa: E402
from processing.core.ProcessingConfig import ProcessingConfig  # noqa: E402

Processing.initialize()
import processing  # noqa: E402
import velmora_processing  # noqa: E402
from velmora_processing.engine_location import ENGINE_SETTING, find_engine  # noqa: E402
from velmora_processing.engine_run import CANCELED, run_engine  # noqa: E402
from velmora_processing.help_pages import help_page  # noqa: E402
from velmora_processing.progress_phases import PhaseProgress  # noqa: E402
from velmora_processing.project_file import ConeRun, project_text  # noqa: E402

PLUGIN = velmora_processing.classFactory(None)
PLUGIN.initProcessing()


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


class RecordingFeedback(QgsProcessingFeedback):
    """Keeps what the algorithm reports; cancels at the first progress
    value when asked to."""

    def __init__(self, cancel_at_first_step=False):
        super().__init__()
        self.progress, self.texts, self.infos, self.warnings, self.errors = [], [], [], [], []
        self.commands = []
        self.cancel_at_first_step = cancel_at_first_step

    def setProgress(self, value):  # noqa: N802
        self.progress.append(value)
        super().setProgress(value)
        if self.cancel_at_first_step:
            self.cancel()

    def setProgressText(self, text):  # noqa: N802
        self.texts.append(text)

    def pushInfo(self, text):  # noqa: N802
        self.infos.append(text)

    def pushWarning(self, text):  # noqa: N802
        self.warnings.append(text)

    def pushCommandInfo(self, text):  # noqa: N802
        self.commands.append(text)

    def reportError(self, text, fatal=False):  # noqa: N802
        self.errors.append(text)


class ExampleFolder:
    """A copy of the bundled example, so that the outputs go to a folder of
    the test's own."""

    def __init__(self):
        self.path = tempfile.mkdtemp(prefix="velmora-qgis-")
        for name in ("alpine.prc", "dem.asc", "dem.prj", "sources.asc", "sources.prj"):
            shutil.copy(os.path.join(EXAMPLE, name), self.path)
        os.mkdir(os.path.join(self.path, "output"))

    def file(self, name):
        return os.path.join(self.path, name)

    def small(self):
        """The example cut to 160 x 160 cells across its cliffs, in the folder
        small/: line-of-sight runs of the whole example take seconds."""
        folder = self.file("small")
        os.makedirs(os.path.join(folder, "output"))
        for name in ("alpine.prc", "dem.prj", "sources.prj"):
            shutil.copy(self.file(name), folder)
        for name in ("dem.asc", "sources.asc"):
            crop_grid(self.file(name), os.path.join(folder, name), 100, 200, 160)
        return lambda name: os.path.join(folder, name)

    def remove(self):
        shutil.rmtree(self.path)


def crop_grid(source, target, first_row, first_col, size):
    """A size x size window of an ESRI ASCII grid, its values as written."""
    with open(source) as file:
        lines = file.read().splitlines()
    header = {key.lower(): value.strip() for key, value in (l.split(None, 1) for l in lines[:6])}
    cell = float(header["cellsize"])
    x = float(header["xllcorner"]) + first_col * cell
    y = float(header["yllcorner"]) + (int(header["nrows"]) - first_row - size) * cell
    with open(target, "w") as file:
        file.write(f"ncols {size}\nnrows {size}\nxllcorner {x!r}\nyllcorner {y!r}\n"
                   f"cellsize {cell!r}\nNODATA_value {header['nodata_value']}\n")
        for row in lines[6 + first_row:6 + first_row + size]:
            file.write(" ".join(row.split()[first_col:first_col + size]) + "\n")


def cli(*arguments, cwd="/"):
    return subprocess.run([ENGINE, *arguments], cwd=cwd, capture_output=True, text=True)


def csv_rows(path):
    """The batch tool's validation table as numbers, None for an empty cell."""
    with open(path, newline="") as file:
        rows = list(csv.reader(file))
    return [rows[0]] + [[float(v) if v else None for v in row] for row in rows[1:]]


def table_rows(table):
    """A table output (a layer or its file) in the form of csv_rows."""
    if isinstance(table, str):
        table = QgsVectorLayer(table, "table", "ogr")
    names = [f.name() for f in table.fields() if f.name() != "fid"]
    rows = [[None if v is None or v == NULL else float(v) for v in
             (feature[n] for n in names)] for feature in table.getFeatures()]
    return [names] + rows


class ProviderTest(unittest.TestCase):
    def setUp(self):
        self.assertTrue(ENGINE and os.access(ENGINE, os.X_OK), "VELMORA_CLI names no program")
        self.example = ExampleFolder()
        self.addCleanup(self.example.remove)
        ProcessingConfig.setSettingValue(ENGINE_SETTING, "")

    def cone_parameters(self, output):
        # The bundled project's values: velocity, maximum, cone slope 33.
        return {
            "DEM": self.example.file("dem.asc"),
            "SOURCES": self.example.file("sources.asc"),
            "CONE_SLOPE": 33.0,
            "OUTPUT_TYPE": 3,
            "VALUE": 0,
            "SPEED_FACTOR": 1.0,
            "BLOCK_MASS": 0.0,
            "DIRECTION_MODE": 0,
            "ALL_CELLS": False,
            "OUTPUT": output,
        }

    def test_the_provider_is_registered_with_its_algorithms(self):
        provider = QgsApplication.processingRegistry().providerById("velmora")
        self.assertIsNotNone(provider)
        ids = {a.id() for a in provider.algorithms()}
        self.assertLessEqual(
            {"velmora:cones", "velmora:envelope", "velmora:angles", "velmora:probability",
             "velmora:border", "velmora:cliff", "velmora:cutoff", "velmora:map",
             "velmora:release", "velmora:validate"},
            ids,
        )
        for algorithm in provider.algorithms():
            self.assertTrue(algorithm.shortHelpString(), algorithm.id())

    def test_cones_writes_the_batch_tools_bytes_and_reports_progress(self):
        made = cli("run", self.example.file("alpine.prc"))
        self.assertEqual(made.returncode, 0, made.stderr)
        expected = read_bytes(self.example.file("output/velocity.asc"))

        feedback = RecordingFeedback()
        output = self.example.file("cones.asc")
        result = processing.run("velmora:cones", self.cone_parameters(output), feedback=feedback)
        self.assertEqual(result["OUTPUT"], output)
        self.assertEqual(read_bytes(output), expected)
        # The bar only moves forward and ends full; one status text per
        # phase the batch tool names, not one per row.
        self.assertEqual(feedback.progress, sorted(set(feedback.progress)))
        self.assertEqual(feedback.progress[-1], 100)
        self.assertEqual(feedback.texts, [
            "Read: dem.asc", "Read: sources.asc", "Search limits Nb line: 1 / 600",
            "Write Nb line: 0 / 600", "Nb line: 0 / 600", f"Save file: {output}"])
        self.assertEqual(feedback.errors, [])
        # The example's runout reaches its southern edge: a warning, not an error.
        self.assertEqual(
            feedback.warnings,
            ["Warning: cones.asc: the reach touches the DEM's frame (386 cells reached on the "
             "outer cells): the runout may continue beyond the DEM"],
        )

    def test_a_temporary_output_is_the_batch_tools_geotiff(self):
        e = self.example.file
        with open(e("alpine.prc"), newline="") as file:
            project = file.read().replace("output/velocity.asc", "output/velocity.tif")
        with open(e("tif.prc"), "w", newline="") as file:
            file.write(project)
        made = cli("run", e("tif.prc"))
        self.assertEqual(made.returncode, 0, made.stderr)
        result = processing.run("velmora:cones", self.cone_parameters("TEMPORARY_OUTPUT"),
                                feedback=RecordingFeedback())
        self.assertTrue(result["OUTPUT"].endswith(".tif"), result["OUTPUT"])
        self.assertEqual(read_bytes(result["OUTPUT"]), read_bytes(e("output/velocity.tif")))

    def test_line_of_sight_runs_write_the_batch_tools_bytes(self):
        small = self.example.small()
        made = cli("run", small("alpine.prc"), "--line-of-sight", "--los-tolerance=2.5")
        self.assertEqual(made.returncode, 0, made.stderr)
        expected = read_bytes(small("output/velocity.asc"))
        parameters = {**self.cone_parameters(small("cones.asc")), "DEM": small("dem.asc"),
                      "SOURCES": small("sources.asc")}
        processing.run("velmora:cones", {**parameters, "LINE_OF_SIGHT": True,
                                         "LOS_TOLERANCE": 2.5}, feedback=RecordingFeedback())
        self.assertEqual(read_bytes(small("cones.asc")), expected)
        # The test hides cells on this ground, and off it is the run as before.
        processing.run("velmora:cones", {**parameters, "LOS_TOLERANCE": 2.5},
                       feedback=RecordingFeedback())
        self.assertNotEqual(read_bytes(small("cones.asc")), expected)

        cone = {"DEM": small("dem.asc"), "SOURCES": small("sources.asc"), "LINE_OF_SIGHT": True}
        for algorithm, parameters, subcommand in [
            ("velmora:envelope", {**cone, "CONE_SLOPE": 33.0}, ["envelope"]),
            ("velmora:angles", {**cone, "MIN_ANGLE": 25.0}, ["angles", "--min-angle=25"]),
        ]:
            with self.subTest(algorithm):
                made = cli(*subcommand, small("alpine.prc"), small("direct.asc"),
                           "--line-of-sight")
                self.assertEqual(made.returncode, 0, made.stderr)
                processing.run(algorithm, {**parameters, "OUTPUT": small("qgis.asc")},
                               feedback=RecordingFeedback())
                self.assertEqual(read_bytes(small("qgis.asc")), read_bytes(small("direct.asc")))

    def test_every_algorithm_writes_what_its_subcommand_writes(self):
        e = self.example.file
        cases = [
            ("velmora:envelope", {"DEM": e("dem.asc"), "SOURCES": e("sources.asc"),
                                  "CONE_SLOPE": 33.0},
             ["envelope", e("alpine.prc")]),
            ("velmora:angles", {"DEM": e("dem.asc"), "SOURCES": e("sources.asc"),
                                "MIN_ANGLE": 25.0},
             ["angles", e("alpine.prc"), "--min-angle=25"]),
            ("velmora:probability", {"ANGLE_MAP": e("angles.asc"), "MEAN": 33.5, "SD": 1.5},
             ["probability", e("angles.asc"), "--mean=33.5", "--sd=1.5"]),
            ("velmora:probability", {"ANGLE_MAP": e("angles.asc"), "DISTRIBUTION": 1,
                                     "LOW": 30.0, "HIGH": 37.5},
             ["probability", e("angles.asc"), "--range=30:37.5"]),
            ("velmora:border", {"SOURCES": e("sources.asc")}, ["border", e("sources.asc")]),
            ("velmora:cliff", {"DEM": e("dem.asc"), "SOURCES": e("sources.asc")},
             ["cliff", e("dem.asc"), e("sources.asc")]),
            ("velmora:cutoff", {"INPUT": e("dem.asc"), "THRESHOLD": 1500.0, "VALUE": -5.0},
             ["cutoff", e("dem.asc"), "--below=1500.0", "--value=-5.0"]),
            ("velmora:release", {"DEM": e("dem.asc"), "MIN_SLOPE": 35.0},
             ["release", e("dem.asc"), "--min-slope=35"]),
            ("velmora:release", {"DEM": e("dem.asc"), "MIN_SLOPE": 30.0, "MAX_SLOPE": 60.0,
                                 "ASPECT": 200.0, "HALFWIDTH": 50.0, "MIN_CELLS": 4},
             ["release", e("dem.asc"), "--min-slope=30", "--max-slope=60", "--aspect=200:50",
              "--min-cells=4"]),
        ]
        # The probabilities read the reach-angle map the angles case writes.
        for algorithm, parameters, subcommand in cases:
            with self.subTest(algorithm, subcommand=subcommand):
                for ending in ("asc", "grd"):
                    direct = e(f"direct.{ending}")
                    made = cli(*subcommand, direct)
                    self.assertEqual(made.returncode, 0, made.stderr)
                    output = e(f"{algorithm[8:]}.{ending}")
                    processing.run(algorithm, {**parameters, "OUTPUT": output},
                                   feedback=RecordingFeedback())
                    self.assertEqual(read_bytes(output), read_bytes(direct))

    def test_map_writes_what_the_map_subcommand_writes(self):
        e = self.example.file
        self.assertEqual(cli("run", e("alpine.prc")).returncode, 0)
        velocity = e("output/velocity.asc")
        made = cli("map", velocity, e("direct.png"), f"--dem={e('dem.asc')}",
                   f"--sources={e('sources.asc')}", "--title=Alpine", "--width=600",
                   "--ramp=magma", "--classes=2,5,10,20", "--quantity=velocity")
        self.assertEqual(made.returncode, 0, made.stderr)
        processing.run("velmora:map", {
            "RESULT": velocity, "DEM": e("dem.asc"), "SOURCES": e("sources.asc"),
            "TITLE": "Alpine", "WIDTH": 600, "RAMP": 1, "CLASSES": "2,5,10,20", "QUANTITY": 4,
            "OUTPUT": e("map.png")}, feedback=RecordingFeedback())
        self.assertEqual(read_bytes(e("map.png")), read_bytes(e("direct.png")))
        self.assertEqual(read_bytes(e("map.pgw")), read_bytes(e("direct.pgw")))

    def reach_mask(self, slope):
        """The reach of the example's cones of the slope, a grid of 1 (reached)
        and -1: mapped events the validation must find at that slope."""
        e = self.example.file
        with open(e("mask.prc"), "w", newline="") as file:
            file.write(project_text(ConeRun(e("dem.asc"), e("sources.asc"), e("mask.asc"), slope)))
        made = cli("run", e("mask.prc"))
        self.assertEqual(made.returncode, 0, made.stderr)
        return e("mask.asc")

    def test_validate_finds_the_slope_of_a_reach_mask(self):
        e = self.example.file
        mask = self.reach_mask(34.0)
        made = cli("validate", e("alpine.prc"), f"--observed={mask}", "--slopes=30:38:0.5",
                   f"--out={e('direct.csv')}")
        self.assertEqual(made.returncode, 0, made.stderr)
        summary = made.stdout.splitlines()

        feedback = RecordingFeedback()
        result = processing.run("velmora:validate", {
            "DEM": e("dem.asc"), "SOURCES": e("sources.asc"), "OBSERVED": mask,
            "SLOPES": "30:38:0.5", "TABLE": e("table.gpkg"), "PLOT": e("plot.html")},
            feedback=feedback)
        self.assertAlmostEqual(result["BEST_SLOPE"], 34.0, delta=0.5)
        self.assertEqual(result["AUC"], 1.0)
        self.assertEqual(result["SUMMARY"].splitlines(), summary)
        self.assertLessEqual(set(summary), set(feedback.infos))
        self.assertEqual(table_rows(result["TABLE"]), csv_rows(e("direct.csv")))
        with open(result["PLOT"], encoding="utf-8") as file:
            page = file.read()
        self.assertIn('<img src="data:image/png;base64,iVBORw0KGgo', page)
        self.assertIn(summary[1], page)

    def test_validate_reads_vector_events_from_a_file_or_a_layer(self):
        e = self.example.file
        # Three blocks below the cliffs and one far out, in the DEM's system.
        system = QgsCoordinateReferenceSystem()
        with open(e("dem.prj")) as file:
            system.createFromWkt(file.read())
        memory = QgsVectorLayer(f"Point?crs={system.toWkt()}", "blocks", "memory")
        features = []
        for x, y in [(2601200.0, 1201500.0), (2601500.0, 1201200.0), (2600800.0, 1201800.0),
                     (2602900.0, 1200100.0)]:
            feature = QgsFeature()
            feature.setGeometry(QgsGeometry.fromPointXY(QgsPointXY(x, y)))
            features.append(feature)
        memory.dataProvider().addFeatures(features)
        options = QgsVectorFileWriter.SaveVectorOptions()
        options.driverName = "GPKG"
        written = QgsVectorFileWriter.writeAsVectorFormatV3(
            memory, e("blocks.gpkg"), QgsProject.instance().transformContext(), options)
        self.assertEqual(written[0], QgsVectorFileWriter.NoError, written)
        area = self.reach_mask(25.0)
        made = cli("validate", e("alpine.prc"), f"--observed={e('blocks.gpkg')}",
                   f"--area={area}", "--slopes=28:40:2", f"--out={e('direct.csv')}")
        self.assertEqual(made.returncode, 0, made.stderr)
        for observed in (e("blocks.gpkg"), memory):
            with self.subTest(observed=observed):
                result = processing.run("velmora:validate", {
                    "DEM": e("dem.asc"), "SOURCES": e("sources.asc"), "OBSERVED": observed,
                    "AREA": area, "SLOPES": "28:40:2", "TABLE": "TEMPORARY_OUTPUT",
                    "PLOT": e("plot.html")}, feedback=RecordingFeedback())
                self.assertEqual(result["SUMMARY"].splitlines(), made.stdout.splitlines())
                self.assertEqual(table_rows(result["TABLE"]), csv_rows(e("direct.csv")))

    def test_validate_reports_the_batch_tools_refusal_and_writes_nothing(self):
        e = self.example.file
        direct = cli("validate", e("alpine.prc"), f"--observed={e('sources.asc')}",
                     "--slopes=45:20:1")
        self.assertEqual(direct.returncode, 1)
        with self.assertRaises(QgsProcessingException) as raised:
            processing.run("velmora:validate", {
                "DEM": e("dem.asc"), "SOURCES": e("sources.asc"), "OBSERVED": e("sources.asc"),
                "SLOPES": "45:20:1", "TABLE": e("table.gpkg"), "PLOT": e("plot.html")},
                feedback=RecordingFeedback())
        self.assertEqual(str(raised.exception), direct.stderr.strip())
        self.assertFalse(os.path.exists(e("table.gpkg")))
        self.assertFalse(os.path.exists(e("plot.html")))

    def test_a_cancelled_run_leaves_no_file(self):
        before = sorted(os.listdir(self.example.file("output")))
        feedback = RecordingFeedback(cancel_at_first_step=True)
        output = self.example.file("output/velocity.asc")
        result = processing.run("velmora:cones", self.cone_parameters(output), feedback=feedback)
        # As QGIS's own algorithms stop: one line, no traceback, no output.
        self.assertNotIn("OUTPUT", result)
        self.assertEqual(feedback.infos[0], CANCELED)
        self.assertEqual(feedback.infos[1:], ["Results: {}"])  # processing.run's own line
        self.assertEqual(feedback.errors, [])
        self.assertFalse(os.path.exists(output))
        self.assertEqual(sorted(os.listdir(self.example.file("output"))), before)

    def test_the_batch_tools_messages_become_errors_with_their_exact_text(self):
        # Sources holding a value above 360 over the DEM's cells: the run
        # refuses them (the provider's own checks pass them).
        dem, small = self.example.file("small_dem.asc"), self.example.file("small.asc")
        header = "ncols 2\nnrows 2\nxllcorner 0\nyllcorner 0\ncellsize 5\nNODATA_value -9999\n"
        with open(dem, "w") as file:
            file.write(header + "10 9\n8 7\n")
        with open(small, "w") as file:
            file.write(header + "400 -9999\n-9999 -9999\n")
        project = self.example.file("small.prc")
        with open(project, "w", newline="") as file:
            file.write(project_text(ConeRun(dem, small, self.example.file("out.asc"), 33.0)))
        direct = cli("run", project)
        self.assertEqual(direct.returncode, 1)
        messages = [line for line in direct.stderr.splitlines() if line]

        feedback = RecordingFeedback()
        parameters = {"DEM": dem, "SOURCES": small, "OUTPUT": self.example.file("out.asc")}
        with self.assertRaises(QgsProcessingException) as raised:
            processing.run("velmora:cones", parameters, feedback=feedback)
        self.assertEqual(feedback.errors, messages)
        self.assertEqual(str(raised.exception), "\n".join(messages))
        self.assertFalse(os.path.exists(self.example.file("out.asc")))

    def test_a_missing_engine_gives_a_clear_error(self):
        nowhere = os.path.join(self.example.path, "no-such-velmora-cli")
        not_a_program = self.example.file("alpine.prc")  # the setting takes existing files only
        cases = [
            # setting, VELMORA_CLI, PATH, the error's start (None: the run works)
            (not_a_program, ENGINE, "", "The VELMORA batch tool set in Processing > Options"),
            ("", nowhere, "", "The VELMORA batch tool named by the VELMORA_CLI"),
            ("", None, self.example.path, "The VELMORA batch tool (velmora-cli) was not found."),
            ("", None, os.path.dirname(ENGINE), None),
            (ENGINE, nowhere, "", None),
        ]
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        for setting, variable, path, error in cases:
            with self.subTest(setting=setting, variable=variable, path=path):
                ProcessingConfig.setSettingValue(ENGINE_SETTING, setting)
                os.environ.pop("VELMORA_CLI", None)
                if variable is not None:
                    os.environ["VELMORA_CLI"] = variable
                os.environ["PATH"] = path
                output = self.example.file("border.asc")
                parameters = {"SOURCES": self.example.file("sources.asc"), "OUTPUT": output}
                if error is None:
                    processing.run("velmora:border", parameters, feedback=RecordingFeedback())
                    self.assertTrue(os.path.exists(output))
                    os.remove(output)
                    continue
                with self.assertRaises(QgsProcessingException) as raised:
                    processing.run("velmora:border", parameters, feedback=RecordingFeedback())
                self.assertTrue(str(raised.exception).startswith(error), str(raised.exception))
                self.assertFalse(os.path.exists(output))

    def test_names_that_start_with_a_dash_are_files(self):
        shutil.copy(self.example.file("sources.asc"), self.example.file("-src.asc"))
        shutil.copy(self.example.file("dem.asc"), self.example.file("-dem.asc"))
        direct = self.example.file("direct.asc")
        self.assertEqual(cli("border", self.example.file("sources.asc"), direct).returncode, 0)
        cases = [
            ("velmora:border", {"SOURCES": "-src.asc", "OUTPUT": "-hazard.asc"}),
            ("velmora:cutoff", {"INPUT": "-dem.asc", "THRESHOLD": 1500.0, "VALUE": -5.0,
                                "OUTPUT": "-h.asc"}),
        ]
        here = os.getcwd()
        os.chdir(self.example.path)
        self.addCleanup(os.chdir, here)
        for algorithm, parameters in cases:
            with self.subTest(algorithm):
                processing.run(algorithm, parameters, feedback=RecordingFeedback())
                self.assertTrue(os.path.getsize(self.example.file(parameters["OUTPUT"])) > 0)
        self.assertEqual(read_bytes(self.example.file("-hazard.asc")), read_bytes(direct))

    def test_an_output_ending_the_batch_tool_does_not_write_is_refused(self):
        parameters = {"SOURCES": self.example.file("sources.asc"),
                      "OUTPUT": self.example.file("border.png")}
        with self.assertRaises(QgsProcessingException) as raised:
            processing.run("velmora:border", parameters, feedback=RecordingFeedback())
        self.assertIn(".asc, .grd", str(raised.exception))
        self.assertFalse(os.path.exists(self.example.file("border.png")))


def algorithm(name):
    return QgsApplication.processingRegistry().algorithmById(f"velmora:{name}")


def raster_layer(path, name, crs=None):
    layer = QgsRasterLayer(path, name, "gdal")
    assert layer.isValid(), path
    if crs:
        layer.setCrs(QgsCoordinateReferenceSystem(crs))
    return layer


def refusal(name, parameters):
    """What checkParameterValues answers before a run: '' when it passes."""
    context = QgsProcessingContext()
    context.setProject(QgsProject.instance())
    ok, message = algorithm(name).checkParameterValues(parameters, context)
    return "" if ok else message


class LayersTest(unittest.TestCase):
    """Layers as QGIS has them: any raster, their systems and grids."""

    def setUp(self):
        self.example = ExampleFolder()
        self.addCleanup(self.example.remove)
        e = self.example.file
        made = cli("run", e("alpine.prc"))
        self.assertEqual(made.returncode, 0, made.stderr)
        self.expected = read_bytes(e("output/velocity.asc"))
        made = cli("convert", "--", e("dem.asc"), e("dem.tif"))
        self.assertEqual(made.returncode, 0, made.stderr)

    def cones(self, dem, sources=None, **extra):
        feedback = RecordingFeedback()
        output = self.example.file("cones.asc")
        parameters = {**ProviderTest.cone_parameters(self, output), "DEM": dem,
                      "SOURCES": sources or self.example.file("sources.asc"), **extra}
        processing.run("velmora:cones", parameters, feedback=feedback)
        return read_bytes(output), feedback

    def test_any_raster_layer_serves_as_the_dem(self):
        e = self.example.file
        gdal.Translate(e("dem.gpkg"), e("dem.tif"), format="GPKG")
        gdal.Translate("/vsimem/velmora/dem.tif", e("dem.tif"))
        self.addCleanup(gdal.Unlink, "/vsimem/velmora/dem.tif")
        gdal.BuildVRT(e("dem.vrt"), [e("dem.tif")])
        with zipfile.ZipFile(e("dem.zip"), "w") as archive:
            archive.write(e("dem.tif"), "dem.tif")
        cases = [
            # the layer, whether it goes through a temporary GeoTIFF
            (raster_layer(e("dem.gpkg"), "dem gpkg"), False),
            (raster_layer(e("dem.tif"), "dem tif"), False),
            (raster_layer("/vsimem/velmora/dem.tif", "dem in memory"), True),
            (raster_layer(e("dem.vrt"), "dem vrt"), True),
            (raster_layer(f"/vsizip/{e('dem.zip')}/dem.tif", "dem zipped"), True),
        ]
        for layer, written in cases:
            with self.subTest(layer.name()):
                result, feedback = self.cones(layer)
                self.assertEqual(result, self.expected)
                notes = [i for i in feedback.infos if "temporary GeoTIFF" in i]
                self.assertEqual(len(notes), int(written), feedback.infos)
                if written:
                    self.assertTrue(notes[0].startswith(f"DEM: the layer {layer.name()} "),
                                    notes)

    def test_a_system_set_in_qgis_travels_to_the_result(self):
        e = self.example.file
        os.remove(e("dem.prj"))
        os.remove(e("sources.prj"))
        for crs, system in [(None, None), ("EPSG:2056", "2056")]:
            with self.subTest(crs=crs):
                feedback = RecordingFeedback()
                output = e(f"reach-{system}.tif")
                processing.run("velmora:cones", {
                    "DEM": raster_layer(e("dem.asc"), "dem", crs), "SOURCES": e("sources.asc"),
                    "OUTPUT": output}, feedback=feedback)
                written = gdal.Open(output).GetSpatialRef()
                if system is None:
                    self.assertIsNone(written)
                else:
                    self.assertEqual(written.GetAuthorityCode(None), system)

    def test_systems_grids_and_layers_are_compared_before_the_run(self):
        e = self.example.file
        dem = raster_layer(e("dem.asc"), "dem")
        sources = raster_layer(e("sources.asc"), "release")
        gdal.Warp(e("lv03.tif"), e("sources.asc"), srcSRS="EPSG:2056", dstSRS="EPSG:21781",
                  xRes=5, yRes=5, targetAlignedPixels=True, resampleAlg="near")
        lv03 = raster_layer(e("lv03.tif"), "release lv03")
        # The example's release cells all lie within these rows.
        gdal.Translate(e("part.tif"), e("sources.asc"), srcWin=[0, 150, 600, 290])
        part = raster_layer(e("part.tif"), "release part")
        half = gdal.Translate(e("half.tif"), e("sources.asc"), outputBounds=[
            2600002.5, 1203000, 2603002.5, 1200000])
        half = None  # noqa: F841
        shifted = raster_layer(e("half.tif"), "release shifted")
        # A millimetre off to the east: the batch tool would refuse it too.
        with open(e("sources.asc")) as file, open(e("nudged.asc"), "w") as nudged:
            nudged.writelines("xllcorner 2600000.001\n" if line.startswith("xllcorner") else line
                              for line in file)
        shutil.copy(e("sources.prj"), e("nudged.prj"))
        nudged = raster_layer(e("nudged.asc"), "release nudged")
        cases = [
            # sources, align, the words the refusal holds ([]: it passes)
            (sources, False, []),
            (dem, False, ["same layer (dem)"]),
            (dem, True, ["same layer (dem)"]),
            (raster_layer(e("dem.asc"), "dem again"), False, ["same layer (dem)"]),
            (lv03, False, ["DEM (dem) is in EPSG:2056", "sources (release lv03) are in EPSG:21781",
                           "Align sources to the DEM"]),
            (part, False, ["DEM (dem: 600 x 600 cells", "sources (release part: 600 x 290 cells",
                           "do not cover the same cells"]),
            (shifted, False, ["(release shifted: 600 x 600 cells from (2600002.5, 1200000)"]),
            (nudged, False, ["(release nudged: 600 x 600 cells from (2600000.001, 1200000)"]),
            (lv03, True, []),
            (part, True, []),
        ]
        for layer, align, words in cases:
            with self.subTest(layer=layer.name(), align=align):
                message = refusal("cones", {**ProviderTest.cone_parameters(self, e("o.asc")),
                                            "DEM": dem, "SOURCES": layer, "ALIGN": align})
                if not words:
                    self.assertEqual(message, "")
                for word in words:
                    self.assertIn(word, message)
        # Aligned, the moved and the cut sources give the example's cones.
        for layer in (lv03, part):
            with self.subTest(aligned=layer.name()):
                result, feedback = self.cones(dem, layer, ALIGN=True)
                self.assertEqual(result, self.expected)
                self.assertTrue(any(i.startswith(f"SOURCES: the layer {layer.name()} was "
                                                 "resampled onto the grid of the DEM")
                                    for i in feedback.infos), feedback.infos)


class ResultLayersTest(unittest.TestCase):
    """Results as they load into the project: named by what they hold and
    styled as the map command draws them."""

    def setUp(self):
        self.example = ExampleFolder()
        self.addCleanup(self.example.remove)
        self.addCleanup(QgsProject.instance().removeAllMapLayers)

    def loaded(self, name, parameters):
        processing.runAndLoadResults(f"velmora:{name}", parameters, feedback=RecordingFeedback())
        return {layer.name(): layer for layer in QgsProject.instance().mapLayers().values()}

    def test_layers_are_named_by_what_they_hold_and_styled(self):
        e = self.example.file
        cone = {"DEM": e("dem.asc"), "SOURCES": e("sources.asc")}
        cases = [
            ("cones", {**cone, "OUTPUT_TYPE": 0, "CONE_SLOPE": 33.0}, "Reach 33°", "paletted", ""),
            ("cones", {**cone, "OUTPUT_TYPE": 3, "CONE_SLOPE": 33.46}, "Velocity 33.5° (m/s)",
             "singlebandpseudocolor", " m/s"),
            ("cones", {**cone, "OUTPUT_TYPE": 2, "CONE_SLOPE": 35.0}, "Energy 35° (kJ)",
             "singlebandpseudocolor", " kJ"),
            ("cones", {**cone, "OUTPUT_TYPE": 1, "CONE_SLOPE": 35.0}, "Count 35°",
             "singlebandpseudocolor", " cones"),
            ("envelope", {**cone, "CONE_SLOPE": 33.0}, "Envelope 33° (m)",
             "singlebandpseudocolor", " m"),
            ("angles", {**cone, "MIN_ANGLE": 25.0, "OUTPUT": e("angles.tif")}, "Reach angle (°)",
             "singlebandpseudocolor", "°"),
            ("probability", {"ANGLE_MAP": e("angles.tif")}, "Probability of reach",
             "singlebandpseudocolor", ""),
        ]
        for name, parameters, title, renderer_type, suffix in cases:
            with self.subTest(title):
                layers = self.loaded(name, {"OUTPUT": "TEMPORARY_OUTPUT", **parameters})
                self.assertIn(title, layers)
                renderer = layers[title].renderer()
                self.assertEqual(renderer.type(), renderer_type)
                self.assertEqual(renderer.nodataColor().alpha(), 0)
                if renderer_type == "paletted":
                    self.assertEqual([(c.value, c.label) for c in renderer.classes()],
                                     [(1, "Reached"), (-1, "Not reached")])
                    continue
                function = renderer.shader().rasterShaderFunction()
                self.assertEqual(function.legendSettings().suffix(), suffix)
                items = function.colorRampItemList()
                self.assertTrue(items[-1].label.endswith(suffix), items[-1].label)
                self.assertEqual(items[0].color.name(), "#440154")  # viridis
                if name == "probability":
                    self.assertEqual((renderer.classificationMin(), renderer.classificationMax()),
                                     (0.0, 1.0))
                else:
                    statistics = layers[title].dataProvider().bandStatistics(1)
                    self.assertAlmostEqual(renderer.classificationMax(), statistics.maximumValue,
                                           delta=1e-6 * statistics.maximumValue)

    def test_the_maps_png_joins_the_project_over_its_data(self):
        e = self.example.file
        self.assertEqual(cli("run", e("alpine.prc")).returncode, 0)
        layers = self.loaded("map", {"RESULT": e("output/velocity.asc"), "DEM": e("dem.asc"),
                                     "TITLE": "Alpine", "OUTPUT": e("map.png")})
        self.assertIn("Map: Alpine", layers)
        picture = layers["Map: Alpine"]
        self.assertEqual(picture.source(), e("map.png"))
        self.assertEqual(picture.crs().authid(), "EPSG:2056")
        self.assertTrue(picture.extent().contains(raster_layer(e("dem.asc"), "dem").extent()))


class DialogTest(unittest.TestCase):
    """The algorithms as the dialogs show them: ranges, advanced fields, tags,
    icons, help pages, and the command that repeats a run."""

    def setUp(self):
        self.example = ExampleFolder()
        self.addCleanup(self.example.remove)

    def test_the_engines_ranges_are_refused_before_the_run(self):
        e = self.example.file
        cone = {"DEM": e("dem.asc"), "SOURCES": e("sources.asc"), "OUTPUT": e("o.asc")}
        cases = [
            # algorithm, parameters, refused
            ("cones", {**cone, "CONE_SLOPE": 0.0}, True),
            ("cones", {**cone, "CONE_SLOPE": 0.1}, False),
            ("cones", {**cone, "CONE_SLOPE": 89.9}, False),
            ("cones", {**cone, "CONE_SLOPE": 90.0}, True),
            ("envelope", {**cone, "CONE_SLOPE": 90.0}, True),
            ("cones", {**cone, "OUTPUT_TYPE": 2, "BLOCK_MASS": 0.0}, True),
            ("cones", {**cone, "OUTPUT_TYPE": 2, "BLOCK_MASS": 0.004}, True),
            ("cones", {**cone, "OUTPUT_TYPE": 2, "BLOCK_MASS": 0.01}, False),
            ("cones", {**cone, "OUTPUT_TYPE": 3, "BLOCK_MASS": 0.0}, False),
            ("cones", {**cone, "OUTPUT_TYPE": 3, "SPEED_FACTOR": 0.0}, True),
            ("cones", {**cone, "OUTPUT_TYPE": 0, "SPEED_FACTOR": 0.0}, False),
            ("angles", {**cone, "MIN_ANGLE": 0.0}, True),
            ("angles", {**cone, "MIN_ANGLE": 0.05}, False),
            ("angles", {**cone, "MIN_ANGLE": 90.0}, True),
            ("probability", {"ANGLE_MAP": e("dem.asc"), "SD": 0.0, "OUTPUT": e("o.asc")}, True),
            ("probability", {"ANGLE_MAP": e("dem.asc"), "SD": 0.5, "OUTPUT": e("o.asc")}, False),
            ("probability", {"ANGLE_MAP": e("dem.asc"), "DISTRIBUTION": 1, "LOW": 31.0,
                             "HIGH": 30.0, "OUTPUT": e("o.asc")}, True),
            ("probability", {"ANGLE_MAP": e("dem.asc"), "DISTRIBUTION": 1, "LOW": 30.0,
                             "HIGH": 30.0, "OUTPUT": e("o.asc")}, False),
            ("release", {"DEM": e("dem.asc"), "MIN_SLOPE": 50.0, "MAX_SLOPE": 40.0,
                         "OUTPUT": e("o.asc")}, True),
            ("release", {"DEM": e("dem.asc"), "MIN_SLOPE": 40.0, "MAX_SLOPE": 40.0,
                         "OUTPUT": e("o.asc")}, False),
        ]
        for name, parameters, refused in cases:
            with self.subTest(name, **{k: v for k, v in parameters.items()
                                       if not isinstance(v, str)}):
                self.assertEqual(bool(refusal(name, parameters)), refused)

    def test_rarely_used_fields_are_advanced_and_every_algorithm_has_its_help(self):
        advanced = {"VALUE", "SPEED_FACTOR", "DIRECTION_MODE", "DIRECTION", "RANGE", "ALL_CELLS",
                    "LINE_OF_SIGHT", "LOS_TOLERANCE", "ALIGN"}
        provider = QgsApplication.processingRegistry().providerById("velmora")
        self.assertFalse(provider.icon().isNull())
        for alg in provider.algorithms():
            with self.subTest(alg.id()):
                for parameter in alg.parameterDefinitions():
                    flagged = bool(parameter.flags() & QgsProcessingParameterDefinition.FlagAdvanced)
                    # (the cut-off's VALUE is its new value, not the cones' choice)
                    expected = parameter.name() in advanced and alg.name() != "cutoff"
                    self.assertEqual(flagged, expected, parameter.name())
                self.assertLessEqual({"rockfall", "hazard", "runout"}, set(alg.tags()))
                self.assertFalse(alg.icon().isNull())
                page = alg.helpUrl()
                self.assertTrue(page.startswith("file:///"), page)
                with open(page[len("file://"):], encoding="utf-8") as file:
                    self.assertEqual(file.read(), help_page(alg))
                for wrong in ("-1 not", "window's field"):
                    self.assertNotIn(wrong, alg.shortHelpString())

    def test_the_log_shows_the_command_that_repeats_the_run(self):
        e = self.example.file
        for name, extra in [("cones", {"OUTPUT_TYPE": 3, "BLOCK_MASS": 0.0}),
                            ("angles", {"MIN_ANGLE": 25.0})]:
            with self.subTest(name):
                output = e(f"{name}.asc")
                feedback = RecordingFeedback()
                processing.run(f"velmora:{name}", {"DEM": e("dem.asc"),
                                                   "SOURCES": e("sources.asc"),
                                                   "OUTPUT": output, **extra}, feedback=feedback)
                first = read_bytes(output)
                self.assertEqual(len(feedback.commands), 1)
                self.assertTrue(os.path.isfile(output + ".prc"))
                os.remove(output)
                again = subprocess.run(feedback.commands[0], shell=True, cwd="/",
                                       capture_output=True, text=True)
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertEqual(read_bytes(output), first)
        # The validation's command writes its table and plot beside the page.
        feedback = RecordingFeedback()
        result = processing.run("velmora:validate", {
            "DEM": e("dem.asc"), "SOURCES": e("sources.asc"), "OBSERVED": e("sources.asc"),
            "SLOPES": "30:34:2", "TABLE": "TEMPORARY_OUTPUT", "PLOT": e("plot.html")},
            feedback=feedback)
        self.assertTrue(os.path.isfile(e("plot.html.prc")))
        again = subprocess.run(feedback.commands[0], shell=True, cwd="/", capture_output=True,
                               text=True)
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(again.stdout.splitlines(), result["SUMMARY"].splitlines())
        self.assertEqual(table_rows(result["TABLE"]), csv_rows(e("plot.csv")))
        self.assertTrue(os.path.isfile(e("plot.png")))


class EngineLinesTest(unittest.TestCase):
    """What the batch tool writes on its error stream, routed to the feedback."""

    def test_progress_warnings_and_messages_go_each_their_own_way(self):
        folder = tempfile.mkdtemp(prefix="velmora-qgis-engine-")
        self.addCleanup(shutil.rmtree, folder)
        lines = ["0\tRead: dem.asc", "Warning: the reach ends on the DEM's frame",
                 "100\tNb line: 9 / 10", "The DEM holds no value!", "", "Warning:no space"]
        engine = os.path.join(folder, "engine")
        with open(engine, "w") as file:
            file.write(f"#!{sys.executable}\nimport os, sys\n"
                       "with open(os.path.join(os.path.dirname(sys.argv[0]), 'arguments'), 'w') as f:\n"
                       "    f.write('\\n'.join(sys.argv[1:]))\n"
                       f"sys.stderr.write({''.join(line + chr(10) for line in lines)!r})\n")
        os.chmod(engine, 0o755)
        feedback = RecordingFeedback()
        run_engine("border", ["-odd name.asc", "/d/out.asc"], feedback, ["--min=-5"],
                   engine=engine)
        self.assertEqual(feedback.warnings, ["Warning: the reach ends on the DEM's frame"])
        self.assertEqual(feedback.errors, ["The DEM holds no value!", "Warning:no space"])
        self.assertEqual(feedback.texts, ["Read: dem.asc", "Nb line: 9 / 10"])
        self.assertEqual(feedback.progress[-1], 100)
        # The files come after "--", absolute, and the log shows the command
        # as it can be typed again, without the progress option.
        with open(os.path.join(folder, "arguments")) as file:
            arguments = file.read().splitlines()
        odd = os.path.join(os.getcwd(), "-odd name.asc")
        self.assertEqual(arguments, ["border", "--progress=lines", "--min=-5", "--", odd,
                                     "/d/out.asc"])
        self.assertEqual(feedback.commands, [f"{engine} border --min=-5 -- '{odd}' /d/out.asc"])


class ProgressGaugeTest(unittest.TestCase):
    """The gauge of a cones run of the example, its lines fed at a steady
    pace as the batch tool writes them."""

    @classmethod
    def setUpClass(cls):
        folder = ExampleFolder()
        made = cli("run", "--progress=lines", folder.file("alpine.prc"))
        folder.remove()
        assert made.returncode == 0, made.stderr
        # The steps alone: the run's warning (its reach on the frame) is no step.
        cls.lines = [line.split("\t", 1) for line in made.stderr.splitlines()
                     if not line.startswith("Warning: ")]

    def shown(self, seconds_per_line):
        gauge = PhaseProgress()
        steps, texts, marks = [], [], {}
        for i, (percent, text) in enumerate(self.lines):
            value, status = gauge.feed(int(percent), text, i * seconds_per_line)
            if value is not None:
                steps.append((i * seconds_per_line, value))
            if status is not None:
                texts.append(status)
                marks.setdefault(status.split(":")[0], gauge.shown)
        last = gauge.finish()
        if last is not None:
            steps.append((len(self.lines) * seconds_per_line, last))
        return steps, texts, marks

    def test_the_gauge_moves_forward_at_most_four_times_a_second(self):
        self.assertGreater(len(self.lines), 2000)
        for seconds_per_line in (0.0, 0.0001, 0.001, 0.1):
            with self.subTest(seconds_per_line=seconds_per_line):
                steps, texts, _ = self.shown(seconds_per_line)
                values = [v for _, v in steps]
                self.assertEqual(values, sorted(set(values)))
                self.assertEqual(values[-1], 100)
                run_seconds = len(self.lines) * seconds_per_line
                # At most one step per quarter second, and the last.
                self.assertLessEqual(len(steps), int(run_seconds / 0.25) + 2)
                gaps = [b - a for (a, _), (b, _) in zip(steps, steps[1:-1])]
                self.assertTrue(all(g >= 0.25 - 1e-9 for g in gaps), gaps)
                self.assertEqual(len(texts), 6)

    def test_each_phase_fills_its_own_span(self):
        steps, _, marks = self.shown(0.1)
        # When a phase's first text shows, the bar stands at the end of the
        # phases before it, and the propagation's second pass moves it on.
        self.assertEqual(marks["Read"], 0)
        self.assertEqual(marks["Search limits Nb line"], 15)
        self.assertEqual(marks["Nb line"], 25)
        self.assertEqual(marks["Save file"], 90)
        self.assertGreater(len(steps), 60)
        # The readers count the rows left: the bar fills the first half of the
        # reading span row by row while the DEM is read (its first 102 lines).
        while_the_dem_is_read = [v for t, v in steps if t < 102 * 0.1]
        self.assertEqual(while_the_dem_is_read, list(range(8)))


class ProjectTextTest(unittest.TestCase):
    def test_only_the_entries_the_options_use_are_written(self):
        head = "DTM_filename:\t/d/dem.asc\r\nSource_point_file_name:\t/d/src.asc\r\n" \
               "Output_file:\t/d/out.asc\r\n"
        cases = [
            (dict(), "Method:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t0\r\nCone_angle:\t33.0\r\n"),
            (dict(method=3, speed_factor=1.5, all_cells=True, cone_slope=31.25),
             "Method:\t3\r\nAngle_option:\t0\r\nUse_all_values:\t1\r\nCone_angle:\t31.25\r\n"
             "Mean_bloc_mass:\t0.0\r\nSpeed_factor:\t1.5\r\nValue_method:\t0\r\n"),
            (dict(method=2, block_mass=2500, value_method=1, angle_option=1, direction=270,
                  range_direction=30),
             "Method:\t2\r\nAngle_option:\t1\r\nUse_all_values:\t0\r\nCone_angle:\t33.0\r\n"
             "Range_direction:\t30.0\r\nDirection_angle:\t270.0\r\n"
             "Mean_bloc_mass:\t2500.0\r\nSpeed_factor:\t1.0\r\nValue_method:\t1\r\n"),
            (dict(method=1, angle_option=2, range_direction=20),
             "Method:\t1\r\nAngle_option:\t2\r\nUse_all_values:\t0\r\nCone_angle:\t33.0\r\n"
             "Range_direction:\t20.0\r\n"),
            (dict(line_of_sight=True, sight_tolerance=2.5),
             "Method:\t0\r\nAngle_option:\t0\r\nUse_all_values:\t0\r\nCone_angle:\t33.0\r\n"
             "Line_of_sight:\t1\r\nLine_of_sight_tolerance:\t2.5\r\n"),
            (dict(sight_tolerance=2.5), "Method:\t0\r\nAngle_option:\t0\r\n"
             "Use_all_values:\t0\r\nCone_angle:\t33.0\r\n"),
        ]
        for options, rest in cases:
            with self.subTest(options):
                run = ConeRun("/d/dem.asc", "/d/src.asc", "/d/out.asc", **options)
                self.assertEqual(project_text(run), head + rest)

    def test_a_file_name_that_would_break_its_line_is_refused(self):
        with self.assertRaises(ValueError):
            project_text(ConeRun("/d/a\tb.asc", "/d/src.asc", "/d/out.asc"))


if __name__ == "__main__":
    outcome = unittest.main(exit=False, verbosity=2).result
    shutil.rmtree(CONFIG, ignore_errors=True)
    sys.exit(0 if outcome.wasSuccessful() else 1)
