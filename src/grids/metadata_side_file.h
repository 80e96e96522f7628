#pragma once
#include <cstdint>
#include <string>

#include "grids/grid_metadata.h"
#include "platform/file_group_replacement.h"

namespace velmora {

// A side file larger than this holds no records of ours; it is not read.
inline constexpr std::uintmax_t largest_metadata_side_file = std::uintmax_t{16} << 20;

// GDAL's side-file format (a PAMDataset XML document) holding the records
// in the program's metadata domain. The values' control characters other
// than tab and line end, which XML cannot hold, become '?'.
std::string metadata_side_file_text(const grid_metadata& metadata);

// The records of the program's domain in a side file's text; false with
// GDAL's description in error when the text is no PAMDataset document.
[[nodiscard]] bool parse_metadata_side_file(const std::string& text, grid_metadata& metadata,
                                            std::string& error);

// True when the side file at path holds records of the program's domain
// (then a grid written without records makes it stale).
[[nodiscard]] bool side_file_holds_our_metadata(const std::string& path);

// Joins the side file of the grid being written to target to its group:
// the records, when there are some that the grid does not hold inside;
// otherwise,
// when the side file there holds records of ours, which describe the grid
// being replaced, its removal. False with the system's description in error
// (the group's failed_path() names the side file) when it cannot be written. The keys are the
// caller's to check (metadata_key_problem).
[[nodiscard]] bool prepare_metadata_side_file(const grid_metadata& metadata,
                                              const std::string& target, bool held_inside,
                                              file_group_replacement& group, std::string& error);

// A message naming the first key that is no metadata key; empty when all are.
std::string metadata_key_problem(const grid_metadata& metadata);

// The values as GDAL's metadata list takes them ("KEY=VALUE"), cleaned as
// for the side file; freed with CSLDestroy.
char** metadata_list_of(const grid_metadata& metadata);

}  // namespace velmora
