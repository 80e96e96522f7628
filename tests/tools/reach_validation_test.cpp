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

// Slopes at which the reach both misses observed cells and covers
// unobserved ones (0 < H < 1, F > 0), counted by hand: the skill score is
// the difference H - F, not H - F·H or H·(1 - F), and the best slope is the
// one of the highest difference.
TEST(ReachValidation, TheSkillScoreIsTheHitRateLessTheFalseAlarmRate) {
    // Observed (blocks): cells 0 (2), 1, 3 and 6; unobserved: 2, 4, 5, 7, 8.
    row_fixture f({40, 30, 35, 20, 45, 25, -1, 28, -1}, {2, 1, 0, 1, 0, 0, 1, 0, 0});
    const validation_summary s = validate_reach(f.angles, f.observed, f.study, {22, 27, 33, 36});
    ASSERT_EQ(s.rows.size(), 4u);
    const struct {
        std::int64_t tp, fp, fn, tn;
        double hit, false_alarm, tss, blocks;
    } expected[] = {
        // 22°: reached 0, 1, 2, 4, 5, 7.
        {2, 4, 2, 1, 2.0 / 4, 4.0 / 5, 2.0 / 4 - 4.0 / 5, 3.0 / 5},
        // 27°: reached 0, 1, 2, 4, 7.
        {2, 3, 2, 2, 2.0 / 4, 3.0 / 5, -0.1, 3.0 / 5},
        // 33°: reached 0, 2, 4.
        {1, 2, 3, 3, 1.0 / 4, 2.0 / 5, -0.15, 2.0 / 5},
        // 36°: reached 0, 4.
        {1, 1, 3, 4, 1.0 / 4, 1.0 / 5, 0.05, 2.0 / 5},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const validation_row& r = s.rows[i];
        EXPECT_EQ(r.tp, expected[i].tp) << i;
        EXPECT_EQ(r.fp, expected[i].fp) << i;
        EXPECT_EQ(r.fn, expected[i].fn) << i;
        EXPECT_EQ(r.tn, expected[i].tn) << i;
        EXPECT_DOUBLE_EQ(r.hit_rate, expected[i].hit) << i;
        EXPECT_DOUBLE_EQ(r.false_alarm_rate, expected[i].false_alarm) << i;
        EXPECT_NEAR(r.tss, expected[i].tss, 1e-15) << i;
        EXPECT_DOUBLE_EQ(r.blocks_reached, expected[i].blocks) << i;
    }
    // H - F·H would rank 27° first (0.2), ahead of 36° (0.2, later).
    EXPECT_EQ(s.best, 3u);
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
