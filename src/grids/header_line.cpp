/*
 * Draws tokens from a field_scanner to read one header line or pass over it, stopping at a line
 * end, the end of the file or a read error.
 */
#include "grids/header_line.h"

#include <limits>

namespace velmora {

field_scanner::token read_header_line(field_scanner& file, header_line& line) {
    line = header_line{};
    bool any = false;
    for (;;) {
        field_scanner::token t = file.next();
        switch (t) {
            case field_scanner::token::field:
                any = true;
                if (line.count == 0) line.first = file.field();
                if (line.count == 1) line.second = file.field();
                // The count stops at the largest int, so a line with endless fields cannot
                // overflow it.
                if (line.count < std::numeric_limits<int>::max()) ++line.count;
                break;
            case field_scanner::token::line_end:
                return t;
            case field_scanner::token::end_of_file:
                // A last line that lacks its line end but held fields still counts as a line read.
                return any ? field_scanner::token::line_end : t;
            case field_scanner::token::read_error:
                return t;
        }
    }
}

[[nodiscard]] bool skip_line(field_scanner& file) {
    for (;;) {
        switch (file.next()) {
            case field_scanner::token::field:
                break;
            case field_scanner::token::line_end:
                return true;
            case field_scanner::token::end_of_file:
            case field_scanner::token::read_error:
                return false;
        }
    }
}

}  // namespace velmora
