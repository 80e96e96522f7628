#include "cli/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

#include "support/temp_dir.h"
#include "viewers/grid_rendering.h"

namespace velmora::cli {
namespace {

// Reads a palette PNG back with libpng: width, height and the index rows.
struct read_back {
    int width = 0, height = 0;
    std::vector<std::vector<png_byte>> rows;
    std::vector<png_color> palette;
};

read_back read_png(const std::string& path) {
    read_back r;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return r;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, colormap.data())) return r;
    r.width = static_cast<int>(image.width);
    r.height = static_cast<int>(image.height);
    for (int y = 0; y < r.height; ++y)
        r.rows.emplace_back(buffer.begin() + y * r.width, buffer.begin() + (y + 1) * r.width);
    for (std::size_t i = 0; i + 2 < colormap.size(); i += 3)
        r.palette.push_back(png_color{colormap[i], colormap[i + 1], colormap[i + 2]});
    return r;
}

TEST(WritePng, KeepsThePictureAndItsColours) {
    grid_header header;
    header.ncols = 2;
    header.nrows = 1;
    header.zmin = 0;
    header.zmax = 360;
    code_grid codes(1, 2);
    codes(0, 0) = -1;  // white
    codes(0, 1) = 0;   // pure blue
    auto picture = render_codes(header, codes);
    ASSERT_TRUE(picture);

    temp_dir dir;
    const std::string path = dir.file("sources.png");
    EXPECT_EQ(write_png(*picture, path), "");
    read_back r = read_png(path);
    ASSERT_EQ(r.width, 6);
    ASSERT_EQ(r.height, 3);
    auto colour_at = [&](int x, int y) { return r.palette.at(r.rows[y][x]); };
    EXPECT_EQ(colour_at(1, 1).red, 255);
    EXPECT_EQ(colour_at(1, 1).blue, 255);
    EXPECT_EQ(colour_at(4, 1).red, 0);
    EXPECT_EQ(colour_at(4, 1).blue, 255);
    // Nothing but the picture is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(WritePng, AFolderThatDoesNotExistFailsAndLeavesNothing) {
    grid_header header;
    header.ncols = header.nrows = 1;
    code_grid codes(1, 1, 0);
    auto picture = render_codes(header, codes);
    ASSERT_TRUE(picture);
    temp_dir dir;
    EXPECT_NE(write_png(*picture, dir.file("missing/out.png")), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

}  // namespace
}  // namespace velmora::cli
