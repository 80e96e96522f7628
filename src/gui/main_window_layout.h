#pragma once
#include <array>
#include <string_view>

#include "twips.h"

namespace velmora {

// Where each control of the main window sits, in twips (left, top, width,
// height); inside a frame relative to the frame. Option buttons of one group
// share a name and differ by index.
struct control_place {
    std::string_view name;
    int index;  // -1 for a control that is not part of a group
    twip_rect place;
};

// The area below the menu bar that holds every control, toolbar and status
// bar included.
inline constexpr twip_rect main_client_area = {0, 0, 9210, 9225};

// Sized by its entries, so that a new control is one more line.
inline constexpr auto main_window_places = std::to_array<control_place>({
    {"tbToolBar", -1, {0, 0, 9210, 420}},
    {"Label1", -1, {120, 480, 3975, 255}},
    // The DEM's coordinate system, right of its caption.
    {"coordinate_system", -1, {4200, 480, 3495, 255}},
    {"name_mnt_file", -1, {120, 720, 7575, 375}},
    {"button_mnt_file", -1, {7800, 720, 1215, 375}},
    {"Label2", -1, {120, 1320, 4575, 255}},
    {"Name_source_file", -1, {120, 1560, 7575, 375}},
    {"button_source_file", -1, {7800, 1560, 1215, 375}},
    {"Label3", -1, {120, 2160, 4935, 255}},
    {"Name_output_file", -1, {120, 2400, 7575, 375}},
    {"Button_output_file", -1, {7800, 2400, 1215, 375}},
    {"Label7", -1, {120, 3000, 4935, 255}},
    {"comment_txt", -1, {120, 3360, 9015, 375}},
    {"fram_angle", -1, {120, 3840, 3975, 3975}},
    {"Label8", -1, {360, 600, 1575, 255}},
    {"Cone_slope", -1, {2280, 480, 1335, 375}},
    {"opt_angle", 0, {360, 960, 1575, 375}},
    {"opt_angle", 1, {360, 1440, 1575, 375}},
    {"Label6", -1, {360, 1920, 1575, 255}},
    {"angle", -1, {2280, 1920, 1335, 375}},
    {"opt_angle", 2, {360, 2640, 2655, 375}},
    {"Label5", -1, {360, 3360, 975, 375}},
    {"Tolerance", -1, {2280, 3360, 1335, 375}},
    {"line_of_sight", -1, {2280, 960, 1575, 375}},
    {"Frame1", -1, {4440, 3825, 4695, 3975}},
    {"all_value", -1, {1575, 255, 2790, 390}},
    {"option_results", 0, {240, 360, 1815, 255}},
    {"option_results", 1, {240, 720, 3855, 255}},
    {"option_results", 3, {240, 1140, 1455, 255}},
    {"option_results", 2, {240, 1530, 1815, 255}},
    {"Label4", -1, {240, 1845, 2070, 255}},
    {"speed_factor", -1, {2790, 1755, 1335, 375}},
    {"labeL_fact", -1, {240, 2205, 2175, 375}},
    {"Factor_ernergies", -1, {2115, 2190, 2025, 375}},
    {"min_max", -1, {240, 2625, 4095, 1110}},
    {"mean_max", 0, {240, 360, 1215, 255}},
    {"mean_max", 1, {240, 720, 1215, 255}},
    {"gauge1", -1, {240, 8040, 5745, 330}},
    {"stop_run", -1, {6060, 8040, 735, 375}},
    {"run_cone", -1, {6840, 8040, 1455, 375}},
    {"sbStatusBar", -1, {0, 8775, 9210, 450}},
    {"dlgCommonDialog", -1, {0, 0, 0, 0}},
    {"imprimantes", -1, {0, 0, 0, 0}},
});

// The place of a control; a zero rectangle for a name not in the table.
constexpr twip_rect place_of(std::string_view name, int index = -1) {
    for (const auto& p : main_window_places)
        if (p.name == name && p.index == index) return p.place;
    return {0, 0, 0, 0};
}

}  // namespace velmora
