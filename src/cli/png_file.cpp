/*
 * Encodes the whole picture in memory before touching the disk, so a refused size or a failed
 * encoding leaves an existing target as it was.
 */
#include "cli/png_file.h"

#include "maps/png_encoding.h"
#include "project/text_file.h"

namespace velmora::cli {

std::string write_png(const grid_picture& picture, const std::string& path) {
    const pixel_array& pixels = picture.pixels;
    if (!png_size_allowed(pixels.width(), pixels.height()))
        return png_size_refusal(pixels.width(), pixels.height());
    png_layout layout;
    layout.width = pixels.width();
    layout.height = pixels.height();
    // A pointer into the picture, which must stay alive until encode_png returns.
    layout.palette = &picture.description.colours;
    std::string bytes;
    if (!encode_png(
            layout, [&pixels](int y) { return pixels.row(y); }, bytes))
        return "The picture could not be encoded";
    if (const auto failure = replace_text_file(path, bytes)) return *failure;
    return {};
}

}  // namespace velmora::cli
