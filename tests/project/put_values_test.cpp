/*
 * Checks how project parameters are shown in the window's fields and how closing a project empties
 * them again. put_values fills the text boxes, selects the choices and sets which boxes are
 * enabled; close_project takes the same fields and parameters back to an unset state. Fields are
 * filled with marker text beforehand where a test has to tell a box left alone from one that was
 * written.
 */
#include "project/put_values.h"

#include <gtest/gtest.h>

#include "project/close_project.h"

namespace velmora {
namespace {

// Method 2 with angle option 1 puts each factor and angle box in use. Several values have more
// decimals than their box shows, so the rounding can be seen.
project_parameters energies_with_unique_angle() {
    project_parameters p;
    p.comment = "cliff north";
    p.dem_file_name = "/data/dem.grd";
    p.source_file_name = "/data/src.grd";
    p.output_file_name = "/data/out.asc";
    p.method = 2;
    p.mean_block_mass = 45.256;
    p.speed_factor = 1;
    p.angle_option = 1;
    p.direction_angle = 180;
    p.range_direction = 22.25;
    p.value_method = 1;
    p.use_all_values = 1;
    p.cone_angle = 33.333;
    return p;
}

TEST(PutValues, ShowsEveryParameterInItsPattern) {
    window_fields fields;
    project_parameters p = energies_with_unique_angle();
    put_values(fields, p);
    EXPECT_EQ(fields.comment_txt, "cliff north");
    EXPECT_EQ(fields.name_mnt_file, "/data/dem.grd");
    EXPECT_EQ(fields.Name_source_file, "/data/src.grd");
    EXPECT_EQ(fields.Name_output_file, "/data/out.asc");
    EXPECT_EQ(fields.Cone_slope, "33.3");
    EXPECT_EQ(fields.Factor_ernergies, "45.26");
    EXPECT_EQ(fields.speed_factor, "1.0");
    EXPECT_EQ(fields.angle, "180.0");
    // The box shows one decimal, and 22.25 lies exactly halfway: it goes up to 22.3, not to the
    // even 22.2.
    EXPECT_EQ(fields.Tolerance, "22.3");
    EXPECT_EQ(fields.option_results, 2);
    EXPECT_EQ(fields.opt_angle, 1);
    EXPECT_EQ(fields.mean_max, 1);
    EXPECT_EQ(fields.all_value, 1);
    EXPECT_TRUE(fields.enabled.Factor_ernergies);
    EXPECT_TRUE(fields.enabled.angle);
    EXPECT_EQ(fields.enabled.mean_max, (std::array<bool, 2>{true, true}));
    // Rounding for display must not reach the parameters: the slope box says 33.3, but p still
    // holds 33.333.
    EXPECT_EQ(p, energies_with_unique_angle());  // the reactions store what is shown
}

TEST(PutValues, BoxesOfOtherChoicesKeepTheirText) {
    window_fields fields;
    fields.Factor_ernergies = "typed mass";
    fields.angle = "typed angle";
    fields.mean_max = 0;
    project_parameters p = energies_with_unique_angle();
    // Method 3 uses the speed factor but not the mass, so the marker in the mass box must survive.
    p.method = 3;
    p.speed_factor = 1.255;
    p.angle_option = 2;
    p.range_direction = 15;
    put_values(fields, p);
    EXPECT_EQ(fields.Factor_ernergies, "typed mass");
    EXPECT_EQ(fields.speed_factor, "1.26");
    EXPECT_EQ(fields.angle, "180.0");  // both angle boxes are filled for option 2
    EXPECT_EQ(fields.Tolerance, "15.0");
    EXPECT_FALSE(fields.enabled.angle);
    EXPECT_TRUE(fields.enabled.Tolerance);
    EXPECT_FALSE(fields.enabled.Factor_ernergies);
    EXPECT_EQ(fields.mean_max, 1);

    window_fields reach;
    reach.speed_factor = "typed";
    reach.Tolerance = "typed";
    reach.mean_max = 1;
    // Method 0 with angle option 0 uses neither factors nor angles, so the markers stay and those
    // boxes are disabled.
    p.method = 0;
    p.angle_option = 0;
    p.value_method = 0;
    put_values(reach, p);
    EXPECT_EQ(reach.speed_factor, "typed");
    EXPECT_EQ(reach.Tolerance, "typed");
    EXPECT_EQ(reach.mean_max, 1);  // the value choice is not selected for "-1/1"
    EXPECT_FALSE(reach.enabled.Tolerance);
    EXPECT_FALSE(reach.enabled.mean_max[0]);
}

TEST(CloseProject, EmptiesTheFieldsAndResetsTheChoices) {
    window_fields fields;
    project_parameters p = energies_with_unique_angle();
    p.project_file_name = "/data/cliff.prc";
    // Filling the window first ensures that close_project has something to clear.
    put_values(fields, p);
    close_project(fields, p);

    window_fields closed;  // start-up state: first buttons, choice fields disabled
    EXPECT_EQ(fields, closed);

    project_parameters expected;
    // The project's file name survives closing. The three choices and three angles become -1,
    // which differs from 0, a valid choice; the rest return to their defaults.
    expected.project_file_name = "/data/cliff.prc";
    expected.method = expected.angle_option = expected.value_method = -1;
    expected.direction_angle = expected.range_direction = expected.cone_angle = -1;
    EXPECT_EQ(p, expected);
}

}  // namespace
}  // namespace velmora
