/*
 * Folds ASCII letters by byte range without consulting the locale; the comparisons fold copies of
 * both texts.
 */
#include "platform/ascii_case.h"

namespace velmora {

std::string lower_case(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string upper_case(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool same_ignoring_case(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lower_case(a) == lower_case(b);
}

// The size test must come first: for a text shorter than ending the subtraction would wrap and
// substr would throw.
bool ends_with_ignoring_case(std::string_view text, std::string_view ending) {
    return text.size() >= ending.size() &&
           same_ignoring_case(text.substr(text.size() - ending.size()), ending);
}

}  // namespace velmora
