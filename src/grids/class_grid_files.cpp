/*
 * Writes a class grid as a palette GeoTIFF or as a QGIS style beside it, and the zones of a
 * labelled grid as polygons in a GeoPackage. The grids hold their southern row first and the GDAL
 * datasets their northern one, so both raster loops reverse the rows and share one geotransform.
 * The GeoTIFF goes to grid_output's temporary, while the style and the GeoPackage are complete in
 * memory before replace_file writes them.
 */
#include "grids/class_grid_files.h"

#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <gdal_alg.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>

#include "grids/gdal_session.h"
#include "grids/grid_output.h"
#include "grids/grid_writing.h"
#include "grids/metadata_side_file.h"
#include "platform/file_replacement.h"

namespace velmora {

namespace {

// Owns a GDAL dataset for a scope. The destructor covers early returns but cannot report a failed
// flush, so a writer that has to know its data arrived calls close() itself. A copy would close
// the same dataset twice, so pass it by reference.
struct dataset_handle {
    GDALDatasetH dataset = nullptr;
    explicit dataset_handle(GDALDatasetH d) : dataset(d) {}
    ~dataset_handle() {
        if (dataset) GDALClose(dataset);
    }
    // GDAL writes what it still holds when the dataset is closed.
    bool close() {
        if (!dataset) return true;
        // Clears the errors of earlier calls, so that the type read after GDALClose tells of the
        // close alone.
        CPLErrorReset();
        GDALClose(dataset);
        // Keeps the destructor from closing the dataset a second time.
        dataset = nullptr;
        return CPLGetLastErrorType() < CE_Failure;
    }
};

// xmin and ymax are taken as centres of the outermost cells, while GDAL wants the outer corner of
// the north-west cell, half a cell further out. With xmin 100, ymax 500 and cells of 10 the corner
// is (95, 505). The negative dy makes lines run south.
void set_lattice(GDALDatasetH dataset, const grid_header& header) {
    double transform[6] = {header.xmin - header.dx * 0.5, header.dx, 0,
                           header.ymax + header.dy * 0.5, 0,         -header.dy};
    GDALSetGeoTransform(dataset, transform);
    if (!header.coordinate_system.empty())
        GDALSetProjection(dataset, header.coordinate_system.c_str());
}

// Keeps only the last part of the path, so messages show the file's name without its folders.
std::string named(const std::string& path, const std::string& problem) {
    return std::filesystem::path(path).filename().string() + ": " + problem;
}

// The hash, six digits and the closing zero fill the 8 bytes exactly; a channel is one byte and so
// never needs more than two digits. Red 255, green 128, blue 0 gives #ff8000.
std::string hex_colour(const class_entry& e) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", e.red, e.green, e.blue);
    return text;
}

// Works character by character on the input, so the ampersand of an entity it has just written is
// not escaped again. The result goes between double quotes, which is why apostrophes may stay.
std::string xml_escaped(const std::string& s) {
    std::string out;
    for (char ch : s) {
        if (ch == '&')
            out += "&amp;";
        else if (ch == '<')
            out += "&lt;";
        else if (ch == '>')
            out += "&gt;";
        else if (ch == '"')
            out += "&quot;";
        else
            out += ch;
    }
    return out;
}

// A name in GDAL's memory files no other writer of this process picks.
std::string memory_file_name(const char* ending) {
    // Atomic, so that two threads asking at once draw different numbers.
    static std::atomic<unsigned> next{0};
    return "/vsimem/velmora-" + std::to_string(::getpid()) + "-" + std::to_string(next++) + ending;
}

// Writes bytes to path through a temporary renamed over it.
outcome replace_file(const std::string& path, const unsigned char* bytes, std::size_t size) {
    file_replacement file;
    std::string error;
    if (!file.open(path, error)) return outcome::refused(error);
    // An empty content skips fwrite and still replaces the target with an empty file.
    if (size > 0 && std::fwrite(bytes, 1, size, file.stream()) != size) {
        file.discard();
        return outcome::refused(named(path, "could not be written"));
    }
    // commit answers 0 or a system error number, which the generic category turns into text.
    if (const int failed = file.commit(); failed != 0)
        return outcome::refused(
            named(path, std::error_code(failed, std::generic_category()).message()));
    return {};
}

}  // namespace

outcome write_class_geotiff(progress_sink& progress, const grid_header& header,
                            const code_grid& classes, const std::string& path,
                            const std::vector<class_entry>& entries, const grid_metadata& records) {
    grid_output output;
    if (outcome opened = open_for_output(path, output); !opened.ok()) return opened;
    const std::string& temporary = output.temporary_path();
    if (temporary.empty())
        return outcome::refused("A GeoTIFF cannot be written to a device or a pipe!");
    // Declared before the dataset handle and therefore destroyed after it, on early returns too.
    gdal_session gdal;
    GDALDriverH driver = GDALGetDriverByName("GTiff");
    if (!driver) return outcome::refused("GDAL has no GeoTIFF driver!");
    const char* options[] = {"TILED=YES", "COMPRESS=DEFLATE", nullptr};
    dataset_handle made{GDALCreate(driver, temporary.c_str(), header.ncols, header.nrows, 1,
                                   GDT_Byte, const_cast<char**>(options))};
    if (!made.dataset) return outcome::refused(named(path, gdal.last_error()));
    set_lattice(made.dataset, header);
    // Metadata, NODATA and colours are set before the first row is written, while the driver can
    // still place them in the file's directory.
    if (!records.empty()) {
        char** list = metadata_list_of(records);
        GDALSetMetadata(made.dataset, list, metadata_domain);
        // GDAL has copied the list, so this one is ours to free.
        CSLDestroy(list);
    }
    GDALRasterBandH band = GDALGetRasterBand(made.dataset, 1);
    GDALSetRasterNoDataValue(band, class_nodata_code);
    GDALColorTableH table = GDALCreateColorTable(GPI_RGB);
    for (const class_entry& e : entries) {
        const GDALColorEntry colour{e.red, e.green, e.blue, 255};
        GDALSetColorEntry(table, e.code, &colour);
    }
    // Set after the entries, so an entry with code 255 cannot give the empty cells a colour.
    const GDALColorEntry transparent{0, 0, 0, 0};
    GDALSetColorEntry(table, class_nodata_code, &transparent);
    GDALSetRasterColorTable(band, table);
    GDALDestroyColorTable(table);
    std::vector<unsigned char> row(static_cast<std::size_t>(header.ncols));
    for (std::int32_t line = 0; line < header.nrows; ++line) {
        // GeoTIFF rows run from the north; row 0 of the grid is the southern row.
        const std::int32_t* codes = classes.row(header.nrows - 1 - line);
        // Codes outside 0..254 become 255 before the narrowing to a byte: -1 and 300 both end as
        // 255, where a bare cast would turn 300 into class 44.
        for (std::int32_t c = 0; c < header.ncols; ++c)
            row[static_cast<std::size_t>(c)] = static_cast<unsigned char>(
                codes[c] >= 0 && codes[c] < class_nodata_code ? codes[c] : class_nodata_code);
        if (GDALRasterIO(band, GF_Write, 0, line, header.ncols, 1, row.data(), header.ncols, 1,
                         GDT_Byte, 0, 0) != CE_None)
            return outcome::refused(named(path, gdal.last_error()));
    }
    // Has to come before finish(): closing flushes the blocks GDAL still holds into the temporary,
    // and a write error may first show here.
    if (!made.close()) return outcome::refused(named(path, gdal.last_error()));
    progress.show_progress("", 0, true);
    if (!output.finish()) return outcome::refused(named(path, output.error_text()));
    return {};
}

// Only the last ending is replaced: slope.v2.asc gives slope.v2.qml.
std::string class_style_path(const std::string& grid_path) {
    return std::filesystem::path(grid_path).replace_extension(".qml").string();
}

// Only the label needs escaping, as codes and colours consist of digits, letters and signs without
// meaning in XML. Without entries the palette is empty but the document is still complete.
std::string class_style_text(const std::vector<class_entry>& entries) {
    std::string text =
        "<!DOCTYPE qgis PUBLIC 'http://mrcc.com/qgis.dtd' 'SYSTEM'>\n"
        "<qgis styleCategories=\"Symbology\">\n"
        "  <pipe>\n"
        "    <rasterrenderer type=\"paletted\" band=\"1\" opacity=\"1\" alphaBand=\"-1\">\n"
        "      <colorPalette>\n";
    for (const class_entry& e : entries) {
        text += "        <paletteEntry value=\"" + std::to_string(e.code) + "\" color=\"" +
                hex_colour(e) + "\" alpha=\"255\" label=\"" + xml_escaped(e.label) + "\"/>\n";
    }
    text +=
        "      </colorPalette>\n"
        "    </rasterrenderer>\n"
        "  </pipe>\n"
        "</qgis>\n";
    return text;
}

outcome write_class_style(const std::string& grid_path, const std::vector<class_entry>& entries) {
    const std::string text = class_style_text(entries);
    return replace_file(class_style_path(grid_path),
                        reinterpret_cast<const unsigned char*>(text.data()), text.size());
}

// Copies the labels into a memory raster, lets GDAL polygonize it into a GeoPackage in memory,
// fills in each polygon's fields from the zone list, and only then writes the bytes to path. A
// failure in an earlier step returns before the target is touched.
outcome write_zone_package(const grid_header& header, const code_grid& labels,
                           const std::vector<zone_record>& zones, const std::string& path) {
    gdal_session gdal;
    GDALDriverH memory = GDALGetDriverByName("MEM");
    GDALDriverH package = GDALGetDriverByName("GPKG");
    if (!memory || !package) return outcome::refused("GDAL has no GeoPackage driver!");

    dataset_handle raster{
        GDALCreate(memory, "", header.ncols, header.nrows, 1, GDT_Int32, nullptr)};
    if (!raster.dataset) return outcome::refused(named(path, gdal.last_error()));
    set_lattice(raster.dataset, header);
    GDALRasterBandH band = GDALGetRasterBand(raster.dataset, 1);
    for (std::int32_t line = 0; line < header.nrows; ++line) {
        // GDALRasterIO takes one non-const buffer type for both directions; with GF_Write it only
        // reads from it, so the labels stay unchanged.
        std::int32_t* row = const_cast<std::int32_t*>(labels.row(header.nrows - 1 - line));
        if (GDALRasterIO(band, GF_Write, 0, line, header.ncols, 1, row, header.ncols, 1, GDT_Int32,
                         0, 0) != CE_None)
            return outcome::refused(named(path, gdal.last_error()));
    }

    const std::string file = memory_file_name(".gpkg");
    // Declared outside the block of the vector dataset, so the memory file is removed after that
    // dataset is closed, whichever return is taken.
    struct memory_file_remover {
        const std::string& name;
        ~memory_file_remover() { VSIUnlink(name.c_str()); }
    } remover{file};
    {
        // No size and no bands make a GeoPackage for vectors only.
        dataset_handle vectors{GDALCreate(package, file.c_str(), 0, 0, 0, GDT_Unknown, nullptr)};
        if (!vectors.dataset) return outcome::refused(named(path, gdal.last_error()));
        OGRSpatialReferenceH system = nullptr;
        if (!header.coordinate_system.empty()) {
            system = OSRNewSpatialReference(header.coordinate_system.c_str());
        }
        OGRLayerH layer =
            GDALDatasetCreateLayer(vectors.dataset, "zones", system, wkbPolygon, nullptr);
        if (system) OSRDestroySpatialReference(system);
        if (!layer) return outcome::refused(named(path, gdal.last_error()));
        const auto add_field = [&](const char* name, OGRFieldType type) {
            OGRFieldDefnH field = OGR_Fld_Create(name, type);
            const bool made = OGR_L_CreateField(layer, field, TRUE) == OGRERR_NONE;
            OGR_Fld_Destroy(field);
            return made;
        };
        // The order of creation fixes the field indexes 0 to 5 used below. "zone" has to stay
        // first, because GDALPolygonize is told to put the label in field 0.
        if (!add_field("zone", OFTInteger) || !add_field("class", OFTString) ||
            !add_field("code", OFTInteger) || !add_field("area_m2", OFTReal) ||
            !add_field("energy_kJ", OFTReal) || !add_field("frequency", OFTReal))
            return outcome::refused(named(path, gdal.last_error()));
        // The labels' own zeros mask the cells outside every zone.
        if (OGR_L_StartTransaction(layer) != OGRERR_NONE ||
            GDALPolygonize(band, band, layer, 0, nullptr, nullptr, nullptr) != CE_None)
            return outcome::refused(named(path, gdal.last_error()));
        // The ids are gathered first and the features rewritten afterwards, so the layer is not
        // changed while its reading cursor is under way.
        OGR_L_ResetReading(layer);
        std::vector<GIntBig> features;
        while (OGRFeatureH f = OGR_L_GetNextFeature(layer)) {
            features.push_back(OGR_F_GetFID(f));
            OGR_F_Destroy(f);
        }
        // Once one feature fails this stays false, and the && keeps later features from being
        // stored.
        bool described = true;
        for (GIntBig id : features) {
            OGRFeatureH f = OGR_L_GetFeature(layer, id);
            const int zone = OGR_F_GetFieldAsInteger(f, 0);
            // Zones count from 1 and the list from 0, so label 3 reads zones[2]. A label beyond
            // the list leaves its polygon with the zone number alone.
            if (zone >= 1 && static_cast<std::size_t>(zone) <= zones.size()) {
                const zone_record& z = zones[static_cast<std::size_t>(zone) - 1];
                OGR_F_SetFieldString(f, 1, z.class_label.c_str());
                OGR_F_SetFieldInteger(f, 2, z.code);
                OGR_F_SetFieldDouble(f, 3, z.area);
                OGR_F_SetFieldDouble(f, 4, z.energy);
                OGR_F_SetFieldDouble(f, 5, z.frequency);
                described = described && OGR_L_SetFeature(layer, f) == OGRERR_NONE;
            }
            OGR_F_Destroy(f);
        }
        // The order matters: commit only when every feature was stored, then close, so that the
        // memory file is complete before its bytes are taken.
        if (!described || OGR_L_CommitTransaction(layer) != OGRERR_NONE || !vectors.close())
            return outcome::refused(named(path, gdal.last_error()));
    }
    vsi_l_offset size = 0;
    // FALSE leaves the buffer with the memory file, so it must not be freed here. It stays valid
    // through replace_file, since the remover runs only after the return value is made.
    GByte* bytes = VSIGetMemFileBuffer(file.c_str(), &size, FALSE);
    if (!bytes) return outcome::refused(named(path, "the GeoPackage was not made"));
    return replace_file(path, bytes, static_cast<std::size_t>(size));
}

}  // namespace velmora
