/*
 * Checks write_png on pictures rendered in memory, and the render subcommand run through run_cli
 * inside the test process. Pictures are read back with libpng alone by read_png, so the checks do
 * not lean on the project's own code for decoding. A grid cell becomes 3 x 3 pixels, which is why
 * the tests sample pixels 1 and 4: the centres of the first and second cell. Each test works in
 * its own temp_dir, and some count its entries to show that no temporary file stays behind.
 */
#include "cli/png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <sstream>

#include "cli/cli_app.h"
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

// A file that cannot be opened or decoded gives a result of 0 x 0 without rows. Callers have to
// check the size before they look up a pixel, as the row access itself is unchecked.
read_back read_png(const std::string& path) {
    read_back r;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return r;
    // The format has to be set after the header is read and before the two size macros, which
    // compute from it. With a colour map a pixel takes one byte, its palette index, so 6 x 3
    // pixels need 18 bytes.
    image.format = PNG_FORMAT_RGB_COLORMAP;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    std::vector<png_byte> colormap(PNG_IMAGE_COLORMAP_SIZE(image));
    // A row stride of 0 asks libpng for tightly packed rows, top row first. The slicing below
    // relies on that: row 1 of a picture 6 wide is bytes 6 to 11.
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
    // write_png reports through its return value: an empty string is success, anything else the
    // message. The missing folder must not be created on the way either.
    EXPECT_NE(write_png(*picture, dir.file("missing/out.png")), "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The pointers in argv refer to the strings in args, which live until the call returns. The two
// leading words stand for the program and the subcommand, so callers pass only what follows; err
// is replaced at each call.
int run_render(const std::vector<std::string>& args, std::string& err) {
    std::vector<const char*> argv{"velmora-cli", "render"};
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, errors;
    const int code = run_cli(static_cast<int>(argv.size()), argv.data(), out, errors, {});
    err = errors.str();
    return code;
}

TEST(RenderSubcommand, WritesTheViewersPictureOfValuesOrOfCodes) {
    temp_dir dir;
    // 2 x 2 cells, rows south first: -1 and 1 with zmin -1, zmax 1; as codes
    // -1 is no source, 1 degree is almost blue.
    const std::string grid =
        dir.write("grid.grd", "DSAA\r\n2 2\r\n0 10\r\n0 10\r\n-1 1\r\n-1 1\r\n1 -1\r\n");
    std::string err;
    ASSERT_EQ(run_render({grid, dir.file("values.png"), "--quiet"}, err), 0) << err;
    // The same grid is drawn twice and only --codes differs. The value 1 tops the grid's own range
    // and comes out nearly red, but as an angle it lies one degree from 0 and comes out nearly
    // blue.
    ASSERT_EQ(run_render({grid, dir.file("codes.png"), "--codes", "--quiet"}, err), 0) << err;

    const read_back values = read_png(dir.file("values.png"));
    const read_back codes = read_png(dir.file("codes.png"));
    for (const read_back* r : {&values, &codes}) {
        ASSERT_EQ(r->width, 6);
        ASSERT_EQ(r->height, 6);
    }
    auto colour = [](const read_back& r, int x, int y) {
        const png_color c = r.palette.at(r.rows[y][x]);
        return std::vector<int>{c.red, c.green, c.blue};
    };
    const std::vector<int> white{255, 255, 255};
    // The north row at the top: 1 then -1; the south row -1 then 1.
    EXPECT_EQ(colour(values, 1, 1), (std::vector<int>{253, 0, 2}));
    // The lowest value of the range is -1, yet it is white here too and not the blue end of the
    // scale.
    EXPECT_EQ(colour(values, 4, 1), white);
    EXPECT_EQ(colour(values, 1, 4), white);
    EXPECT_EQ(colour(values, 4, 4), (std::vector<int>{253, 0, 2}));
    EXPECT_EQ(colour(codes, 1, 1), (std::vector<int>{1, 0, 254}));
    EXPECT_EQ(colour(codes, 4, 1), white);
    EXPECT_EQ(colour(codes, 1, 4), white);
    EXPECT_EQ(colour(codes, 4, 4), (std::vector<int>{1, 0, 254}));
}

TEST(RenderSubcommand, AGridTheViewerRefusesWritesNoPicture) {
    temp_dir dir;
    const std::string above =
        dir.write("above.grd", "DSAA\r\n2 2\r\n0 10\r\n0 10\r\n0 400\r\n1 400\r\n1 1\r\n");
    std::string err;
    // With --codes the cells are read as degrees, so the 400 in the south row lies beyond a full
    // turn.
    EXPECT_EQ(run_render({above, dir.file("codes.png"), "--codes", "--quiet"}, err), 1);
    EXPECT_EQ(err, "Value of the value are > 360\u00b0 in file: \n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("codes.png")));
}

// A link or a file under a name a writer might pick is never written
// through; the previous picture is replaced whole.
TEST(WritePng, NeverWritesThroughAFileBesideTheTarget) {
    grid_header header;
    header.ncols = header.nrows = 1;
    code_grid codes(1, 1, 0);
    auto picture = render_codes(header, codes);
    ASSERT_TRUE(picture);
    temp_dir dir;
    const std::string elsewhere = dir.write("elsewhere.txt", "not to be touched");
    const std::string target = dir.write("out.png", "old picture");
    for (const char* name : {"out.png.~png", ".out.png.tmp", "out.png~"})
        std::filesystem::create_symlink(elsewhere, dir.file(name));
    EXPECT_EQ(write_png(*picture, target), "");
    // A single cell gives 3 pixels. The old text is no PNG and would read back as width 0, so this
    // proves that the target was replaced.
    EXPECT_EQ(read_png(target).width, 3);
    EXPECT_EQ(read_bytes(elsewhere), "not to be touched");
    // The five entries are the target, the text file and the three links, so the writer added
    // nothing.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 5);
}

// libpng's own limit is a million pixels a side: a wider picture is refused
// with its size before it is drawn, and nothing is written.
TEST(RenderSubcommand, APictureTooWideForPngIsRefusedBeforeItIsDrawn) {
    temp_dir dir;
    std::string row;
    // Three pixels a cell make 1000002 pixels, just over the limit; one column less would give
    // 999999 and fit.
    for (int i = 0; i < 333334; ++i) row += "1 ";
    const std::string wide = dir.write(
        "wide.asc", "ncols 333334\nnrows 1\nxllcorner 0\nyllcorner 0\ncellsize 1\n" + row + "\n");
    std::string err;
    EXPECT_EQ(run_render({wide, dir.file("wide.png"), "--quiet"}, err), 1);
    EXPECT_EQ(err,
              "A picture of 1000002 x 3 pixels is larger than a PNG file can hold (at most "
              "1000000 x 1000000)\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("wide.png")));
}

}  // namespace
}  // namespace velmora::cli
