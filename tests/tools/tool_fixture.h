#pragma once
#include <algorithm>
#include <filesystem>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/scripted_platform.h"
#include "support/folder_listing.h"
#include "support/temp_dir.h"

namespace velmora::testing {

using event_kind = scripted_platform::event::kind;

inline constexpr const char* grid_filter =
    "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
inline constexpr const char* grid_filter_societe =
    "File société (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";

// A Surfer grid file: the header lines, then the rows as given (south row first).
inline std::string surfer_text(const std::string& size, const std::string& x, const std::string& y,
                               const std::string& z, const std::vector<std::string>& rows) {
    std::string text = "DSAA\r\n" + size + "\r\n" + x + "\r\n" + y + "\r\n" + z + "\r\n";
    for (const std::string& row : rows) text += row + "\r\n";
    return text;
}

// The file dialogs a command put up, in order.
inline std::vector<file_request> dialogs_of(const scripted_platform& ui) {
    std::vector<file_request> out;
    for (const auto& e : ui.events())
        if (e.what == event_kind::file_dialog) out.push_back(e.request);
    return out;
}

// The prompts of the input boxes, in order.
inline std::vector<std::string> prompts_of(const scripted_platform& ui) {
    std::vector<std::string> out;
    for (const auto& e : ui.events())
        if (e.what == event_kind::input_box) out.push_back(e.text);
    return out;
}

inline bool ends_with_end_progress(const scripted_platform& ui) {
    return !ui.events().empty() && ui.events().back().what == event_kind::end_progress;
}

inline int count_of(const scripted_platform& ui, event_kind kind) {
    int n = 0;
    for (const auto& e : ui.events())
        if (e.what == kind) ++n;
    return n;
}

// The rows of a code grid, south row first, each as its codes.
template <class Grid>
auto rows_of(const Grid& g) {
    std::vector<std::vector<std::decay_t<decltype(g(0, 0))>>> out;
    for (int r = 0; r < g.rows(); ++r) out.emplace_back(g.row(r), g.row(r) + g.cols());
    return out;
}

}  // namespace velmora::testing
