/*
 * Checks what a click on an option button does to the window: which fields become enabled or
 * disabled, and which parameter takes the button's index. The click functions run directly on a
 * plain window_fields and project_parameters pair, so no real window is needed. Each click writes
 * the index to both structures and changes only the enabled flags of its own group.
 */
#include "project/field_reactions.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FieldReactions, AngleOptionEnablesItsBoxes) {
    struct row {
        int index;
        bool angle, tolerance, label6, label5;
    };
    // Option 2 is the uneven row: the tolerance and both labels are enabled while the angle box
    // stays disabled.
    for (auto r : {row{0, false, false, false, false}, row{1, true, true, true, true},
                   row{2, false, true, true, true}}) {
        window_fields fields;
        // For option 2 both flags start true, so the angle must be cleared while the tolerance
        // must stay on.
        fields.enabled.angle = fields.enabled.Tolerance = !r.angle;  // prove they are set
        project_parameters parameters;
        opt_angle_clicked(fields, parameters, r.index);
        EXPECT_EQ(fields.opt_angle, r.index);
        EXPECT_EQ(parameters.angle_option, r.index);
        EXPECT_EQ(fields.enabled.angle, r.angle) << r.index;
        EXPECT_EQ(fields.enabled.Tolerance, r.tolerance) << r.index;
        EXPECT_EQ(fields.enabled.Label6, r.label6) << r.index;
        EXPECT_EQ(fields.enabled.Label5, r.label5) << r.index;
        // The output type's fields are not touched.
        EXPECT_FALSE(fields.enabled.speed_factor);
    }
}

TEST(FieldReactions, OutputTypeEnablesItsFactorsAndValueChoice) {
    struct row {
        int index;
        bool mass, speed, value;
    };
    // The mass factor belongs to type 2 alone, the speed factor and the value choice to types 2
    // and 3.
    for (auto r : {row{0, false, false, false}, row{1, false, false, false},
                   row{2, true, true, true}, row{3, false, true, true}}) {
        window_fields fields;
        fields.enabled.Factor_ernergies = !r.mass;
        // One flag for each of the two value buttons, both started at the opposite of what the row
        // expects.
        fields.enabled.mean_max = {!r.value, !r.value};
        project_parameters parameters;
        option_results_clicked(fields, parameters, r.index);
        EXPECT_EQ(fields.option_results, r.index);
        EXPECT_EQ(parameters.method, r.index);
        EXPECT_EQ(fields.enabled.Factor_ernergies, r.mass) << r.index;
        EXPECT_EQ(fields.enabled.labeL_fact, r.mass) << r.index;
        EXPECT_EQ(fields.enabled.speed_factor, r.speed) << r.index;
        EXPECT_EQ(fields.enabled.Label4, r.speed) << r.index;
        EXPECT_EQ(fields.enabled.mean_max[0], r.value) << r.index;
        EXPECT_EQ(fields.enabled.mean_max[1], r.value) << r.index;
        EXPECT_FALSE(fields.enabled.angle);
    }
}

TEST(FieldReactions, ValueChoiceAndCheckBoxSetTheirParameters) {
    window_fields fields;
    project_parameters parameters;
    option_results_clicked(fields, parameters, 3);
    // Taken after type 3 has enabled the value choice, so a later click that altered any flag
    // would show.
    field_enabled before = fields.enabled;
    mean_max_clicked(fields, parameters, 1);
    all_value_clicked(fields, parameters, 1);
    EXPECT_EQ(fields.mean_max, 1);
    EXPECT_EQ(parameters.value_method, 1);
    EXPECT_EQ(fields.all_value, 1);
    EXPECT_EQ(parameters.use_all_values, 1);
    EXPECT_EQ(fields.enabled, before);
    // A second click with 0 proves that the index is stored, not just switched on once.
    all_value_clicked(fields, parameters, 0);
    EXPECT_EQ(parameters.use_all_values, 0);
}

TEST(FieldReactions, StartUpStateHasTheChoiceFieldsDisabled) {
    window_fields fields;
    project_parameters parameters;
    // Index 0 in all three groups must give exactly the default-constructed fields.
    option_results_clicked(fields, parameters, 0);
    opt_angle_clicked(fields, parameters, 0);
    mean_max_clicked(fields, parameters, 0);
    EXPECT_EQ(fields, window_fields{});
}

}  // namespace
}  // namespace velmora
