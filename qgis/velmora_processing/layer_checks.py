"""The checks of the DEM and the sources made before a run, while the
dialog is still open: the batch tool would refuse the run later with a
message about areas that names neither layer nor system."""

# The batch tool takes two grids for the same area when their cell-centre
# limits agree to this (in the grid's units) and their counts are equal.
AREA_TOLERANCE = 1e-8


def _system_name(crs):
    description = crs.description()
    authority = crs.authid()
    if authority and description:
        return f"{authority} ({description})"
    return authority or description or "a system without a name"


def _cells(layer):
    extent = layer.extent()
    return (f"{layer.width()} x {layer.height()} cells from "
            f"({extent.xMinimum():.10g}, {extent.yMinimum():.10g}) to "
            f"({extent.xMaximum():.10g}, {extent.yMaximum():.10g})")


def _same_lattice(dem, sources):
    if (dem.width(), dem.height()) != (sources.width(), sources.height()):
        return False
    a, b = dem.extent(), sources.extent()
    pairs = ((a.xMinimum(), b.xMinimum()), (a.xMaximum(), b.xMaximum()),
             (a.yMinimum(), b.yMinimum()), (a.yMaximum(), b.yMaximum()))
    return all(abs(x - y) <= AREA_TOLERANCE for x, y in pairs)


def dem_and_sources_problem(dem, sources, align):
    """What stands in the way of a run on these layers, or '' when nothing
    does. align: the sources will be resampled onto the DEM's grid."""
    if dem.id() == sources.id() or dem.source() == sources.source():
        return (f"The DEM and the sources are the same layer ({dem.name()}). Choose as "
                "Sources the grid of the release cells, for instance the output of "
                "“Release areas from the DEM”.")
    if align:
        if not dem.crs().isValid() and sources.crs().isValid():
            return (f"The sources ({sources.name()}) are in {_system_name(sources.crs())} but "
                    f"the DEM ({dem.name()}) has no coordinate system: set the DEM's system "
                    "(Layer Properties > Source) to align the sources to it.")
        return ""
    if dem.crs().isValid() and sources.crs().isValid() and dem.crs() != sources.crs():
        return (f"The DEM ({dem.name()}) is in {_system_name(dem.crs())} and the sources "
                f"({sources.name()}) are in {_system_name(sources.crs())}. Tick “Align sources "
                "to the DEM” (under Advanced parameters) to reproject the sources onto the "
                "DEM's grid, or choose layers in one system.")
    if not _same_lattice(dem, sources):
        return (f"The DEM ({dem.name()}: {_cells(dem)}) and the sources ({sources.name()}: "
                f"{_cells(sources)}) do not cover the same cells. Tick “Align sources to the "
                "DEM” (under Advanced parameters) to resample the sources onto the DEM's grid.")
    return ""
