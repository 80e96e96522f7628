#include "cli/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace velmora::cli {
namespace {

// libpng reports errors through longjmp; this keeps the C handles together so
// every way out releases them.
struct png_writer {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::FILE* file = nullptr;
    ~png_writer() {
        if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
        if (file) std::fclose(file);
    }
};

// Runs the libpng calls; false when libpng raised an error.
[[nodiscard]] bool encode(png_writer& w, const grid_picture& picture) {
    if (setjmp(png_jmpbuf(w.png))) return false;
    png_init_io(w.png, w.file);
    const int width = picture.pixels.width();
    const int height = picture.pixels.height();
    png_set_IHDR(w.png, w.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height),
                 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> palette(256);
    for (int i = 0; i < 256; ++i) {
        const rgb_quad& c = picture.description.colours[i];
        palette[i] = png_color{c.red, c.green, c.blue};
    }
    png_set_PLTE(w.png, w.info, palette.data(), 256);
    png_write_info(w.png, w.info);
    for (int y = 0; y < height; ++y)
        png_write_row(w.png, const_cast<png_bytep>(picture.pixels.row(y)));
    png_write_end(w.png, w.info);
    return true;
}

}  // namespace

std::string write_png(const grid_picture& picture, const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    fs::path temporary = target;
    temporary += ".~png";
    std::string failure;
    {
        png_writer w;
        w.file = std::fopen(temporary.string().c_str(), "wb");
        if (!w.file) return std::strerror(errno);
        w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        if (w.png) w.info = png_create_info_struct(w.png);
        if (!w.png || !w.info || !encode(w, picture)) failure = "The picture could not be encoded";
        if (failure.empty() && std::fflush(w.file) != 0) failure = std::strerror(errno);
        if (failure.empty() && std::ferror(w.file)) failure = "Write error";
        std::FILE* file = w.file;
        w.file = nullptr;
        if (std::fclose(file) != 0 && failure.empty()) failure = std::strerror(errno);
    }
    std::error_code ec;
    if (failure.empty()) {
        fs::rename(temporary, target, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) fs::remove(temporary, ec);
    return failure;
}

}  // namespace velmora::cli
