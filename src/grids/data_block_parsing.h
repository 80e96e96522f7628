#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

// The data part of a text grid cut into blocks of bytes that are read on
// several threads. A field belongs to the block it starts in; a block that
// starts inside a field passes over the rest of it.

// What a stretch of one line holds: any character but blanks and line ends
// (text), and any field.
struct line_stretch {
    bool text = false;
    bool fields = false;
    line_stretch& operator|=(const line_stretch& other) {
        text |= other.text;
        fields |= other.fields;
        return *this;
    }
    // A line of separators and nothing else: Surfer refuses it.
    [[nodiscard]] bool separators_only() const { return text && !fields; }
};

// One block read: its values in the order of the file, up to the first
// refusal, and what the lines cut by the block's ends hold.
struct data_block {
    std::vector<float> values;
    float zmin = 1E10f;  // as the one-pass readers start them
    float zmax = -1E9f;
    // The first refusal inside the block: its message, and how many values
    // of the block stood before it. nullptr when there is none.
    const char* refusal = nullptr;
    // Whether the block holds a line end; head is the line before the first
    // (the whole block without one), tail the line after the last.
    bool has_line_end = false;
    line_stretch head;
    line_stretch tail;
};

struct data_block_rules {
    // Surfer: a line of separators only, between two line ends, is refused.
    bool refuse_separator_lines = false;
};

// Reads the fields of bytes[0, size). starts_in_field: the byte before the
// block belongs to a field, which the block does not own. The block must end
// where a field ends (or be cut after more bytes than any field may hold).
void parse_data_block(const char* bytes, std::size_t size, bool starts_in_field,
                      const data_block_rules& rules, data_block& block);

}  // namespace velmora
