"""The two-step model release areas -> cones in QGIS Processing against the
same two batch-tool commands, on the bundled example, in one run.

    VELMORA_CLI=build/src/cli/velmora-cli /usr/bin/python3 bench/qgis_model_bench.py

Prints the median of five runs of each and their ratio (model / batch tool)
as a Markdown table row for bench/README.md."""

import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

SOURCE_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
ENGINE = os.environ["VELMORA_CLI"]
os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
os.environ["QGIS_CUSTOM_CONFIG_PATH"] = tempfile.mkdtemp(prefix="velmora-bench-config-")
RUNS = 5

from qgis.core import (  # noqa: E402
    QgsApplication,
    QgsProcessingFeedback,
    QgsProcessingModelAlgorithm,
    QgsProcessingModelChildAlgorithm,
    QgsProcessingModelChildParameterSource,
    QgsProcessingModelOutput,
    QgsProcessingModelParameter,
    QgsProcessingParameterRasterLayer,
)

APP = QgsApplication([], False)
APP.initQgis()
sys.path[:0] = [os.path.join(QgsApplication.pkgDataPath(), "python", "plugins"),
                os.path.join(SOURCE_DIR, "qgis")]
from processing.core.Processing import Processing  # noqa: E402

Processing.initialize()
import processing  # noqa: E402
import velmora_processing  # noqa: E402
from velmora_processing.project_file import ConeRun, project_text  # noqa: E402

PLUGIN = velmora_processing.classFactory(None)
PLUGIN.initProcessing()

MIN_SLOPE = 45.0
SLOPE = 33.0
VELOCITY = 3


def static(value):
    return [QgsProcessingModelChildParameterSource.fromStaticValue(value)]


def release_then_cones():
    model = QgsProcessingModelAlgorithm("release_then_cones", "bench")
    model.addModelParameter(QgsProcessingParameterRasterLayer("DEM", "DEM"),
                            QgsProcessingModelParameter("DEM"))
    release = QgsProcessingModelChildAlgorithm("velmora:release")
    release.setChildId("release")
    release.addParameterSources(
        "DEM", [QgsProcessingModelChildParameterSource.fromModelParameter("DEM")])
    release.addParameterSources("MIN_SLOPE", static(MIN_SLOPE))
    model.addChildAlgorithm(release)
    cones = QgsProcessingModelChildAlgorithm("velmora:cones")
    cones.setChildId("cones")
    cones.addParameterSources(
        "DEM", [QgsProcessingModelChildParameterSource.fromModelParameter("DEM")])
    cones.addParameterSources(
        "SOURCES", [QgsProcessingModelChildParameterSource.fromChildOutput("release", "OUTPUT")])
    cones.addParameterSources("CONE_SLOPE", static(SLOPE))
    cones.addParameterSources("OUTPUT_TYPE", static(VELOCITY))
    result = QgsProcessingModelOutput("result")
    result.setChildId("cones")
    result.setChildOutputName("OUTPUT")
    cones.setModelOutputs({"result": result})
    model.addChildAlgorithm(cones)
    return model


def median_seconds(step):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        step()
        times.append(time.perf_counter() - start)
    return statistics.median(times)


def main():
    folder = tempfile.mkdtemp(prefix="velmora-bench-")
    dem = os.path.join(folder, "dem.asc")
    for name in ("dem.asc", "dem.prj"):
        shutil.copy(os.path.join(SOURCE_DIR, "examples", "alpine", name), folder)
    release = os.path.join(folder, "release.tif")
    direct = os.path.join(folder, "direct.tif")
    project = os.path.join(folder, "direct.prc")
    with open(project, "w", newline="") as file:
        file.write(project_text(ConeRun(dem, release, direct, SLOPE, method=VELOCITY)))

    def batch_tool():
        for command in (["release", "--quiet", f"--min-slope={MIN_SLOPE!r}", "--", dem, release],
                        ["run", "--quiet", "--", project]):
            subprocess.run([ENGINE, *command], check=True)

    model = release_then_cones()
    output = os.path.join(folder, "model.tif")

    def in_qgis():
        processing.run(model, {"DEM": dem, "cones:result": output},
                       feedback=QgsProcessingFeedback())

    # The first runs load what they load once; the model gives the batch
    # tool's cells.
    batch_tool()
    in_qgis()
    from osgeo import gdal

    same = (gdal.Open(direct).ReadAsArray() == gdal.Open(output).ReadAsArray()).all()
    assert same, "the model's velocities differ from the batch tool's"
    batch = median_seconds(batch_tool)
    qgis = median_seconds(in_qgis)
    print("| model | batch tool (2 commands) | QGIS model | ratio |")
    print("|---|---|---|---|")
    print(f"| release areas -> cones, example 600 x 600 | {batch:.2f} s | {qgis:.2f} s "
          f"| {qgis / batch:.2f} |")
    shutil.rmtree(folder)


if __name__ == "__main__":
    main()
