#pragma once
#include <array>
#include <string>

namespace velmora {

// Which of the main window's fields can be edited. The option reactions switch
// these; the frames, Label8, Cone_slope and all_value are never disabled and
// are not listed. The defaults are the window's state after start-up, when
// output type "-1/1" and "No limit angle" are selected.
struct field_enabled {
    bool angle = false;                             // direction text box
    bool Label6 = false;                            // "Direction 0-360°"
    bool Tolerance = false;                         // range text box
    bool Label5 = false;                            // "Range +/-"
    bool Factor_ernergies = false;                  // mean block mass text box
    bool labeL_fact = false;                        // "Mean block mass [kg]"
    bool speed_factor = false;                      // velocity factor text box
    bool Label4 = false;                            // "Velocity multiplication factor"
    std::array<bool, 2> mean_max = {false, false};  // "Maximum", "Mean value"

    bool operator==(const field_enabled&) const = default;
};

// The main window's project fields as plain values, named after its controls.
// The window copies its widgets to and from this record; the project commands
// work on it alone.
struct window_fields {
    // Text boxes, as typed.
    std::string comment_txt;       // the project's comment
    std::string Cone_slope;        // cone slope [degrees]
    std::string angle;             // direction of the one allowed sector [degrees azimuth]
    std::string Tolerance;         // half-width of the allowed sector [degrees]
    std::string speed_factor;      // velocity multiplication factor
    std::string Factor_ernergies;  // mean block mass [kg] for the energies

    // Labels showing a path.
    std::string name_mnt_file;     // the DEM (a digital terrain model, "MNT")
    std::string Name_source_file;  // the source point grid
    std::string Name_output_file;  // the result grid

    // Selected button of each option group; -1 when none is selected.
    int option_results = 0;  // 0 "-1/1", 1 count, 2 energies, 3 velocity
    int opt_angle = 0;       // 0 no limit, 1 unique angle, 2 angle from the source grid
    int mean_max = 0;        // 0 maximum, 1 mean value

    int all_value = 0;      // check box "all values": 1 every cell of a source area, 0 its border
    int line_of_sight = 0;  // check box "Line of sight": 1 checked, 0 cleared

    field_enabled enabled;

    bool operator==(const window_fields&) const = default;
};

}  // namespace velmora
