"""The provider `velmora`: its algorithms and its setting in Processing >
Options, the path of the batch tool."""

import os

from qgis.core import QgsProcessingProvider
from qgis.PyQt.QtGui import QIcon

from .angles_algorithm import AnglesAlgorithm
from .cones_algorithm import ConesAlgorithm
from .engine_location import ENGINE_SETTING
from .envelope_algorithm import EnvelopeAlgorithm
from .frequency_algorithm import FrequencyAlgorithm
from .hazard_algorithm import HazardAlgorithm
from .map_algorithm import MapAlgorithm
from .probability_algorithm import ProbabilityAlgorithm
from .release_algorithm import ReleaseAlgorithm
from .algorithm_base import OUTPUT_EXTENSIONS
from .tool_algorithms import BorderAlgorithm, CliffAlgorithm, CutoffAlgorithm
from .validate_algorithm import ValidateAlgorithm

# The toolbox's algorithms, in the order they are listed. An algorithm in a
# module of its own joins by being named here.
ALGORITHMS = (
    ConesAlgorithm,
    EnvelopeAlgorithm,
    AnglesAlgorithm,
    ProbabilityAlgorithm,
    BorderAlgorithm,
    CliffAlgorithm,
    CutoffAlgorithm,
    ReleaseAlgorithm,
    ValidateAlgorithm,
    MapAlgorithm,
    FrequencyAlgorithm,
    HazardAlgorithm,
)


def _processing_config():
    """Processing's configuration, when the Processing plugin is there."""
    try:
        from processing.core.ProcessingConfig import ProcessingConfig, Setting
    except ImportError:
        return None, None
    return ProcessingConfig, Setting


class VelmoraProvider(QgsProcessingProvider):
    def id(self):
        return "velmora"

    def name(self):
        return "VELMORA"

    def longName(self):  # noqa: N802
        return "VELMORA rockfall cones"

    def icon(self):
        return QIcon(os.path.join(os.path.dirname(__file__), "icons", "velmora.svg"))

    def load(self):
        config, setting = _processing_config()
        if config is not None:
            config.addSetting(
                setting(
                    self.name(),
                    ENGINE_SETTING,
                    "velmora-cli executable (empty: the VELMORA_CLI variable, then the PATH)",
                    "",
                    valuetype=setting.FILE,
                )
            )
            config.readSettings()
        self.refreshAlgorithms()
        return True

    def unload(self):
        config, _ = _processing_config()
        if config is not None:
            config.removeSetting(ENGINE_SETTING)

    def loadAlgorithms(self):  # noqa: N802
        for algorithm in ALGORITHMS:
            self.addAlgorithm(algorithm())

    def supportedOutputRasterLayerExtensions(self):  # noqa: N802
        return list(OUTPUT_EXTENSIONS)

    def defaultRasterFileExtension(self):  # noqa: N802
        return OUTPUT_EXTENSIONS[0]
