/*
 * Fixes the separator table for grid text and the way a line is cut by it. Each line is split into
 * a vector that the caller passes in and may reuse, and the returned count, not the size of the
 * vector, tells how many fields there are.
 */
#include "grids/field_splitting.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(FieldSeparators, SemicolonTabAndTheSpaceTwice) {
    EXPECT_EQ(field_separators.size(), 4u);
    EXPECT_EQ(field_separators[0], ";");
    EXPECT_EQ(field_separators[1], "\t");
    EXPECT_EQ(field_separators[2], " ");
    EXPECT_EQ(field_separators[3], " ");
}

TEST(SplitFields, RunsOfSeparatorsGiveNoEmptyFields) {
    struct row {
        std::string line;
        std::vector<std::string> fields;
    };
    for (const auto& c : std::vector<row>{
             {"  12;;3.5\t-7 ", {"12", "3.5", "-7"}},
             {"1;2;;3", {"1", "2", "3"}},
             {";;", {}},
             {"", {}},
             {" \t ; ", {}},
             {"ncols\t3", {"ncols", "3"}},
             {"a\fb\vc,d", {"a\fb\vc,d"}},  // other white space belongs to the field
             {"x\r\n", {"x\r\n"}},
         }) {
        // Starts with old entries so that text left over from an earlier line would show. For ";;"
        // the count is 0, and fields[0] must still read as empty.
        std::vector<std::string> fields{"stale", "entries", "here"};
        int count = split_fields(c.line, field_separators, fields);
        SCOPED_TRACE(::testing::PrintToString(c.line));
        ASSERT_EQ(count, static_cast<int>(c.fields.size()));
        // The entry after the last field reads as empty text, and there are at least two.
        ASSERT_GE(fields.size(), std::max<std::size_t>(2, c.fields.size() + 1));
        for (int i = 0; i < count; ++i) EXPECT_EQ(fields[i], c.fields[i]);
        EXPECT_EQ(fields[count], "");
    }
}

TEST(SplitFields, UsesTheTableItIsGiven) {
    std::vector<std::string> fields;
    // A blank is no separator here, so "b c" stays one field.
    const std::string_view commas[] = {","};
    EXPECT_EQ(split_fields("a,b c", commas, fields), 2);
    EXPECT_EQ(fields[1], "b c");
}

}  // namespace
}  // namespace velmora
