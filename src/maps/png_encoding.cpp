#include "maps/png_encoding.h"

#include <png.h>

#include <vector>

namespace velmora {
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

void append_bytes(png_structp png, png_bytep data, png_size_t size) {
    auto* bytes = static_cast<std::string*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        bytes->append(reinterpret_cast<const char*>(data), size);
    } catch (...) {
        stored = false;
    }
    // Raised outside the handler: the longjmp leaves no exception behind.
    if (!stored) png_error(png, "out of memory");
}

void no_flush(png_structp) {}

// A refusal is answered as a failure of the whole picture: libpng's own
// texts would only stand beside it on the error stream.
[[noreturn]] void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

// Runs the libpng calls; false when libpng raised an error. A longjmp out of
// here skips destructors, so nothing in this function owns anything: the
// handles, the bytes and the rows belong to the caller, the palette is a
// plain array.
[[nodiscard]] bool encode(png_structp png, png_infop info, const png_layout& layout,
                          const png_rows& rows, std::string& bytes) {
    png_color palette[256];
    if (layout.palette)
        for (int i = 0; i < 256; ++i) {
            const rgb_quad& c = (*layout.palette)[i];
            palette[i] = png_color{c.red, c.green, c.blue};
        }
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, &bytes, append_bytes, no_flush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.width),
                 static_cast<png_uint_32>(layout.height), 8,
                 layout.palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (layout.palette) png_set_PLTE(png, info, palette, 256);
    if (layout.dots_per_metre_x > 0 || layout.dots_per_metre_y > 0)
        png_set_pHYs(png, info, static_cast<png_uint_32>(layout.dots_per_metre_x),
                     static_cast<png_uint_32>(layout.dots_per_metre_y), PNG_RESOLUTION_METER);
    png_write_info(png, info);
    for (int y = 0; y < layout.height; ++y) png_write_row(png, const_cast<png_bytep>(rows(y)));
    png_write_end(png, info);
    return true;
}

}  // namespace

bool encode_png(const png_layout& layout, const png_rows& rows, std::string& bytes) {
    bytes.clear();
    png_handles handles;
    handles.png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    if (handles.png) handles.info = png_create_info_struct(handles.png);
    if (handles.png && handles.info && encode(handles.png, handles.info, layout, rows, bytes))
        return true;
    bytes.clear();
    return false;
}

QByteArray png_bytes(const QImage& image) {
    if (image.isNull()) return {};
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    png_layout layout;
    layout.width = argb.width();
    layout.height = argb.height();
    layout.dots_per_metre_x = argb.dotsPerMeterX();
    layout.dots_per_metre_y = argb.dotsPerMeterY();
    std::vector<std::uint8_t> row(static_cast<std::size_t>(layout.width) * 4);
    const png_rows rgba = [&](int y) {
        const auto* pixels = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        std::uint8_t* out = row.data();
        for (int x = 0; x < layout.width; ++x, out += 4) {
            out[0] = static_cast<std::uint8_t>(qRed(pixels[x]));
            out[1] = static_cast<std::uint8_t>(qGreen(pixels[x]));
            out[2] = static_cast<std::uint8_t>(qBlue(pixels[x]));
            out[3] = static_cast<std::uint8_t>(qAlpha(pixels[x]));
        }
        return row.data();
    };
    std::string bytes;
    if (!encode_png(layout, rgba, bytes)) return {};
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

bool png_size_allowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= PNG_USER_WIDTH_MAX && height <= PNG_USER_HEIGHT_MAX;
}

std::string png_size_refusal(long long width, long long height) {
    return "A picture of " + std::to_string(width) + " x " + std::to_string(height) +
           " pixels is larger than a PNG file can hold (at most " +
           std::to_string(PNG_USER_WIDTH_MAX) + " x " + std::to_string(PNG_USER_HEIGHT_MAX) + ")";
}

}  // namespace velmora
