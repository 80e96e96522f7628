"""The window's Tools on source and result grids, each one batch tool
subcommand: border, cliff and cutoff."""

from .algorithm_base import VelmoraAlgorithm


class ToolAlgorithm(VelmoraAlgorithm):
    group_ = "Grid tools"
    group_id_ = "tools"
    icon_ = "tools"

    def result_layer(self, parameters, context):
        return self.title_, None


class BorderAlgorithm(ToolAlgorithm):
    name_ = "border"
    title_ = "Border of source areas"
    help_ = (
        "Keeps only the border cells of every release area of a source raster; the other "
        "cells become empty (NODATA). The cones start from these cells unless “All cells” "
        "is ticked.\n\n"
        "The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid (.grd), "
        "by the file's ending."
    )
    tags_ = ("border", "source", "release")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_raster("SOURCES", "Sources (release cells)")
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
        "Keeps the border cells on the downhill side of every release area: the cells from "
        "which blocks leave the cliff. The DEM and the sources cover the same cells (or tick "
        "“Align sources to the DEM” under Advanced parameters).\n\n"
        "The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid (.grd), "
        "by the file's ending."
    )
    tags_ = ("cliff", "foot", "source", "release")

    def initAlgorithm(self, config=None):  # noqa: N802
        self.add_dem_and_sources()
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
        "Replaces every value below the threshold by the new value, both in the units of "
        "the raster (for instance m/s for a velocity). Empty (NODATA) cells stay empty.\n\n"
        "The result is a GeoTIFF (.tif), an ESRI ASCII grid (.asc) or a Surfer grid (.grd), "
        "by the file's ending."
    )
    tags_ = ("cut off", "threshold", "classify")

    def result_layer(self, parameters, context):
        layer = self.parameterAsRasterLayer(parameters, "INPUT", context)
        return (f"{layer.name()} cut off" if layer else self.title_), None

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
