/*
 * Cuts a line into fields in one pass, skipping a run of separators and then copying the run of
 * other characters.
 */
#include "grids/field_splitting.h"

namespace velmora {
namespace {

[[nodiscard]] bool is_separator(char c, std::span<const std::string_view> separators) {
    for (std::string_view s : separators)
        if (s.size() == 1 && s[0] == c) return true;
    return false;
}

}  // namespace

int split_fields(std::string_view line, std::span<const std::string_view> separators,
                 std::vector<std::string>& fields) {
    fields.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_separator(line[i], separators)) ++i;
        std::size_t start = i;
        while (i < line.size() && !is_separator(line[i], separators)) ++i;
        if (i > start) fields.emplace_back(line.substr(start, i - start));
    }
    int count = static_cast<int>(fields.size());
    fields.emplace_back();
    if (fields.size() < 2) fields.emplace_back();
    return count;
}

}  // namespace velmora
