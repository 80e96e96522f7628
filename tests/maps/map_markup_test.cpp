// Vector maps as other programs read them: an SVG whose title holds markup
// still parses, with the title as text and its pictures drawn crisp; a PDF
// embeds its cells losslessly; the report's HTML escapes the same way.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <regex>
#include <string>

#include "map_fixture.h"
#include "maps/map_files.h"
#include "maps/map_layout.h"
#include "maps/markup_text.h"
#include "maps/prepared_map.h"
#include "support/temp_dir.h"

using namespace velmora;

namespace {

// Only the title varies between the tests. The 3 rows of 4 cells matter too: the PDF test looks
// for a picture of just that size.
map_preparation fixture_map(const std::string& title) {
    map_inputs in;
    in.result = fixture_grid(3, 4, 10, 1000, 2000,
                             {2.0f, 4.0f, -9999.0f, 8.0f,  //
                              -1.0f, 3.0f, 5.0f, 6.0f,     //
                              7.0f, -9999.0f, 1.0f, -1.0f});
    in.quantity = map_quantity::velocity;
    in.title = title;
    return prepare_map(in, {});
}

// The two picture lists grow together, so one index means the same <image> in both. A missing
// attribute is stored as an empty string and so fails the comparison instead of dropping out.
struct svg_reading {
    bool well_formed = false;
    std::string error;
    std::string title;                  // the text of the first <title>
    int scripts = 0;                    // <script> elements
    std::vector<std::string> pictures;  // image-rendering of each <image>
    std::vector<std::string> picture_styles;
};

// Reads the file token by token, as a strict XML reader would, and gathers what the tests ask
// about in one pass.
svg_reading read_svg(const std::string& bytes) {
    svg_reading r;
    QXmlStreamReader xml(QByteArray::fromStdString(bytes));
    bool in_title = false;
    bool title_done = false;
    // atEnd also turns true on an error, so malformed input ends the loop and is reported through
    // well_formed.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QStringLiteral("script")) ++r.scripts;
            // Only the first title is collected. A title of
            // "</title><script>alert(1)</script><title>" written raw would end it at once: the
            // text would come out empty and one script would be counted.
            if (xml.name() == QStringLiteral("title") && !title_done) in_title = true;
            if (xml.name() == QStringLiteral("image")) {
                r.pictures.push_back(xml.attributes()
                                         .value(QStringLiteral("image-rendering"))
                                         .toString()
                                         .toStdString());
                r.picture_styles.push_back(
                    xml.attributes().value(QStringLiteral("style")).toString().toStdString());
            }
        } else if (xml.isCharacters() && in_title) {
            // Appended, because the reader may hand over one text in several pieces.
            r.title += xml.text().toString().toStdString();
        } else if (xml.isEndElement() && xml.name() == QStringLiteral("title") && in_title) {
            in_title = false;
            title_done = true;
        }
    }
    r.well_formed = !xml.hasError();
    r.error = xml.errorString().toStdString();
    return r;
}

}  // namespace

TEST(MapMarkup, AnSvgTitleIsTextWhateverItHolds) {
    need_gui();
    temp_dir dir;
    // A bare ampersand breaks the XML, but the second title would still parse if written raw,
    // since its tags balance. That is why the title text and the script count are checked besides
    // well-formedness.
    for (const std::string& title :
         {std::string("Sion & Sierre"), std::string("</title><script>alert(1)</script><title>"),
          std::string("\"Gr\u00e4chen\" <west> & 'east'"), std::string("plain")}) {
        const map_preparation p = fixture_map(title);
        ASSERT_TRUE(p.error.empty()) << p.error;
        const std::string path = dir.file("map.svg");
        // write_map returns an empty string on success and a message otherwise.
        ASSERT_EQ(write_map(p.map, layout_map(p.map, 800), path), "");
        const svg_reading svg = read_svg(read_bytes(path));
        EXPECT_TRUE(svg.well_formed) << title << ": " << svg.error;
        EXPECT_EQ(svg.title, title);
        EXPECT_EQ(svg.scripts, 0) << title;
    }
}

TEST(MapMarkup, AnSvgAsksForSquarePixelsWithAFallback) {
    need_gui();
    temp_dir dir;
    const map_preparation p = fixture_map("crisp");
    const std::string path = dir.file("map.svg");
    ASSERT_EQ(write_map(p.map, layout_map(p.map, 800), path), "");
    const std::string bytes = read_bytes(path);
    const svg_reading svg = read_svg(bytes);
    ASSERT_TRUE(svg.well_formed) << svg.error;
    // Without a picture the loop below would check nothing and pass.
    ASSERT_FALSE(svg.pictures.empty());
    for (std::size_t i = 0; i < svg.pictures.size(); ++i) {
        EXPECT_EQ(svg.pictures[i], "pixelated");
        // The later declaration wins where it is known, the earlier one elsewhere.
        EXPECT_EQ(svg.picture_styles[i], "image-rendering:optimizeSpeed;image-rendering:pixelated");
    }
    // One image-rendering attribute a tag: a second one would make the file malformed.
    EXPECT_EQ(bytes.find("optimizeSpeed\" "), std::string::npos);
}

TEST(MapMarkup, APdfEmbedsItsCellsLosslessly) {
    need_gui();
    temp_dir dir;
    const map_preparation p = fixture_map("lossless");
    const std::string path = dir.file("map.pdf");
    ASSERT_EQ(write_map(p.map, layout_map(p.map, 800), path), "");
    // The file is searched as raw bytes, which works for the dictionaries because they stand in it
    // as plain text.
    const std::string pdf = read_bytes(path);
    // The cells are one picture of 4 x 3 pixels; its dictionary names its filter.
    const std::regex cells_image(R"(/Subtype /Image[^>]*/Width 4[^>]*/Height 3[^>]*>>)");
    // The pattern's [^>]* cannot cross a closing ">>", so subtype, width and height must come from
    // one dictionary, in that order.
    std::smatch found;
    ASSERT_TRUE(std::regex_search(pdf, found, cells_image));
    const std::string dictionary = found.str();
    // DCTDecode is PDF's JPEG filter, which would smear the colours of neighbouring cells; no
    // stream in the file may use it. FlateDecode is lossless, and finding it anywhere in the file
    // is enough here.
    EXPECT_EQ(pdf.find("/DCTDecode"), std::string::npos);
    EXPECT_NE(pdf.find("/FlateDecode"), std::string::npos);
    EXPECT_EQ(dictionary.find("/DCTDecode"), std::string::npos) << dictionary;
}

// The input counts as plain text even when it looks escaped, so "&amp;" becomes "&amp;amp;" and
// reads back as typed. Apostrophes stay as they are, so the result suits attributes in double
// quotes, not single ones.
TEST(MapMarkup, MarkupTextEscapesTheCharactersThatEndTextOrAnAttribute) {
    struct escape_case {
        std::string text, markup;
    };
    // The first entry names its type because the list's element type is deduced from it; the bare
    // braces after it cannot supply one.
    for (const escape_case& k : {escape_case{"Sion & Sierre", "Sion &amp; Sierre"},
                                 {"</title><script>", "&lt;/title&gt;&lt;script&gt;"},
                                 {"a=\"b\"", "a=&quot;b&quot;"},
                                 {"Gr\u00e4chen 'ost'", "Gr\u00e4chen 'ost'"},
                                 {"&amp;", "&amp;amp;"},
                                 {"", ""}})
        EXPECT_EQ(markup_text(k.text), k.markup) << k.text;
}
