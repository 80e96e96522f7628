#pragma once
#include <string>
#include <vector>

#include "grids/grid_metadata.h"
#include "project/project_parameters.h"

namespace velmora {

// How a result was made, as the records written with it in GDAL's
// metadata (grid_metadata.h): VERSION, MADE_UTC (ISO 8601), COMMAND, every
// parameter that shaped it, then for each input INPUT.<ROLE>.NAME (the file
// name), .BYTES and .SHA256. Roles: DEM, SOURCES, ANGLE_MAP, GRID.

struct provenance_input {
    std::string role;
    std::string path;
    // The content's SHA-256 when the caller has it already (it read the
    // file whole for its own purpose): the file is not read again.
    std::string sha256 = {};
};

// The records of a result made now by command from the parameters and the
// inputs. An input that cannot be read records "unreadable" as its SHA-256.
grid_metadata provenance_records(const std::string& command, const grid_metadata& parameters,
                                 const std::vector<provenance_input>& inputs);

// The parameters of a cone run that shape its result (run, envelope,
// angles): the cone slope, output type, direction limit, source cells and
// line of sight always; the others where the output type or the limit
// uses them.
grid_metadata run_parameter_records(const project_parameters& p);

// The parameters of run_parameter_records that say where a cone goes: the
// source cells, the direction limit and the line of sight (what a command
// that draws its own slopes keeps of a run's).
grid_metadata cone_path_parameter_records(const project_parameters& p);

// The parameters of a reach-angle map: its floor (ANGLE_FLOOR, the lowest
// cone slope it looks at) and those of cone_path_parameter_records.
grid_metadata angle_map_parameter_records(const project_parameters& p, double floor);

// A key that provenance_records itself writes (VERSION, MADE_UTC, COMMAND,
// INPUT.*): a result made from another one's records keeps its own of these.
[[nodiscard]] bool is_provenance_key(const std::string& key);

// The value recorded under key; nullptr when there is none.
const std::string* record_value(const grid_metadata& records, const std::string& key);

// A recorded number: the whole text read as a decimal; false otherwise.
[[nodiscard]] bool read_record_number(const std::string& text, double& value);

// base with every run parameter the records hold put in its place, and the
// DEM and source names the records give where base names none.
project_parameters parameters_from_records(const grid_metadata& records, project_parameters base);

// Plain sentences where the project no longer matches the records of its
// result, each led by result_name: a run parameter that differs ("this
// result was made with a cone slope of 32°; the project now says 40°"), an
// input named otherwise, an input whose SHA-256 is no longer the one
// recorded. Nothing when the records are not those of a run.
std::vector<std::string> stale_record_warnings(const grid_metadata& records,
                                               const project_parameters& now,
                                               const std::string& result_name);

}  // namespace velmora
