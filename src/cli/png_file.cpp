#include "cli/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>

#include "platform/file_replacement.h"

namespace velmora::cli {
namespace {

// libpng reports errors through longjmp; this keeps the C handles together so
// every way out releases them.
struct png_handles {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~png_handles() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    }
};

// Runs the libpng calls; false when libpng raised an error. A longjmp out of
// here skips destructors, so nothing in this function owns anything: the
// handles, the file and the picture belong to the caller, the palette is a
// plain array.
[[nodiscard]] bool encode(png_structp png, png_infop info, std::FILE* file,
                          const grid_picture& picture) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i) {
        const rgb_quad& c = picture.description.colours[i];
        palette[i] = png_color{c.red, c.green, c.blue};
    }
    const int width = picture.pixels.width();
    const int height = picture.pixels.height();
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, palette, 256);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.pixels.row(y)));
    png_write_end(png, info);
    return true;
}

}  // namespace

bool png_size_allowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= PNG_USER_WIDTH_MAX && height <= PNG_USER_HEIGHT_MAX;
}

std::string write_png(const grid_picture& picture, const std::string& path) {
    if (!png_size_allowed(picture.pixels.width(), picture.pixels.height()))
        return png_size_refusal(picture.pixels.width(), picture.pixels.height());
    file_replacement file;
    std::string error;
    if (!file.open(path, error)) return error;
    {
        png_handles handles;
        handles.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (handles.png) handles.info = png_create_info_struct(handles.png);
        if (!handles.png || !handles.info ||
            !encode(handles.png, handles.info, file.stream(), picture)) {
            // A failed write of the file stops libpng too: say why it failed.
            const int failure = std::ferror(file.stream()) ? (errno ? errno : EIO) : 0;
            file.discard();
            return failure ? system_error_text(failure)
                           : std::string("The picture could not be encoded");
        }
    }
    if (int failure = file.commit()) return system_error_text(failure);
    return {};
}

std::string png_size_refusal(long long width, long long height) {
    return "A picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is larger than a PNG file can hold (at most " +
           std::to_string(PNG_USER_WIDTH_MAX) + " x " + std::to_string(PNG_USER_HEIGHT_MAX) + ")";
}

}  // namespace velmora::cli
