#include "maps/map_numbers.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

// Large counts and areas of a report read in groups of three; short ones,
// fractions and signs stay as they are.
TEST(MapNumbers, GroupedTextPartsWholePartsOfFiveDigitsOrMore) {
    const std::string nbsp = "\u00a0";
    struct grouped_case {
        double value;
        int decimals;
        std::string text;
    };
    const grouped_case cases[] = {
        {600, 0, "600"},
        {1234, 0, "1234"},
        {12345, 0, "12" + nbsp + "345"},
        {4679250, 0, "4" + nbsp + "679" + nbsp + "250"},
        {467.93, 2, "467.93"},
        {12345.678, 2, "12" + nbsp + "345.68"},
        {-123456, 0, "-123" + nbsp + "456"},
        {-1234.5, 1, "-1234.5"},
        {2147483647, 0, "2" + nbsp + "147" + nbsp + "483" + nbsp + "647"},
    };
    for (const grouped_case& c : cases)
        EXPECT_EQ(grouped_text(c.value, c.decimals), c.text) << c.value;
}

}  // namespace
}  // namespace velmora
