/*
 * Checks the two text ends of a validation run: reading an A:B:STEP slope list and writing the
 * summary as CSV. The parser returns a bool and reports through a slope vector and an error
 * string, while the CSV cases use a summary filled in by hand, so no grid has to be validated
 * first.
 */
#include "tools/validation_text.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// B is a limit, not a promised last slope: 20:21:0.3 ends at 20.9 because the next step, 21.2,
// would pass 21.
TEST(SlopeList, StepsFromTheFirstToTheLastSlope) {
    const struct {
        const char* text;
        std::vector<double> slopes;
    } cases[] = {{"20:22:0.5", {20, 20.5, 21, 21.5, 22}},
                 {"30:30:1", {30}},
                 {"20:21.2:0.4", {20, 20.4, 20.8, 21.2}},  // lands on B despite rounding
                 {"20:21:0.3", {20, 20.3, 20.6, 20.9}}};
    for (const auto& c : cases) {
        std::vector<double> slopes;
        std::string error;
        ASSERT_TRUE(parse_slope_list(c.text, slopes, error)) << c.text << ": " << error;
        // Must stop the test on a mismatch, since the loop below indexes both vectors by the
        // parsed size.
        ASSERT_EQ(slopes.size(), c.slopes.size()) << c.text;
        for (std::size_t i = 0; i < slopes.size(); ++i)
            EXPECT_NEAR(slopes[i], c.slopes[i], 1e-12) << c.text;
    }
}

// Zero is refused as a slope just as -5 and 95 are, so the lower bound is exclusive.
TEST(SlopeList, RefusesWhatIsNoListOfSlopes) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {{"20:45", "A:B:STEP"},           {"20:45:0.5:1", "A:B:STEP"},
                 {"a:45:1", "A:B:STEP"},          {"45:20:0.5", "upside down"},
                 {"20:95:1", "up to 90"},         {"-5:20:1", "up to 90"},
                 {"0:20:1", "up to 90"},          {"20:45:0", "must be positive"},
                 {"20:45:-1", "must be positive"}};
    for (const auto& c : cases) {
        std::vector<double> slopes;
        std::string error;
        EXPECT_FALSE(parse_slope_list(c.text, slopes, error)) << c.text;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
    }
}

TEST(ValidationText, TheTableHasOneRowPerSlopeAndBlocksOnlyForPoints) {
    validation_summary s;
    // The rates agree with the counts: 3 / (3 + 0) hits less 1 / (1 + 2) false alarms gives the
    // 2/3 of the first row.
    s.rows = {{30, 3, 1, 0, 2, 1.0, 1.0 / 3, 2.0 / 3, 0.5},
              {34.5, 2, 0, 1, 3, 2.0 / 3, 0, 2.0 / 3, 0.25}};
    // Without points the last field is empty but its comma stays, so each row keeps the header's
    // nine columns.
    EXPECT_EQ(validation_csv(s, false),
              "slope,tp,fp,fn,tn,hit_rate,false_alarm_rate,tss,blocks_reached\n"
              "30,3,1,0,2,1.000000,0.333333,0.666667,\n"
              "34.5,2,0,1,3,0.666667,0.000000,0.666667,\n");
    EXPECT_NE(validation_csv(s, true).find("0.666667,0.250000\n"), std::string::npos);
}

}  // namespace
}  // namespace velmora
