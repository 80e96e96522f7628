/*
 * Splits a path into a base and a four-character ending, swaps .GRD and .ASC, and turns the pair
 * into a dialog's filter text.
 */
#include "tools/format_change_names.h"

#include "platform/ascii_case.h"

namespace velmora {

namespace {

constexpr std::size_t extension_length = 4;  // the dot and three letters

}  // namespace

format_change_names format_change_names_of(std::string_view input_path) {
    // At four characters or fewer the cut is 0, so the whole path is the ending and the proposed
    // name is empty.
    const std::size_t cut =
        input_path.size() > extension_length ? input_path.size() - extension_length : 0;
    const std::string ending = upper_case(input_path.substr(cut));

    format_change_names names;
    if (ending == ".GRD") {
        names.new_extension = ".ASC";
        names.old_extension = ".GRD";
    } else if (ending == ".ASC") {
        names.new_extension = ".GRD";
        names.old_extension = ".ASC";
    } else {
        // old_extension stays empty here, which makes the filter's middle entry "All files (*)|*".
        names.new_extension = ending;
    }
    names.proposed_name = std::string(input_path.substr(0, cut));
    return names;
}

std::string format_change_filter(const format_change_names& names) {
    const std::string& fresh = names.new_extension;
    const std::string& old = names.old_extension;
    return "File (*" + fresh + ")|*" + fresh + "|All files (*" + old + ")|*" + old +
           "|All files (*.*)|*.*";
}

}  // namespace velmora
