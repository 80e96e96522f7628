#include "grids/field_scanner.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace velmora {
namespace {

// The stream as text: fields in brackets, "|" for a line end (with "*" when
// the line held anything but blanks).
std::string scan(const std::string& bytes) {
    temp_dir dir;
    field_scanner file;
    EXPECT_TRUE(file.open(dir.write("f", bytes)));
    std::string out;
    for (;;) {
        switch (file.next()) {
            case field_scanner::token::field:
                out += file.field_too_long() ? "[long]" : "[" + std::string(file.field()) + "]";
                break;
            case field_scanner::token::line_end:
                out += file.line_had_text() ? "*|" : "|";
                break;
            case field_scanner::token::end_of_file:
                return out;
            case field_scanner::token::read_error:
                return out + "<error>";
        }
    }
}

TEST(FieldScanner, FieldsAndLineEnds) {
    struct row {
        std::string bytes;
        std::string stream;
    };
    for (const auto& c : std::vector<row>{
             {"", ""},
             {"a b", "[a][b]*|"},
             {"a\r\nb\r\n", "[a]*|[b]*|"},
             {"a\rb\nc\n\rd", "[a]*|[b]*|[c]*||[d]*|"},
             {"\r\n\r\n", "||"},
             {"  \r\n;\r\n\t\n", "|*|*|"},
             {" 1;2\t3 ", "[1][2][3]*|"},
         }) {
        EXPECT_EQ(scan(c.bytes), c.stream) << ::testing::PrintToString(c.bytes);
    }
}

TEST(FieldScanner, FieldsAndLineEndsAcrossTheBufferEdge) {
    const std::size_t edge = field_scanner::buffer_size;
    // A CR as the last byte of one block and its LF as the first of the next.
    std::string crlf(edge - 1, ' ');
    crlf += "\r\nx";
    EXPECT_EQ(scan(crlf), "|[x]*|");
    // A field cut by the edge comes out whole.
    std::string cut(edge - 3, ' ');
    cut += "123456 7";
    EXPECT_EQ(scan(cut), "[123456][7]*|");
}

TEST(FieldScanner, OverlongFieldsAreMarked) {
    std::string exact(field_scanner::max_field, '9');
    EXPECT_EQ(scan("1 " + exact + " 2"), "[1][" + exact + "][2]*|");
    std::string longer(field_scanner::buffer_size + 10, '9');
    EXPECT_EQ(scan("1 " + longer + "\n2"), "[1][long]*|[2]*|");
}

}  // namespace
}  // namespace velmora
