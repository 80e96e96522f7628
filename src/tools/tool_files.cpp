/*
 * Opens, reads and writes the grids that the tools work on, and reports each failure as an
 * outcome. Each step checks the outcome before it and returns early on a refusal; otherwise then()
 * joins the next step to what was already said. Writing goes through one overload that settles the
 * format, opens the output and hands it on to write_grid.
 */
#include "tools/tool_files.h"

#include <filesystem>
#include <system_error>

#include "grids/geographic_dem.h"
#include "grids/grid_format.h"
#include "grids/grid_reading.h"
#include "grids/grid_writing.h"
#include "platform/file_dialogs.h"
#include "platform/file_kind.h"

namespace velmora {

outcome missing_input(const std::string& path) {
    return outcome::refused(message_box{path + " Does not exists!", message_icon::critical, {}});
}

outcome existing_input(const std::string& path) {
    std::error_code ec;
    // The overload with an error code does not throw; a failed lookup gives a type that is not a
    // regular file and so ends in the refusal.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    if (!path.empty() && std::filesystem::is_regular_file(status)) return {};
    outcome said;
    // The line before the refusal says what the path names instead.
    if (const char* what = not_a_file(status.type()))
        said.note(path + ": " + what, message_icon::exclamation);
    return said.then(missing_input(path));
}

outcome read_tool_input(progress_sink& progress, const std::string& path, value_grid& values,
                        grid_header& header) {
    outcome said = existing_input(path);
    if (!said.ok()) return said;
    return said.then(read_grid(progress, values, header, "", path));
}

outcome read_dem_grid(progress_sink& progress, value_grid& dem, grid_header& header,
                      const std::string& path) {
    outcome read = read_grid(progress, dem, header, file_name_of(path), path);
    if (!read.ok()) return read;
    // The check needs the header, so it can run only after a successful read; dem and header are
    // already filled when it refuses.
    return read.then(refuse_geographic_dem(header));
}

outcome write_tool_grid(progress_sink& progress, const grid_header& header, const coded_grid& grid,
                        const std::string& path, const std::string& file_title,
                        int value_decimals) {
    grid_write_options options;
    options.value_decimals = value_decimals;
    return write_tool_grid(progress, header, grid, path, file_title, options);
}

outcome write_tool_grid(progress_sink& progress, const grid_header& header, const coded_grid& grid,
                        const std::string& path, const std::string& file_title,
                        const grid_write_options& options) {
    int format = grid_format_of(path);
    // An ending that is not recognised is no error: the grid is written as Surfer.
    if (format == unknown_format) format = surfer_format;
    grid_output output;
    outcome opened = open_for_output(path, output);
    // Failing to open and failing to write both end as not_written, so a caller sees one status
    // for either.
    if (!opened.ok()) return std::move(opened).ending(command_status::not_written);
    return write_grid(progress, header, std::move(output), grid, file_title, format, options)
        .ending(command_status::not_written);
}

}  // namespace velmora
