#pragma once
#include <cstdint>
#include <string>

#include "commands/program_state.h"
#include "platform/command_status.h"
#include "platform/outcome.h"
#include "platform/platform.h"
#include "tools/reach_survey.h"

namespace velmora {

// A run's source cells get this code unless they carry their own direction.
inline constexpr std::int32_t run_source_fill_value = 1;
// The message when the DEM and the source grid do not cover the same area.
inline constexpr const char* not_same_area_text =
    " Incopatible DTM and source files: not same areas!";

// The steps the run and the cone envelope command share, over the program's
// shared grids and the validated project parameters.

// Reduces the DEM, the source values and the source codes to stubs.
void release_run_grids(program_state& state);

// Reduces the result grid to a stub as well: what a command that ran out of
// memory gives back.
void release_command_grids(program_state& state);

// Reads the DEM and the source grid (fresh headers), checks that they cover
// the same area, prepares the source codes (fill value 1), copies the source
// header into the result header and, when use_all_values is 0, keeps only the
// border cells of every source area. Refused at the first step that
// refuses (the notes of the readers before its reason); the grids read so
// far stay in memory.
// Throws std::bad_alloc when a grid cannot be allocated.
outcome load_sources_over_dem(program_state& state, progress_sink& progress);

// The warnings of the result written to path, added to said: source cells
// on the frame that the border left out, the reach on the DEM's frame, no
// reach beyond the sources; the reach as the survey of the result found it,
// or as survey_reach finds it in the result grid.
void add_run_warnings(const program_state& state, outcome& said, const std::string& path,
                      const reach_survey& survey);
void add_run_warnings(const program_state& state, outcome& said, const std::string& path);

// Creates and removes a temporary beside path, as the write would: refused
// as not_written, with the write's message, when the output could not be
// created there.
outcome output_can_be_created(const std::string& path);

// Writes the result grid under its header to path, in the format its ending
// names (.asc ESRI, .grd or any other ending Surfer), values with
// value_decimals decimals. Refused as not_written when the file could not be
// opened or written. The records of how it was made go with it
// (grid_metadata.h). The progress display is not ended.
outcome write_result_grid(const program_state& state, progress_sink& progress,
                          const std::string& path, int value_decimals = 1,
                          const grid_metadata& records = {});

// As write_result_grid, its messages shown: done when written.
command_status write_result(program_state& state, platform& ui, const std::string& path,
                            int value_decimals = 1, const grid_metadata& records = {});

// How the result of command was made from the project's DEM and sources
// with these parameters (provenance.h).
grid_metadata run_records(const program_state& state, const std::string& command,
                          const grid_metadata& parameters);

}  // namespace velmora
