"""The plugin object QGIS loads: it only registers and removes the provider,
so it works the same with the desktop's iface and headless with None."""

from qgis.core import QgsApplication

from .provider import VelmoraProvider


class VelmoraPlugin:
    def __init__(self, iface):
        self.iface = iface
        self.provider = None

    def initProcessing(self):  # noqa: N802
        if self.provider is not None:
            return
        self.provider = VelmoraProvider()
        QgsApplication.processingRegistry().addProvider(self.provider)

    def initGui(self):  # noqa: N802
        self.initProcessing()

    def unload(self):
        if self.provider is not None:
            QgsApplication.processingRegistry().removeProvider(self.provider)
            self.provider = None
