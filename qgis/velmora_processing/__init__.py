"""VELMORA's Processing provider: the batch tool's commands in QGIS."""


def classFactory(iface):  # noqa: N802 (the name QGIS looks for)
    from .plugin import VelmoraPlugin

    return VelmoraPlugin(iface)
