/*
 * Checks the text a project is saved as and the way its paths are spelled. The cases mostly start
 * from one base set of parameters, change a few fields, and compare either the bytes from
 * project_file_text or the key and value pairs from project_entries. The two differ on paths: the
 * text may use the spelling kept in paths_as_read, while the entries show the full path. The last
 * case joins the halves, storing the result of path_inside_project_folder as the read spelling and
 * looking for it in the saved text.
 */
#include "project/project_file_writer.h"

#include <gtest/gtest.h>

#include "project/project_paths.h"

namespace velmora {
namespace {

// Method 0 with angle option 0 gives the shortest project: eight lines, comment included. Tests
// add lines by raising either choice. No read spellings are set, so the full paths are written.
project_parameters reach_project() {
    project_parameters p;
    p.comment = "Test";
    p.dem_file_name = "C:\\data\\dem.grd";
    p.source_file_name = "C:\\data\\src.asc";
    p.output_file_name = "C:\\data\\out.grd";
    p.method = 0;
    p.angle_option = 0;
    p.use_all_values = 1;
    p.cone_angle = 45;
    return p;
}

// Keeps the order of the entries but drops the values, so checks of which lines appear don't
// depend on number formatting.
std::vector<std::string> keys_of(const project_parameters& p) {
    std::vector<std::string> keys;
    for (auto& [key, value] : project_entries(p)) keys.push_back(key);
    return keys;
}

TEST(ProjectFileWriter, WritesVelocityWithUniqueDirectionByteForByte) {
    project_parameters p = reach_project();
    // The non-ASCII letter has to come through with its bytes unchanged.
    p.comment = "Gorge ö";
    p.method = 3;
    p.angle_option = 1;
    p.use_all_values = 0;
    p.cone_angle = 33;
    p.range_direction = 22.5;
    p.direction_angle = 180;
    p.mean_block_mass = 0;
    p.speed_factor = 1.25;
    p.value_method = 1;
    // Every line, the last included, is key, tab, value and CRLF. Choices print as plain integers,
    // but measured values keep a decimal, so 33 becomes 33.0. The expected key is Mean_bloc_mass,
    // spelled differently from the field, and the line is written for method 3 even at zero.
    EXPECT_EQ(project_file_text(p),
              "Comment:\tGorge ö\r\n"
              "DTM_filename:\tC:\\data\\dem.grd\r\n"
              "Source_point_file_name:\tC:\\data\\src.asc\r\n"
              "Output_file:\tC:\\data\\out.grd\r\n"
              "Method:\t3\r\n"
              "Angle_option:\t1\r\n"
              "Use_all_values:\t0\r\n"
              "Cone_angle:\t33.0\r\n"
              "Range_direction:\t22.5\r\n"
              "Direction_angle:\t180.0\r\n"
              "Mean_bloc_mass:\t0.0\r\n"
              "Speed_factor:\t1.25\r\n"
              "Value_method:\t1\r\n");
}

TEST(ProjectFileWriter, ReachWithoutAngleLimitWritesEightLinesOrSevenWithoutComment) {
    project_parameters p = reach_project();
    EXPECT_EQ(project_file_text(p),
              "Comment:\tTest\r\n"
              "DTM_filename:\tC:\\data\\dem.grd\r\n"
              "Source_point_file_name:\tC:\\data\\src.asc\r\n"
              "Output_file:\tC:\\data\\out.grd\r\n"
              "Method:\t0\r\n"
              "Angle_option:\t0\r\n"
              "Use_all_values:\t1\r\n"
              "Cone_angle:\t45.0\r\n");
    // An empty comment drops its line instead of writing an empty value. Later entries then move
    // up by one, so tests that index entries need the base comment in place.
    p.comment.clear();
    EXPECT_EQ(keys_of(p), (std::vector<std::string>{
                              "DTM_filename:", "Source_point_file_name:", "Output_file:", "Method:",
                              "Angle_option:", "Use_all_values:", "Cone_angle:"}));
}

TEST(ProjectFileWriter, ConditionalLinesFollowTheOutputTypeAndAngleOption) {
    struct row {
        int method, angle_option;
        std::vector<std::string> after_cone;
    };
    // Range_direction appears for angle options 1 and 2, Direction_angle for 1 alone, and the
    // mass, speed and value lines for methods 2 and 3. Row {2, 2} therefore expects the range
    // followed by those three, with no direction.
    for (const auto& r :
         {row{1, 0, {}}, row{1, 2, {"Range_direction:"}},
          row{0, 1, {"Range_direction:", "Direction_angle:"}},
          row{2, 2, {"Range_direction:", "Mean_bloc_mass:", "Speed_factor:", "Value_method:"}},
          row{3, 0, {"Mean_bloc_mass:", "Speed_factor:", "Value_method:"}}}) {
        project_parameters p = reach_project();
        p.method = r.method;
        p.angle_option = r.angle_option;
        std::vector<std::string> keys = keys_of(p);
        // The first eight keys are the same in each row, so only what follows Cone_angle is
        // compared. The iterator needs at least eight keys, which the base comment helps to
        // supply.
        std::vector<std::string> tail(keys.begin() + 8, keys.end());
        EXPECT_EQ(keys[7], "Cone_angle:");
        EXPECT_EQ(tail, r.after_cone) << r.method << " " << r.angle_option;
    }
}

TEST(ProjectFileWriter, DecimalsAreRoundedToTwoAndKeepOne) {
    project_parameters p = reach_project();
    // Method 2 with angle option 1 writes thirteen entries, which fixes the indices below: 7 is
    // the cone angle, 8 the range, 9 the direction, 10 the mass and 11 the speed factor.
    p.method = 2;
    p.angle_option = 1;
    p.cone_angle = 45.256;
    p.range_direction = 0.5;
    // Rounds to 360.00 at two decimals; the last zero is then dropped, but one decimal stays,
    // giving 360.0.
    p.direction_angle = 359.995;
    p.mean_block_mass = 2500;
    // The double nearest 1.005 lies slightly below it, so plain two-decimal printing would give
    // 1.00. The expected 1.01 requires rounding by the decimal value as typed.
    p.speed_factor = 1.005;
    auto entries = project_entries(p);
    EXPECT_EQ(entries[7].second, "45.26");
    EXPECT_EQ(entries[8].second, "0.5");
    EXPECT_EQ(entries[9].second, "360.0");
    EXPECT_EQ(entries[10].second, "2500.0");
    EXPECT_EQ(entries[11].second, "1.01");
}

// The line-of-sight keys come last and only with the option on; a project
// without the option is written as it always was.
TEST(ProjectFileWriter, LineOfSightKeysOnlyWhenTheOptionIsOn) {
    project_parameters p = reach_project();
    const std::string plain = project_file_text(p);
    p.line_of_sight_tolerance = 2.5;  // kept but not written while the option is off
    EXPECT_EQ(project_file_text(p), plain);
    p.line_of_sight = 1;
    EXPECT_EQ(project_file_text(p),
              plain + "Line_of_sight:\t1\r\nLine_of_sight_tolerance:\t2.5\r\n");
    // The option alone decides whether the tolerance is written: a zero still gets its line.
    p.line_of_sight_tolerance = 0;
    EXPECT_EQ(project_file_text(p),
              plain + "Line_of_sight:\t1\r\nLine_of_sight_tolerance:\t0.0\r\n");
}

// A path keeps the spelling it was read with only while that spelling, taken
// from the project file's folder, still names the path.
TEST(ProjectFileWriter, PathsKeepTheirReadSpellingWhileItNamesTheSameFile) {
    struct case_ {
        const char* project;
        const char* path;
        const char* spelling;
        const char* written;
    };
    // In the second row ../dem.asc taken from /p/sub leads to /p/dem.asc, the path itself, so the
    // spelling stays. In the third, dem.asc taken from /q would be /q/dem.asc, so the full path is
    // written. The test creates none of these files; names alone decide.
    const case_ cases[] = {
        {"/p/a.prc", "/p/dem.asc", "dem.asc", "dem.asc"},
        {"/p/sub/a.prc", "/p/dem.asc", "../dem.asc", "../dem.asc"},
        {"/q/a.prc", "/p/dem.asc", "dem.asc", "/p/dem.asc"},      // saved elsewhere
        {"/p/a.prc", "/p/other.asc", "dem.asc", "/p/other.asc"},  // another file chosen
        {"/p/a.prc", "/p/dem.asc", "", "/p/dem.asc"},             // not read from a file
        {"/p/a.prc", "/p/dem.asc", "/p/dem.asc", "/p/dem.asc"},   // read as absolute
    };
    for (const case_& c : cases) {
        project_parameters p = reach_project();
        // Without a comment the DTM line comes first, so the text up to the first CRLF is the line
        // to check.
        p.comment.clear();
        p.project_file_name = c.project;
        p.dem_file_name = c.path;
        p.paths_as_read.dem = c.spelling;
        const std::string text = project_file_text(p);
        EXPECT_EQ(text.substr(0, text.find("\r\n")), std::string("DTM_filename:\t") + c.written)
            << c.project << " " << c.path << " " << c.spelling;
    }
    // The printed project shows the full paths.
    project_parameters p = reach_project();
    p.project_file_name = "C:\\data\\a.prc";
    p.paths_as_read.dem = "dem.grd";
    // Index 1 is the DTM entry because the base comment takes index 0.
    EXPECT_EQ(project_entries(p)[1].second, "C:\\data\\dem.grd");
}

// A file picked in the window is spelled relative to the project's folder
// when it lies inside it, so that a copied folder writes into itself.
TEST(ProjectPaths, PickedPathInsideTheProjectFolderIsRelative) {
    struct case_ {
        const char* project;
        const char* path;
        const char* spelled;
    };
    // Dots are resolved before comparing, so /p/./grids/../dem.asc becomes /p/dem.asc and then
    // dem.asc. The folder must match as a whole path part: /p2 begins with the same letters as /p
    // but is outside it. Paths not inside come back unchanged.
    const case_ cases[] = {
        {"/p/a.prc", "/p/dem.asc", "dem.asc"},
        {"/p/a.prc", "/p/output/velocity34.asc", "output/velocity34.asc"},
        {"/p/a.prc", "/p/./grids/../dem.asc", "dem.asc"},
        {"/p/sub/a.prc", "/p/dem.asc", "/p/dem.asc"},  // above the folder
        {"/p/a.prc", "/p2/dem.asc", "/p2/dem.asc"},    // a folder spelled alike
        {"/p/a.prc", "/q/dem.asc", "/q/dem.asc"},
        {"/p/a.prc", "/p", "/p"},               // the folder itself
        {"a.prc", "/p/dem.asc", "/p/dem.asc"},  // a project without folder
        {"", "/p/dem.asc", "/p/dem.asc"},       // not saved yet
        {"/p/a.prc", "dem.asc", "dem.asc"},     // already relative
    };
    for (const case_& c : cases)
        EXPECT_EQ(path_inside_project_folder(c.project, c.path), c.spelled)
            << c.project << " " << c.path;
    // The spelling is what a saved project reads back as the same file.
    project_parameters p = reach_project();
    p.project_file_name = "/p/a.prc";
    p.output_file_name = "/p/output/velocity34.asc";
    // Needs both names set first. The writer then checks the spelling again: output/velocity34.asc
    // taken from /p is the output path, so it is written as it stands.
    p.paths_as_read.output = path_inside_project_folder(p.project_file_name, p.output_file_name);
    const std::string text = project_file_text(p);
    EXPECT_NE(text.find("Output_file:\toutput/velocity34.asc\r\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace velmora
