/*
 * Checks the printed page of a project: which lines appear, in what order, and where each key and
 * value stands. The layout takes the page size and a function that measures text, so a fake font
 * with fixed sizes makes every position predictable. The chosen output type and angle option
 * decide which lines are added to the basic nine.
 */
#include "project/print_layout.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Sets the texts and the cone angle and leaves the choices at their defaults, which gives the
// basic list of nine lines.
project_parameters printed_project() {
    project_parameters p;
    p.project_file_name = "/data/cliff.prc";
    p.comment = "north face";
    p.dem_file_name = "/data/dem.grd";
    p.source_file_name = "/data/src.grd";
    p.output_file_name = "/data/out.grd";
    p.cone_angle = 33.333;
    return p;
}

std::vector<std::string> keys_of(const std::vector<printed_line>& lines) {
    std::vector<std::string> keys;
    for (const auto& line : lines) keys.push_back(line.key);
    return keys;
}

// Stands in for the printer's font and records each request. The returned function keeps a pointer
// to this object, so the object must outlive it.
struct measured {
    std::vector<std::pair<std::string, bool>> calls;
    text_measure measure() {
        return [this](const std::string& text, bool bold) {
            calls.emplace_back(text, bold);
            // The two heights differ so that the line step shows which text it came from: 1.1 *
            // 4.0 = 4.4, where 4.5 would give 4.95.
            if (text == "ffhgf") return text_size{9.5, 4.0};
            return text_size{50.0, 4.5};
        };
    }
};

TEST(PrintLayout, PlacesKeysValuesAndStepsFromTheAreaAndTheFont) {
    measured font;
    std::vector<printed_line> lines = print_layout(printed_project(), 210, 297, font.measure());
    // Two measurements serve the whole page, however many lines it has, and neither is in bold.
    EXPECT_EQ(font.calls, (std::vector<std::pair<std::string, bool>>{
                              {"ffhgf", false}, {"123456789101234567891012345", false}}));
    ASSERT_EQ(lines.size(), 9u);
    // The first line stands at 7 % of the height, 20.79 for 297, just as the left edge is 7 % of
    // 210, or 14.7. The ninth line is then at 20.79 + 35.2 = 55.99.
    double top = 0.07 * 297;
    for (const auto& line : lines) {
        EXPECT_DOUBLE_EQ(line.key_left, 14.7);
        EXPECT_DOUBLE_EQ(line.value_left, 60.0);
        EXPECT_DOUBLE_EQ(line.top, top) << line.key;
        top += 1.1 * 4.0;
    }
    EXPECT_DOUBLE_EQ(lines[8].top, 20.79 + 8 * 4.4);
    EXPECT_EQ(lines[0].key, "Project file name:");
    EXPECT_EQ(lines[0].value, "/data/cliff.prc");
    EXPECT_EQ(lines[8].key, "Cone_angle:");
    // 33.333 is printed with two decimals.
    EXPECT_EQ(lines[8].value, "33.33");
}

TEST(PrintLayout, ListsTheLinesOfTheChosenTypeAndOption) {
    measured font;
    project_parameters p = printed_project();
    // An empty comment drops its whole line, leaving eight.
    p.comment.clear();
    EXPECT_EQ(keys_of(print_layout(p, 100, 100, font.measure())),
              (std::vector<std::string>{
                  "Project file name:", "DTM_filename:", "Source_point_file_name:", "Output_file:",
                  "Method:", "Angle_option:", "Use_all_values:", "Cone_angle:"}));

    p = printed_project();
    // Type 2 adds the mass, speed and value lines, and angle option 1 adds the range and the
    // direction: 9 + 5 = 14 lines.
    p.method = 2;
    p.angle_option = 1;
    p.speed_factor = 1.5;
    p.value_method = 1;
    std::vector<printed_line> lines = print_layout(p, 100, 100, font.measure());
    EXPECT_EQ(keys_of(lines),
              (std::vector<std::string>{
                  "Project file name:", "Comment:", "DTM_filename:", "Source_point_file_name:",
                  "Output_file:", "Method:", "Angle_option:", "Use_all_values:", "Cone_angle:",
                  "Range_direction:", "Direction_angle:", "Mean_bloc_mass:", "Speed_factor:",
                  "Value_method:"}));
    EXPECT_EQ(lines[5].value, "2");
    EXPECT_EQ(lines[12].value, "1.5");
    EXPECT_DOUBLE_EQ(lines[13].top - lines[12].top, 4.4);

    // Unlike the comment, an empty project name keeps its line and prints an empty value.
    p.project_file_name.clear();
    EXPECT_EQ(print_layout(p, 100, 100, font.measure())[0].value, "");
}

TEST(PrintLayout, NamesTheDemsCoordinateSystemAfterItsLine) {
    measured font;
    // The optional last argument inserts one line after the DTM file, so all later lines move down
    // by one.
    std::vector<printed_line> lines =
        print_layout(printed_project(), 100, 100, font.measure(), "CH1903+ / LV95 (EPSG:2056)");
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines[2].key, "DTM_filename:");
    EXPECT_EQ(lines[3].key, "Coordinate system:");
    EXPECT_EQ(lines[3].value, "CH1903+ / LV95 (EPSG:2056)");
    EXPECT_EQ(lines[4].key, "Source_point_file_name:");
}

}  // namespace
}  // namespace velmora
