#pragma once
#include <string>
#include <string_view>

namespace velmora {

// What the save dialog of "Change format file" offers for an input path.
struct format_change_names {
    std::string new_extension;  // ".ASC" for a .grd input, ".GRD" for .asc
    std::string old_extension;  // the input's own, or empty for any other ending
    std::string proposed_name;  // the input path without its last four characters
};

// From the last four characters of the input path, in upper case: ".GRD"
// offers ".ASC" (old ".GRD"), ".ASC" offers ".GRD" (old ".ASC"), any other
// ending offers itself with no old extension. A path of fewer than four
// characters is taken whole.
format_change_names format_change_names_of(std::string_view input_path);

// "File (*NEW)|*NEW|All files (*OLD)|*OLD|All files (*.*)|*.*".
std::string format_change_filter(const format_change_names& names);

}  // namespace velmora
