/*
 * Turns frequency grids into a grid of hazard classes and, on request, a package of zones. The
 * matrix is settled first, because its energies decide which band files are inputs; those names
 * are then checked against the outputs, and only after that are the grids read, classed and
 * written. The steps chain their outcomes, so the first refusal ends the run with its message, and
 * nothing is written until the inputs have all passed. The grid of every block comes first in the
 * list, and its header serves as the lattice of whatever is computed or written afterwards.
 */
#include "commands/hazard_command.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "commands/output_checks.h"
#include "engine/grid_memory_guard.h"
#include "engine/same_area.h"
#include "grids/class_grid_files.h"
#include "grids/coded_grid.h"
#include "grids/grid_format.h"
#include "grids/grid_metadata.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "project/text_file.h"
#include "tools/energy_band_files.h"
#include "tools/hazard_classes.h"
#include "tools/hazard_matrix.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

outcome refusal(const std::string& text) {
    return outcome::refused(message_box{text, message_icon::critical, application_title});
}

// Fills m only on success. A file that cannot be read is refused with the text read_text_file
// gives; one that reads but does not parse gets its file name put before the problem.
outcome matrix_of(const std::string& path, hazard_matrix& m) {
    if (path.empty()) {
        m = default_hazard_matrix();
        return {};
    }
    std::string text;
    if (const auto problem = read_text_file(path, text)) return refusal(*problem);
    matrix_reading read = read_hazard_matrix(text);
    if (read.problem) return refusal(file_name_of(path) + ": " + *read.problem);
    m = std::move(read.matrix);
    return {};
}

// Each code is cast straight to hazard_class, so the classes must stay numbered from 0 to
// hazard_class_count - 1 without a gap. The GeoTIFF and the style of a text grid both take their
// colours and names from here.
std::vector<class_entry> class_entries() {
    std::vector<class_entry> entries;
    for (std::int32_t code = 0; code < hazard_class_count; ++code) {
        const class_colour& c = colour_of(static_cast<hazard_class>(code));
        entries.push_back({code, c.red, c.green, c.blue, c.name});
    }
    return entries;
}

// One frequency grid read, with the energy it is of.
struct frequency_grid {
    // In kJ; 0 marks the grid of every block, which is read from the request's own frequency file.
    double energy = 0;
    std::string path;
    grid_header header;
    value_grid values;
};

// Appends the grids in a fixed order, every block first and then the energies as matrix_energies
// gives them; later steps rely on grids.front() being the first of these. With energies 100 and
// 300 three files are read: the frequency file itself and its two bands. After a refusal grids
// holds only those read before it.
outcome read_frequencies(progress_sink& progress, const hazard_request& r, const hazard_matrix& m,
                         std::vector<std::unique_ptr<frequency_grid>>& grids) {
    outcome said;
    std::vector<double> energies{0};
    for (double e : matrix_energies(m)) energies.push_back(e);
    for (double e : energies) {
        auto g = std::make_unique<frequency_grid>();
        g->energy = e;
        g->path = e > 0 ? energy_band_path(r.frequency, e) : r.frequency;
        // Tested before reading so that the message can name the energy that lacks a file and the
        // command that makes one.
        if (!std::filesystem::exists(g->path))
            return said.then(refusal(file_name_of(g->path) +
                                     ": not found; the matrix needs the frequency of blocks of at "
                                     "least " +
                                     short_form(e) + " kJ (velmora-cli frequency --energy)"));
        if (!said.then(read_grid(progress, g->values, g->header, file_name_of(g->path), g->path))
                 .ok())
            return said;
        // The first grid has nothing to be compared with. Each later one must match it, since the
        // classing pairs cells by position and is given a single header for them all.
        if (!grids.empty() && !same_area(grids.front()->header, g->header))
            return said.then(refusal(file_name_of(g->path) + ": not on the lattice of " +
                                     file_name_of(grids.front()->path)));
        grids.push_back(std::move(g));
    }
    return said;
}

// The frequency grid of each matrix row's energy.
std::vector<const value_grid*> row_grids(
    const hazard_matrix& m, const std::vector<std::unique_ptr<frequency_grid>>& grids) {
    // One pointer for each energy of m.energies, in that order, found by exact equality: the
    // energy must be the very number the grid was read under. A row of 0 kJ would find the grid of
    // every block. The pointers lead into grids, which must therefore outlive the result.
    std::vector<const value_grid*> rows;
    for (double e : m.energies)
        for (const auto& g : grids)
            if (g->energy == e) rows.push_back(&g->values);
    return rows;
}

// The band files count as inputs although the request does not name them: their names are derived
// from the frequency file's, so an output could otherwise overwrite one. Needs the matrix to be
// known, and comes before any grid is read.
outcome outputs_apart(const hazard_request& r, const hazard_matrix& m) {
    std::vector<std::string> inputs{r.frequency};
    for (double e : matrix_energies(m)) inputs.push_back(energy_band_path(r.frequency, e));
    if (!r.matrix.empty()) inputs.push_back(r.matrix);
    std::vector<std::string> outputs{r.output};
    if (!r.zones.empty()) outputs.push_back(r.zones);
    for (const std::string& out : outputs)
        for (const std::string& in : inputs) {
            outcome apart = output_apart_from_input(in, out);
            if (!apart.ok()) return apart;
        }
    return {};
}

// The role of a frequency band among the inputs: FREQUENCY_300KJ.
std::string band_role(double energy) {
    // An energy written as 0.5 gives FREQUENCY_0_5KJ.
    std::string role = "FREQUENCY_" + short_form(energy) + "KJ";
    for (char& c : role)
        if (c == '.') c = '_';  // a dot would end the role in the INPUT keys
    return role;
}

// How the classes were made: the matrix, the frequency file and what its
// own records say of the release rate, the slopes and the thresholds (its
// own version, time, command and inputs are the frequency's, not these
// classes'), and the inputs.
grid_metadata hazard_records(const hazard_request& r, const hazard_matrix& m) {
    grid_metadata records{{"command", "hazard"},
                          {"frequency", file_name_of(r.frequency)},
                          {"matrix", r.matrix.empty() ? "Swiss staircase" : file_name_of(r.matrix)},
                          {"matrix_rows", matrix_record(m)}};
    grid_metadata made;
    std::string error;
    // Records that cannot be read are no ground for refusal: the classes are then written without
    // them, and error goes unreported.
    if (read_grid_metadata(r.frequency, made, error))
        for (const metadata_item& item : made)
            if (item.key != "command" && item.key != "least_energy_kJ" &&
                !is_provenance_key(item.key))
                records.push_back(item);
    std::vector<provenance_input> inputs{{"FREQUENCY", r.frequency}};
    for (double e : matrix_energies(m))
        inputs.push_back({band_role(e), energy_band_path(r.frequency, e)});
    if (!r.matrix.empty()) inputs.push_back({"MATRIX", r.matrix});
    return provenance_records("hazard", records, inputs);
}

// A GeoTIFF takes codes, colours and records in one file. Other formats go through a coded_grid
// and get their colours from a style file beside them.
outcome write_classes(progress_sink& progress, const grid_header& frequency_header,
                      const code_grid& classes, const std::string& path,
                      const grid_metadata& records) {
    grid_header header = frequency_header;
    // The header copied from the frequencies still carries their range of values, which is not
    // that of the class codes.
    header.zmin = 0;
    header.zmax = hazard_class_count - 1;
    if (grid_format_of(path) == geotiff_format)
        return write_class_geotiff(progress, header, classes, path, class_entries(), records)
            .ending(command_status::not_written);
    coded_grid grid;
    grid.ready = true;
    grid.codes = classes;
    // The marker of cells without data is replaced in grid.codes and not in classes, which
    // write_zones is given afterwards.
    for (std::size_t i = 0; i < grid.codes.size(); ++i)
        if (grid.codes.data()[i] == no_hazard_data) grid.codes.data()[i] = -1;
    grid_write_options options;
    options.metadata = records;
    outcome written = write_tool_grid(progress, header, grid, path, file_name_of(path), options);
    if (!written.ok()) return written;
    // Reached only once the grid is written, so a refused grid gets no style file.
    written.then(write_class_style(path, class_entries()));
    return std::move(written).ending(command_status::not_written);
}

outcome write_zones(const grid_header& header, const code_grid& classes,
                    const value_grid& every_block, const std::vector<const value_grid*>& rows,
                    const hazard_matrix& m, const std::string& path) {
    const zone_map map = hazard_zones(classes, every_block, rows, m);
    std::vector<zone_record> records;
    for (const hazard_zone& z : map.zones) {
        // The area is the cell count times the size of one cell, in the grid's own units squared:
        // 250 cells of 2 by 2 give 1000. The count is made a double first, so the product is not
        // taken in integers.
        records.push_back({class_name(z.level), static_cast<int>(z.level),
                           static_cast<double>(z.cells) * header.dx * header.dy, z.highest_energy,
                           z.largest_frequency});
    }
    return write_zone_package(header, map.labels, records, path)
        .ending(command_status::not_written);
}

outcome hazard_steps(const hazard_request& r, progress_sink& progress) {
    hazard_matrix m;
    outcome said = matrix_of(r.matrix, m);
    if (!said.ok() || !said.then(outputs_apart(r, m)).ok()) return said;
    std::vector<std::unique_ptr<frequency_grid>> grids;
    if (!said.then(read_frequencies(progress, r, m, grids)).ok()) return said;
    // There is always a first grid here, as read_frequencies starts with the one of every block
    // and a refusal has already returned.
    const frequency_grid& all = *grids.front();
    const std::vector<const value_grid*> rows = row_grids(m, grids);
    code_grid classes;
    hazard_classes(all.values, rows, all.header, m, classes, progress);
    // The zones are attempted only after the class grid has been written.
    if (said.then(write_classes(progress, all.header, classes, r.output, hazard_records(r, m)))
            .ok() &&
        !r.zones.empty())
        said.then(write_zones(all.header, classes, all.values, rows, m, r.zones));
    return std::move(said).leaving(display_after::ended);
}

}  // namespace

// The whole run stays inside the memory guard, as the grids are both allocated and released within
// hazard_steps.
outcome hazard_classes_file(const hazard_request& request, progress_sink& progress) {
    return within_memory([&] { return hazard_steps(request, progress); });
}

}  // namespace velmora
