/*
 * Turns one block of raw bytes into floats in a single sweep, classing each byte through the
 * scanner_classes table. Fields are converted as they are met and the first refusal stops the
 * sweep. Lines lying wholly inside the block are judged here, while the stretches at its two ends
 * are only recorded in head and tail, since their other halves lie in neighbouring blocks.
 */
#include "grids/data_block_parsing.h"

#include <string_view>

#include "grids/data_reading.h"
#include "grids/field_scanner.h"
#include "grids/grid_messages.h"

namespace velmora {
namespace {

using detail::scan_class;
using detail::scanner_classes;

// The cast matters where char is signed: a byte above 127 would otherwise index before the table.
scan_class class_of(char c) { return scanner_classes[static_cast<unsigned char>(c)]; }

}  // namespace

void parse_data_block(const char* bytes, std::size_t size, bool starts_in_field,
                      const data_block_rules& rules, data_block& block) {
    block.values.clear();
    block.zmin = 1E10f;
    block.zmax = -1E9f;
    block.refusal = nullptr;
    block.has_line_end = false;
    block.head = block.tail = {};

    // The rest of a field begun in the block before is passed over without a value and without a
    // mark in head.
    std::size_t i = 0;
    if (starts_in_field)
        while (i < size && class_of(bytes[i]) == scan_class::field) ++i;

    line_stretch line;  // the line the block is in now
    // The first line end closes head unjudged, because that line may have begun in an earlier
    // block. Later lines are whole, so a line of separators only can be refused at once. False
    // tells the caller to stop.
    auto end_line = [&]() {
        if (!block.has_line_end) {
            block.head = line;
            block.has_line_end = true;
        } else if (rules.refuse_separator_lines && line.separators_only()) {
            block.refusal = grid_messages::invalid_number;
            return false;
        }
        line = {};
        return true;
    };

    float zmin = block.zmin;
    float zmax = block.zmax;
    while (i < size) {
        switch (class_of(bytes[i])) {
            case scan_class::space:
                ++i;
                break;
            case scan_class::separator:
                line.text = true;
                ++i;
                break;
            case scan_class::cr:
            case scan_class::lf:
                // A CR LF pair ends one line and starts an empty one, which
                // holds nothing to refuse.
                ++i;
                if (!end_line()) goto done;
                break;
            case scan_class::field: {
                const std::size_t start = i;
                while (i < size && class_of(bytes[i]) == scan_class::field) ++i;
                line.text = line.fields = true;
                float v = 0;
                const std::size_t length = i - start;
                // An overlong field is refused without being converted.
                const number_reading r = length > field_scanner::max_field
                                             ? number_reading::not_numeric
                                             : read_single({bytes + start, length}, v);
                if (r != number_reading::number) {
                    block.refusal = refusal_of(r);
                    goto done;
                }
                // Only accepted values are stored, so after a refusal values.size() is the number
                // of values that stood before it.
                block.values.push_back(v);
                if (v > zmax) zmax = v;
                if (v < zmin) zmin = v;
                break;
            }
        }
    }
done:
    // Reached after a refusal too. A block "5\n6" leaves the line of 5 in head and that of 6 in
    // tail; without the line end all of it is head.
    if (block.has_line_end)
        block.tail = line;
    else
        block.head = line;
    block.zmin = zmin;
    block.zmax = zmax;
}

}  // namespace velmora
