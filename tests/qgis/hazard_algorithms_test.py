"""velmora:frequency and velmora:hazard as QGIS runs them: headless PyQGIS,
processing.run on the bundled example, against the built batch tool run
directly; the zones loaded styled by class.

Environment: VELMORA_CLI (the built velmora-cli), VELMORA_SOURCE_DIR. Without
PyQGIS the test is skipped (exit 77), except under CI where it fails."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SKIPPED = 77
SOURCE_DIR = os.environ.get(
    "VELMORA_SOURCE_DIR", os.path.join(os.path.dirname(__file__), "..", "..")
)
ENGINE = os.environ.get("VELMORA_CLI", "")
EXAMPLE = os.path.join(SOURCE_DIR, "examples", "alpine")

CONFIG = tempfile.mkdtemp(prefix="velmora-qgis-config-")
os.environ["QGIS_CUSTOM_CONFIG_PATH"] = CONFIG
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")

try:
    from qgis.core import (
        QgsApplication,
        QgsProcessingContext,
        QgsProcessingFeedback,
        QgsProject,
        QgsVectorLayer,
    )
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
from velmora_processing.engine_location import ENGINE_SETTING  # noqa: E402

PLUGIN = velmora_processing.classFactory(None)
PLUGIN.initProcessing()


def read_bytes(path):
    with open(path, "rb") as file:
        return file.read()


def cli(*args):
    return subprocess.run([ENGINE, args[0], "--quiet", *args[1:]], capture_output=True, text=True)


class HazardAlgorithms(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        ProcessingConfig.setSettingValue(ENGINE_SETTING, ENGINE)
        cls.folder = tempfile.mkdtemp(prefix="velmora-qgis-hazard-")
        for name in ("hazard.prc", "dem.asc", "dem.prj", "sources.asc", "sources.prj"):
            shutil.copy(os.path.join(EXAMPLE, name), cls.folder)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.folder, ignore_errors=True)

    def file(self, name):
        return os.path.join(self.folder, name)

    def test_frequency_and_hazard_give_the_batch_tools_files_and_styled_zones(self):
        made = cli("frequency", self.file("hazard.prc"), self.file("cli.asc"), "--rate", "0.00002",
                   "--mean", "33", "--sd", "2", "--energy", "30,300")
        self.assertEqual(made.returncode, 0, made.stderr)
        processing.run("velmora:frequency", {
            "DEM": self.file("dem.asc"), "SOURCES": self.file("sources.asc"), "RATE": 0.00002,
            "MEAN": 33.0, "SD": 2.0, "ENERGIES": "30,300", "BLOCK_MASS": 2700.0,
            "OUTPUT": self.file("qgis.asc"),
        }, feedback=QgsProcessingFeedback())
        for ending in (".asc", "_30kJ.asc", "_300kJ.asc"):
            self.assertEqual(read_bytes(self.file("qgis" + ending)),
                             read_bytes(self.file("cli" + ending)), ending)

        made = cli("hazard", self.file("cli.asc"), self.file("cli_classes.tif"))
        self.assertEqual(made.returncode, 0, made.stderr)
        context = QgsProcessingContext()
        context.setProject(QgsProject.instance())
        result = processing.run("velmora:hazard", {
            "FREQUENCY": self.file("qgis.asc"), "OUTPUT": self.file("qgis_classes.tif"),
            "ZONES": self.file("zones.gpkg"),
        }, feedback=QgsProcessingFeedback(), context=context)
        self.assertEqual(result["ZONES"], self.file("zones.gpkg"))
        zones = QgsVectorLayer(self.file("zones.gpkg") + "|layername=zones", "zones", "ogr")
        self.assertTrue(zones.isValid())
        classes = {f["class"] for f in zones.getFeatures()}
        self.assertLessEqual(classes, {"high", "medium", "low", "residual"})
        self.assertIn("high", classes)

    def test_refusals_come_before_the_run(self):
        algorithm = QgsApplication.processingRegistry().algorithmById("velmora:frequency")
        context = QgsProcessingContext()
        base = {"DEM": self.file("dem.asc"), "SOURCES": self.file("sources.asc"),
                "OUTPUT": self.file("o.asc")}
        for extra, refused in [
            ({"RATE": 0.0}, True),
            ({"ENERGIES": "300,30"}, True),
            ({"ENERGIES": "30,x"}, True),
            ({"ENERGIES": "30", "BLOCK_MASS": 0.0}, True),
            ({"ENERGIES": ""}, False),
            ({"DISTRIBUTION": 1, "LOW": 36.0, "HIGH": 30.0}, True),
        ]:
            with self.subTest(**{k: str(v) for k, v in extra.items()}):
                ok, message = algorithm.checkParameterValues({**base, **extra}, context)
                self.assertEqual(not ok, refused, message)


if __name__ == "__main__":
    unittest.main()
