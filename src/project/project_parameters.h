#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace velmora {

// The values one run of the cone computation needs, as validated from the
// main window's fields or read from a project file.
struct project_parameters {
    std::string project_file_name;  // empty until saved or opened
    std::string comment;
    std::string dem_file_name;
    std::string source_file_name;
    std::string output_file_name;
    std::int32_t method =
        0;  // 0 reach (-1/1), 1 count, 2 energies [kJ], 3 velocity [m/s]; -1 after Close
    double mean_block_mass = 0;       // [kg]
    double speed_factor = 0;          // velocity multiplication factor
    std::int32_t angle_option = 0;    // 0 no limit, 1 one direction, 2 direction per source cell
    double range_direction = 0;       // half-width of the allowed sector [degrees]
    double direction_angle = 0;       // azimuth for angle option 1 [degrees]
    std::int32_t value_method = 0;    // 0 maximum, 1 mean
    std::int32_t use_all_values = 0;  // 1 all cells of a source area, 0 its border cells
    double cone_angle = 0;            // slope of the cone [degrees]
    // 1: a target counts for a source only when the ground between them
    // stays below their sight line plus line_of_sight_tolerance [m]; 0 off.
    std::int32_t line_of_sight = 0;
    double line_of_sight_tolerance = 0;

    // The three paths as the project file that was read spelled them (a
    // relative one is resolved above). Save writes a path in this spelling
    // while it still names the same file from the project file's folder.
    struct spellings {
        std::string dem, source, output;
        bool operator==(const spellings&) const = default;
    };
    spellings paths_as_read;

    bool operator==(const project_parameters&) const = default;
};

// Line_of_sight: (1) and Line_of_sight_tolerance: (metres) are written only
// when the option is on, so that a project without it reads and writes as
// before; a reader that does not know them skips them.
inline constexpr std::array<const char*, 15> project_keys = {
    "Comment:",         "DTM_filename:",  "Source_point_file_name:", "Output_file:",
    "Mean_bloc_mass:",  "Method:",        "Angle_option:",           "Range_direction:",
    "Direction_angle:", "Speed_factor:",  "Value_method:",           "Use_all_values:",
    "Cone_angle:",      "Line_of_sight:", "Line_of_sight_tolerance:"};

// Positions of the keys in project_keys.
namespace project_key {
inline constexpr std::size_t comment = 0;
inline constexpr std::size_t dtm_filename = 1;
inline constexpr std::size_t source_point_file_name = 2;
inline constexpr std::size_t output_file = 3;
inline constexpr std::size_t mean_bloc_mass = 4;
inline constexpr std::size_t method = 5;
inline constexpr std::size_t angle_option = 6;
inline constexpr std::size_t range_direction = 7;
inline constexpr std::size_t direction_angle = 8;
inline constexpr std::size_t speed_factor = 9;
inline constexpr std::size_t value_method = 10;
inline constexpr std::size_t use_all_values = 11;
inline constexpr std::size_t cone_angle = 12;
inline constexpr std::size_t line_of_sight = 13;
inline constexpr std::size_t line_of_sight_tolerance = 14;
}  // namespace project_key

}  // namespace velmora
