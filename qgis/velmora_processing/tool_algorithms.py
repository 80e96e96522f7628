"""The window's Tools on source and result grids, each one batch tool
subcommand: border, cliff and cutoff."""

from .algorithm_base import VelmoraAlgorithm


class ToolAlgorithm(VelmoraAlgorithm):
    group_ = "Grid tools"
    group_id_ = "tools"


class BorderAlgorithm(ToolAlgorithm):
    name_ = "border"
    title_ = "Border of source areas"
    help_ = (
        "Create Border File: keeps only the border cells of every source area of a "
        "source-point grid; the other cells become NODATA.\n"
        "The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its ending."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("SOURCES", "Sources")
        self.add_output("Border")

    def run_(self, parameters, context, feedback):
        sources = self.raster_path(parameters, "SOURCES", context)
        output = self.output_path(parameters, context)
        self.run_engine("border", [sources, output], feedback)
        return {"OUTPUT": output}


class CliffAlgorithm(ToolAlgorithm):
    name_ = "cliff"
    title_ = "Bottom of cliff"
    help_ = (
        "Create bottom of cliff file: keeps the border cells on the downhill side of every "
        "source area, the cells from which blocks leave the cliff.\n"
        "DEM and Sources cover the same area. The output grid is GeoTIFF (.tif), ESRI ASCII "
        "(.asc) or Surfer (.grd) by its ending."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("DEM", "DEM")
        self.add_raster("SOURCES", "Sources")
        self.add_output("Bottom of cliff")

    def run_(self, parameters, context, feedback):
        dem = self.raster_path(parameters, "DEM", context)
        sources = self.raster_path(parameters, "SOURCES", context)
        output = self.output_path(parameters, context)
        self.run_engine("cliff", [dem, sources, output], feedback)
        return {"OUTPUT": output}


class CutoffAlgorithm(ToolAlgorithm):
    name_ = "cutoff"
    title_ = "Cut off values"
    help_ = (
        "Cut off file: every value below the threshold is replaced by the new value, "
        "in the units of the grid (for instance a velocity grid in m/s).\n"
        "The output grid is GeoTIFF (.tif), ESRI ASCII (.asc) or Surfer (.grd) by its ending."
    )

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("INPUT", "Grid")
        self.add_number("THRESHOLD", "Threshold: values below it are replaced", 0.0)
        self.add_number("VALUE", "New value", 0.0)
        self.add_output("Cut off")

    def run_(self, parameters, context, feedback):
        grid = self.raster_path(parameters, "INPUT", context)
        output = self.output_path(parameters, context)
        below = self.parameterAsDouble(parameters, "THRESHOLD", context)
        value = self.parameterAsDouble(parameters, "VALUE", context)
        # "--below=-5.0": a negative value joined to its option is never taken for one.
        self.run_engine(
            "cutoff", [grid, output], feedback, [f"--below={below!r}", f"--value={value!r}"]
        )
        return {"OUTPUT": output}
