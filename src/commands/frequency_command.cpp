/*
 * Computes how often blocks pass each cell in a year and writes one grid for all passages plus one
 * for each energy threshold. The request, the energies and the output paths are checked first,
 * then the project's grids and any rate grid are loaded, the bands are calculated together, and
 * each is written with its own header and records. Band 0 is the grid without a threshold and band
 * k belongs to energies[k - 1]; the paths, the records and the write loop all rely on that order.
 */
#include "commands/frequency_command.h"

#include <cmath>
#include <string>

#include "commands/output_checks.h"
#include "commands/run_steps.h"
#include "engine/cone_arithmetic.h"
#include "engine/grid_memory_guard.h"
#include "engine/passage_frequency.h"
#include "engine/same_area.h"
#include "grids/grid_reading.h"
#include "grids/number_text.h"
#include "platform/file_dialogs.h"
#include "project/provenance.h"
#include "tools/energy_band_files.h"
#include "tools/tool_files.h"

namespace velmora {

namespace {

// Frequencies of rare blocks are small: eight decimals keep 1e-8 a year.
constexpr int frequency_decimals = 8;

// The header of one band: its own largest frequency.
grid_header band_header(grid_header header, const value_grid& band) {
    // Starting from 0 means that a band no block reaches gets zmax 0, and a NaN cell never becomes
    // the maximum. The header is a copy, so the one shared by the bands is unchanged.
    float largest = 0;
    for (std::size_t i = 0; i < band.size(); ++i)
        if (band.data()[i] > largest) largest = band.data()[i];
    header.zmax = largest;
    return header;
}

// How the band was made, for the map, the report and a GIS: the release
// rate, the slope distribution, the lowest slope followed and the energy
// (the keys the report reads back), where the cones go, and the inputs.
grid_metadata frequency_records(const frequency_request& r, const project_parameters& p,
                                std::size_t band) {
    grid_metadata m{{"command", "frequency"}};
    if (r.rate_grid.empty())
        m.push_back({"release_rate", short_form(r.rate)});
    else
        m.push_back({"release_rate_grid", file_name_of(r.rate_grid)});
    // The two numbers of the distribution change meaning with its shape: mean and standard
    // deviation for normal, the two ends of the range for uniform.
    if (r.slopes.shape == slope_distribution::kind::normal) {
        m.push_back({"slope_distribution", "normal"});
        m.push_back({"slope_mean", short_form(r.slopes.first)});
        m.push_back({"slope_sd", short_form(r.slopes.second)});
    } else {
        m.push_back({"slope_distribution", "uniform"});
        m.push_back(
            {"slope_range", short_form(r.slopes.first) + ":" + short_form(r.slopes.second)});
    }
    m.push_back({"lowest_slope", short_form(frequency_floor(r.slopes))});
    std::string thresholds;
    // Thresholds 100 and 300 are listed as "100,300" in the records of every band, whichever band
    // this is.
    for (double e : r.energies) thresholds += (thresholds.empty() ? "" : ",") + short_form(e);
    if (!thresholds.empty()) {
        m.push_back({"energy_thresholds_kJ", thresholds});
        m.push_back({"mean_block_mass", short_form(p.mean_block_mass)});
        m.push_back({"speed_factor", short_form(p.speed_factor)});
    }
    // With thresholds 100 and 300, band 0 records 0, band 1 records 100 and band 2 records 300. A
    // band above energies.size() would read past the end.
    m.push_back({"least_energy_kJ", band == 0 ? "0" : short_form(r.energies[band - 1])});
    for (metadata_item& item : cone_path_parameter_records(p)) m.push_back(std::move(item));
    std::vector<provenance_input> inputs{{"DEM", p.dem_file_name}, {"SOURCES", p.source_file_name}};
    if (!r.rate_grid.empty()) inputs.push_back({"RATES", r.rate_grid});
    return provenance_records("frequency", m, inputs);
}

outcome refusal(const std::string& text) {
    return outcome::refused(message_box{text, message_icon::critical, application_title});
}

outcome energies_possible(const frequency_request& r, const project_parameters& p) {
    // Mass and speed factor matter only when there are thresholds, so a project without them can
    // still give the plain frequency grid. A NaN in either fails the comparison and is refused.
    if (r.energies.empty() || (p.mean_block_mass > 0 && p.speed_factor > 0)) return {};
    return refusal(
        "Energy thresholds need a block mass and a speed factor above 0: the project gives " +
        short_form(p.mean_block_mass) + " kg and " + short_form(p.speed_factor));
}

std::vector<std::string> output_paths(const frequency_request& r) {
    // The plain output comes first and the thresholds follow in request order, so paths[k] is the
    // file of bands[k].
    std::vector<std::string> paths{r.output};
    for (double e : r.energies) paths.push_back(energy_band_path(r.output, e));
    return paths;
}

outcome outputs_apart(const frequency_request& r, const project_parameters& p) {
    std::vector<std::string> inputs{p.dem_file_name, p.source_file_name};
    if (!p.project_file_name.empty()) inputs.push_back(p.project_file_name);
    if (!r.rate_grid.empty()) inputs.push_back(r.rate_grid);
    // Every output is held against every input, the project file included, because a derived band
    // name could also match one of them.
    for (const std::string& out : output_paths(r))
        for (const std::string& in : inputs) {
            outcome apart = output_apart_from_input(in, out);
            if (!apart.ok()) return apart;
        }
    return {};
}

// The rate grid on the DEM's lattice, its NODATA cells without blocks.
outcome read_rates(progress_sink& progress, const program_state& state, const std::string& path,
                   value_grid& rates) {
    grid_header header;
    outcome said = read_grid(progress, rates, header, file_name_of(path), path);
    if (!said.ok()) return said;
    // The lattice is compared before any cell is looked at; past this point a rate and a DEM cell
    // with the same row and column are the same place.
    if (!same_area(state.dem_header, header))
        return said.then(
            refusal(file_name_of(path) + ": the rate grid must lie on the DEM's lattice"));
    for (std::int32_t r = 0; r < header.nrows; ++r) {
        float* row = rates.row(r);
        for (std::int32_t c = 0; c < header.ncols; ++c) {
            // NODATA is tested first, since its value may itself be negative and would otherwise
            // be refused as a rate.
            if (is_nodata_cell(row[c], header.nodata)) {
                row[c] = 0;
            } else if (!(row[c] >= 0) || !std::isfinite(row[c])) {
                return said.then(refusal(file_name_of(path) + ": a release rate below 0 (" +
                                         short_form(row[c]) + ")"));
            }
        }
    }
    return said;
}

outcome frequency_steps(program_state& state, const frequency_request& r, progress_sink& progress) {
    const project_parameters& p = state.parameters;
    outcome said = frequency_request_refusal(r);
    // The checks stop at the first refusal, and all of them come before a grid is loaded.
    if (!said.ok() || !said.then(energies_possible(r, p)).ok() ||
        !said.then(outputs_apart(r, p)).ok())
        return said;
    const std::vector<std::string> paths = output_paths(r);
    // Each path is tried before the calculation, so that a band that cannot be created is reported
    // at once and not after a long run.
    for (const std::string& path : paths)
        if (!said.then(output_can_be_created(path)).ok()) return said;

    release_run_grids(state);
    if (!said.then(load_sources_over_dem(state, progress)).ok()) return said;
    value_grid rate_cells;
    // A null grid means that the single rate holds for all sources. Otherwise the pointer refers
    // to the local rate_cells, which must stay filled until passage_frequency returns.
    release_rates rates{r.rate, nullptr};
    if (!r.rate_grid.empty()) {
        if (!said.then(read_rates(progress, state, r.rate_grid, rate_cells)).ok()) return said;
        rates.grid = &rate_cells;
    }

    frequency_parameters parameters;
    parameters.cone = cone_parameters_of(p);
    parameters.slopes = r.slopes;
    parameters.energies = r.energies;
    std::vector<value_grid> bands;
    passage_frequency(state.dem_values, state.result_header, state.source_grid, rates, parameters,
                      bands, progress, state.engine);
    rate_cells.release();
    release_run_grids(state);

    // Must precede the write loop, which moves the cells out of bands.front() in its first round.
    // It needs no DEM values, so the run grids can already be gone.
    const reach_survey reach =
        survey_passages(bands.front(), state.result_header, state.run_sources);
    grid_write_options options = state.grid_options;
    options.value_decimals = frequency_decimals;
    // Each band is moved into a grid local to its round, so its memory is freed once its file is
    // written. The first failed write ends the loop.
    for (std::size_t k = 0; k < bands.size(); ++k) {
        coded_grid band;
        band.ready = false;
        band.values = std::move(bands[k]);
        const grid_header header = band_header(state.result_header, band.values);
        options.metadata = frequency_records(r, p, k);
        if (!said.then(write_tool_grid(progress, header, band, paths[k], file_name_of(paths[k]),
                                       options))
                 .ok())
            return std::move(said).leaving(display_after::ended);
    }
    add_run_warnings(state, said, r.output, reach);
    return std::move(said).leaving(display_after::ended);
}

}  // namespace

outcome frequency_request_refusal(const frequency_request& r) {
    if (const auto problem = distribution_problem(r.slopes)) return refusal(*problem);
    // The single rate is checked only when no rate grid is named; the grid's cells are checked as
    // they are read.
    if (r.rate_grid.empty() && !(r.rate > 0 && std::isfinite(r.rate)))
        return refusal("Release rate " + short_form(r.rate) + ": it must be above 0 blocks a year");
    for (std::size_t k = 0; k < r.energies.size(); ++k) {
        const double e = r.energies[k];
        // 100 then 300 passes; 300 then 100 is refused, and so is 100 twice, since each must
        // exceed the one before.
        if (!(e > 0 && std::isfinite(e)) || (k > 0 && !(e > r.energies[k - 1])))
            return refusal("Energy thresholds: give kJ above 0, ascending");
    }
    return {};
}

outcome project_passage_frequency(program_state& state, const frequency_request& request,
                                  progress_sink& progress) {
    // The second function hands over the clean-up of the grids kept in the program state; the
    // bands and rates are locals and go by themselves.
    return within_memory([&] { return frequency_steps(state, request, progress); },
                         [&] { release_command_grids(state); });
}

}  // namespace velmora
