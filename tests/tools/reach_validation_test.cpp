#include "tools/reach_validation.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmora {
namespace {

// One row of cells: reach angles [degrees] (-1 unreached), blocks mapped in them.
struct row_fixture {
    value_grid angles;
    code_grid observed;
    code_grid study;
    row_fixture(const std::vector<float>& a, const std::vector<int>& o) {
        const int n = static_cast<int>(a.size());
        angles.resize(1, n);
        observed.resize(1, n);
        study.resize(1, n, 1);
        for (int c = 0; c < n; ++c) {
            angles(0, c) = a[c];
            observed(0, c) = o[c];
        }
    }
};

TEST(ReachValidation, CountsEachSlopeOverTheStudyArea) {
    row_fixture f({30, 35, 40, -1, 25, 36, 50}, {0, 1, 1, 0, 0, 20, 3});
    f.study(0, 6) = 0;  // outside: neither counted nor its blocks
    const validation_summary s = validate_reach(f.angles, f.observed, f.study, {30, 34, 36.5});
    ASSERT_EQ(s.rows.size(), 3u);
    const struct {
        std::int64_t tp, fp, fn, tn;
        double hit, false_alarm, blocks;
    } expected[] = {{3, 1, 0, 2, 1.0, 1.0 / 3, 1.0},
                    {3, 0, 0, 3, 1.0, 0.0, 1.0},
                    {1, 0, 2, 3, 1.0 / 3, 0.0, 1.0 / 22}};
    for (std::size_t i = 0; i < 3; ++i) {
        const validation_row& r = s.rows[i];
        EXPECT_EQ(r.tp, expected[i].tp) << i;
        EXPECT_EQ(r.fp, expected[i].fp) << i;
        EXPECT_EQ(r.fn, expected[i].fn) << i;
        EXPECT_EQ(r.tn, expected[i].tn) << i;
        EXPECT_DOUBLE_EQ(r.hit_rate, expected[i].hit) << i;
        EXPECT_DOUBLE_EQ(r.false_alarm_rate, expected[i].false_alarm) << i;
        EXPECT_DOUBLE_EQ(r.tss, expected[i].hit - expected[i].false_alarm) << i;
        EXPECT_DOUBLE_EQ(r.blocks_reached, expected[i].blocks) << i;
    }
    EXPECT_EQ(s.best, 1u);
    EXPECT_EQ(s.study_cells, 6);
    EXPECT_EQ(s.observed_cells, 3);
    EXPECT_EQ(s.blocks, 22);
    EXPECT_DOUBLE_EQ(s.auc, 1.0);
    // Every block is reached up to 35°; 95% of the 22 needs the 20 at 36°.
    EXPECT_EQ(s.steepest_all, 35.0);
    EXPECT_EQ(s.steepest_95, 36.0);
}

TEST(ReachValidation, AreaUnderTheCurveCountsTiesHalf) {
    // Observed 40 beats both; observed 30 ties the unobserved 30 and beats the
    // unreached one: (1 + 1 + 0.5 + 1) / 4.
    row_fixture f({40, 30, 30, -1}, {1, 1, 0, 0});
    const validation_summary s = validate_reach(f.angles, f.observed, f.study, {20});
    EXPECT_DOUBLE_EQ(s.auc, 3.5 / 4);
    // Unreached observed cells tie with unreached unobserved ones.
    row_fixture g({-1, -1, 50}, {1, 0, 0});
    EXPECT_DOUBLE_EQ(validate_reach(g.angles, g.observed, g.study, {20}).auc, 0.25);
}

TEST(ReachValidation, AnUnreachedObservedCellLeavesNoSteepestSlope) {
    row_fixture f({40, -1, 30}, {1, 1, 0});
    const validation_summary s = validate_reach(f.angles, f.observed, f.study, {20, 45});
    EXPECT_FALSE(s.steepest_all.has_value());
    EXPECT_FALSE(s.steepest_95.has_value());
    EXPECT_EQ(s.rows[1].tp, 0);
    EXPECT_EQ(s.rows[1].fp, 0);
    EXPECT_DOUBLE_EQ(s.rows[1].tss, 0.0);
}

}  // namespace
}  // namespace velmora
