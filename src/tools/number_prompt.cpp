/*
 * Repeats the input box until single_of accepts the answer or the answer is empty, and offers the
 * same acceptance test for text obtained without a box.
 */
#include "tools/number_prompt.h"

#include "grids/number_parsing.h"
#include "project/number_field.h"

namespace velmora {

namespace {

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

// The answer as a single-precision number, rounded once from its text.
std::optional<float> single_of(const std::string& answer) {
    if (!numeric_value(answer)) return std::nullopt;
    float value = 0;
    // numeric_value sees the answer with its blanks, read_single without them; both must accept
    // it.
    if (read_single(trimmed(answer), value) != number_reading::number) return std::nullopt;
    return value;
}

}  // namespace

std::optional<float> ask_single_number(platform& ui, const std::string& prompt) {
    for (;;) {
        const std::optional<std::string> answer = ui.input_box(prompt, "", "");
        // An answer of blanks alone is not empty and goes on to single_of.
        if (!answer || answer->empty()) return std::nullopt;
        if (const std::optional<float> value = single_of(*answer)) return value;
    }
}

std::optional<float> single_number_of(const std::string& text) { return single_of(text); }

}  // namespace velmora
