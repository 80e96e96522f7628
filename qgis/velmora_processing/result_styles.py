"""The styles of the results as they load into the project, drawn as the
batch tool's `map` draws them: a colour ramp with its unit for quantities,
two classes for the reach, probabilities from 0 to 1; empty (NODATA) cells
transparent."""

from qgis.core import (
    QgsColorRampLegendNodeSettings,
    QgsColorRampShader,
    QgsPalettedRasterRenderer,
    QgsProcessingLayerPostProcessorInterface,
    QgsRasterBandStats,
    QgsRasterShader,
    QgsSingleBandPseudoColorRenderer,
    QgsStyle,
)
from qgis.PyQt.QtGui import QColor

# Quantities drawn with a ramp: the unit shown in the legend.
RAMP_UNITS = {
    "velocity": "m/s",
    "energy": "kJ",
    "count": "cones",
    "angle": "°",
    "envelope": "m",
    "probability": "",
}
REACHED = QColor(215, 48, 39)
NOT_REACHED = QColor(200, 200, 200)

# Post-processors live until QGIS has used them: Processing keeps only a
# pointer, so Python must hold them (one per output file).
_KEPT = {}


def _ramp_renderer(layer, unit, minimum=None, maximum=None):
    provider = layer.dataProvider()
    if minimum is None or maximum is None:
        stats = provider.bandStatistics(1, QgsRasterBandStats.Min | QgsRasterBandStats.Max)
        minimum, maximum = stats.minimumValue, stats.maximumValue
        if not maximum > minimum:
            maximum = minimum + 1.0
    ramp = QgsStyle.defaultStyle().colorRamp("Viridis")
    function = QgsColorRampShader(minimum, maximum, ramp)
    function.classifyColorRamp(5, 1, layer.extent(), provider)
    suffix = f" {unit}" if unit and unit != "°" else unit
    items = function.colorRampItemList()
    for item in items:
        item.label = f"{item.value:.4g}{suffix}"
    function.setColorRampItemList(items)
    legend = QgsColorRampLegendNodeSettings()
    legend.setSuffix(suffix)
    function.setLegendSettings(legend)
    shader = QgsRasterShader()
    shader.setRasterShaderFunction(function)
    renderer = QgsSingleBandPseudoColorRenderer(provider, 1, shader)
    renderer.setClassificationMin(minimum)
    renderer.setClassificationMax(maximum)
    return renderer


def _reach_renderer(layer):
    classes = [
        QgsPalettedRasterRenderer.Class(1, REACHED, "Reached"),
        QgsPalettedRasterRenderer.Class(-1, NOT_REACHED, "Not reached"),
    ]
    return QgsPalettedRasterRenderer(layer.dataProvider(), 1, classes)


def renderer_for(layer, style):
    if style == "reach":
        return _reach_renderer(layer)
    if style == "probability":
        return _ramp_renderer(layer, "", 0.0, 1.0)
    if style in RAMP_UNITS:
        return _ramp_renderer(layer, RAMP_UNITS[style])
    return None


def apply_style(layer, style):
    renderer = renderer_for(layer, style)
    if renderer is None:
        return
    renderer.setNodataColor(QColor(0, 0, 0, 0))
    layer.dataProvider().setUseSourceNoDataValue(1, True)
    layer.setRenderer(renderer)
    layer.triggerRepaint()


class _StyleOnLoading(QgsProcessingLayerPostProcessorInterface):
    def __init__(self, name, style):
        super().__init__()
        self.name, self.style = name, style

    def postProcessLayer(self, layer, context, feedback):  # noqa: N802
        if layer is None or not layer.isValid():
            return
        layer.setName(self.name)
        if self.style is not None:
            apply_style(layer, self.style)


def style_on_loading(context, output, name, style):
    """Names the layer of the output file by what it holds (not by the
    file's name) and styles it when Processing loads it into the project."""
    details = context.layerToLoadOnCompletionDetails(output)
    details.name = name
    details.forceName = True
    processor = _StyleOnLoading(name, style)
    _KEPT[output] = processor
    details.setPostProcessor(processor)
