/*
 * Checks that comparing and converting text by case touches ASCII letters only. A table of texts
 * and endings drives the suffix comparison, while direct calls cover the two conversions and the
 * comparison of whole strings. Both tests probe the characters next to the letter ranges and bytes
 * above 0x7f, where a careless folding would go wrong.
 */
#include "platform/ascii_case.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(AsciiCase, EndingsCompareIgnoringTheCaseOfAsciiLettersOnly) {
    struct ending_case {
        const char* text;
        const char* ending;
        bool ends;
    };
    for (const ending_case& c : {
             ending_case{"map.png", ".png", true},
             ending_case{"MAP.PNG", ".png", true},
             ending_case{"Map.Png", ".PNG", true},
             ending_case{"/data/Été/map.png", ".png", true},
             ending_case{".png", ".png", true},
             ending_case{"", "", true},
             ending_case{"map.png", "", true},
             ending_case{"png", ".png", false},     // shorter than the ending
             ending_case{"map.pn", ".png", false},  // one letter short
             ending_case{"mappng", ".png", false},
             ending_case{"map.png.txt", ".png", false},
             ending_case{"map.pnh", ".png", false},
             ending_case{"map.pn\xc7", ".pn\xe7", false},  // Latin-1 letters are not folded
             ending_case{"map.p@g", ".p`g", false},        // neighbours of the letters
             ending_case{"map.p[g", ".p{g", false},
         }) {
        EXPECT_EQ(ends_with_ignoring_case(c.text, c.ending), c.ends) << c.text << " / " << c.ending;
    }
}

TEST(AsciiCase, OnlyAsciiLettersChangeCase) {
    EXPECT_EQ(lower_case("NCOLS @[`{ Z a 9 \xc3\x89"), "ncols @[`{ z a 9 \xc3\x89");
    EXPECT_EQ(upper_case("dsaa @[`{ z A 9 \xc3\xa9"), "DSAA @[`{ Z A 9 \xc3\xa9");
    EXPECT_TRUE(same_ignoring_case("NODATA_value", "nodata_VALUE"));
    EXPECT_FALSE(same_ignoring_case("nodata", "nodata_value"));
    // '@' is 0x40 and '`' is 0x60: they differ only in the bit 0x20 that also separates 'A' from
    // 'a', so a comparison that ignored this bit everywhere would call them equal.
    EXPECT_FALSE(same_ignoring_case("a@", "a`"));
}

}  // namespace
}  // namespace velmora
