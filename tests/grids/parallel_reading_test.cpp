// Text grids read by blocks on several threads must give what one pass
// through the file gives: the same values to the bit, the same z range and,
// for a refused file, the same first message.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "grid_file_fixture.h"
#include "grids/grid_read_options.h"

namespace velmora {
namespace {

using testing::cells_of;

struct reading {
    bool ok = false;
    grid_header header;
    value_grid values;
    scripted_platform ui;
};

reading read_with(const std::string& path, const grid_read_options& options) {
    reading r;
    r.ok = show_outcome(r.ui, read_grid(r.ui, r.values, r.header, "g", path, options));
    return r;
}

std::vector<std::string> messages_of(const scripted_platform& ui) {
    std::vector<std::string> out;
    for (const auto& e : ui.messages()) out.push_back(e.text);
    return out;
}

std::uint32_t bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::vector<std::uint32_t> bits_of(const value_grid& g) {
    std::vector<std::uint32_t> out;
    for (float f : cells_of(g)) out.push_back(bits(f));
    return out;
}

// Threads and block sizes that put block ends everywhere: inside fields,
// between a CR and its LF, inside lines of separators.
const std::vector<grid_read_options> split_readings = {{2, 1}, {3, 2},  {4, 3},   {3, 5},
                                                       {5, 7}, {2, 64}, {8, 1000}};

void expect_same_as_one_pass(const std::string& path, const std::string& what,
                             const std::vector<grid_read_options>& readings = split_readings) {
    const reading one = read_with(path, {1, 0});
    for (const grid_read_options& o : readings) {
        SCOPED_TRACE(what + ", " + std::to_string(o.threads) + " threads, blocks of " +
                     std::to_string(o.block_bytes));
        const reading split = read_with(path, o);
        ASSERT_EQ(split.ok, one.ok);
        EXPECT_EQ(messages_of(split.ui), messages_of(one.ui));
        if (!one.ok) {
            EXPECT_EQ(split.values.size(), one.values.size());  // released to its stub
            continue;
        }
        EXPECT_EQ(bits_of(split.values), bits_of(one.values));
        EXPECT_EQ(bits(static_cast<float>(split.header.zmin)),
                  bits(static_cast<float>(one.header.zmin)));
        EXPECT_EQ(bits(static_cast<float>(split.header.zmax)),
                  bits(static_cast<float>(one.header.zmax)));
        // The reading ends with the progress display cleared, as one pass does.
        const auto steps = testing::progress_of(split.ui);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), (testing::progress_step{"", 0, true}));
    }
}

struct text_case {
    const char* name;
    const char* file;  // ".asc" or ".grd"
    std::string bytes;
};

std::string esri_header(int ncols, int nrows) {
    return "ncols " + std::to_string(ncols) + "\nnrows " + std::to_string(nrows) +
           "\nxllcorner 0\nyllcorner 0\ncellsize 5\nNODATA_value -9999\n";
}

std::string surfer_header(int ncols, int nrows) {
    return "DSAA\r\n" + std::to_string(ncols) + " " + std::to_string(nrows) +
           "\r\n0 10\r\n0 10\r\n-5 5000\r\n";
}

TEST(ParallelReading, CasesGiveWhatOnePassGives) {
    const std::string long_number = std::string(4095, '0') + "7";  // longest field read as a number
    const std::string too_long = std::string(4097, '1');
    const std::vector<text_case> cases = {
        {"esri plain", ".asc", esri_header(3, 2) + "1 2 3\n4 5 6\n"},
        {"esri CR LF and CR", ".asc", esri_header(3, 2) + "1\t2;3\r\n4\r5\r\n\r\n6"},
        {"esri one line", ".asc", esri_header(3, 2) + "1.5 -0 0 +2 1e3 -7.25E-2"},
        {"esri longest number", ".asc", esri_header(2, 1) + long_number + " 1\n"},
        {"esri field too long", ".asc", esri_header(2, 1) + "1 " + too_long + "\n"},
        {"esri not numeric", ".asc", esri_header(2, 2) + "1 2\n3 x4\n"},
        {"esri not finite", ".asc", esri_header(2, 2) + "1 inf 3 4\n"},
        {"esri beyond single", ".asc", esri_header(2, 2) + "1 2 1e39 4\n"},
        {"esri too many", ".asc", esri_header(2, 2) + "1 2 3 4 5\n"},
        {"esri too many before a bad one", ".asc", esri_header(2, 1) + "1 2 3 bad\n"},
        {"esri bad one at the last place", ".asc", esri_header(2, 1) + "1 bad 3\n"},
        {"esri too few", ".asc", esri_header(2, 2) + "1 2 3\n"},
        {"esri no data", ".asc", esri_header(2, 2)},
        {"esri max on -0 and 0", ".asc", esri_header(2, 2) + "-0 0 -0 0\n"},
        {"surfer plain", ".grd", surfer_header(2, 2) + "1 2\r\n3 4\r\n"},
        {"surfer blank lines", ".grd", surfer_header(2, 2) + "\r\n  \r\n1 2\r\n\r\n3 4\r\n  "},
        {"surfer separators only", ".grd", surfer_header(2, 2) + "1 2\r\n ; \r\n3 4\r\n"},
        {"surfer separators at the end", ".grd", surfer_header(2, 2) + "1 2 3 4\r\n\t;"},
        {"surfer separators on a value line", ".grd", surfer_header(2, 2) + "1;2;\r\n;3;4\r\n"},
        {"surfer too many then separators", ".grd", surfer_header(2, 2) + "1 2 3 4 5\n;\n"},
        {"surfer separators then too many", ".grd", surfer_header(2, 2) + "1 2 3 4\n;\n5\n"},
        {"surfer not numeric", ".grd", surfer_header(2, 2) + "1 2 3 four\r\n"},
        {"surfer too few", ".grd", surfer_header(2, 2) + "1 2 3\r\n"},
    };
    temp_dir dir;
    for (const text_case& c : cases)
        expect_same_as_one_pass(dir.write(std::string("g") + c.file, c.bytes), c.name);
}

// Random files of every shape the readers accept or refuse.
// Values of every written form, separators and line ends of every kind, empty
// lines and, in a faulty file, now and then a field that is refused.
std::string random_data(std::mt19937& rng, int values, bool surfer, bool faulty, bool long_fields) {
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    static const char* separators[] = {" ", "\t", ";", "  ", " ;\t"};
    static const char* line_ends[] = {"\n", "\r\n", "\r"};
    static const char* refused[] = {"x1", "nan", "3e40", "1.2.3"};
    std::string out;
    for (int i = 0; i < values; ++i) {
        if (faulty && pick(40) == 0) {
            out += pick(3) || !long_fields ? refused[pick(4)] : std::string(4097 + pick(5), '2');
        } else {
            switch (pick(9)) {
                case 0:
                    out += std::to_string(pick(4000) - 1000);
                    break;
                case 1:
                    out += (pick(2) ? "+" : "-") + std::to_string(pick(99)) + "E" +
                           std::to_string(pick(20) - 10);
                    break;
                case 2:
                    out += pick(2) ? "-0" : "0.0";
                    break;
                case 3:
                    // Fields longer than most blocks, up to the longest one read.
                    if (long_fields && pick(8) == 0) {
                        out += std::string(4090 + pick(6), '0') + "5";
                        break;
                    }
                    [[fallthrough]];
                default:
                    out += std::to_string(pick(100000)) + "." + std::to_string(pick(1000));
            }
        }
        out += separators[pick(5)];
        if (pick(4) == 0) out += line_ends[pick(3)];
        if (pick(25) == 0) out += std::string(" ") + line_ends[pick(3)];
        if (surfer && faulty && pick(60) == 0) out += ";\r\n";
    }
    return out;
}

TEST(ParallelReading, RandomFilesGiveWhatOnePassGives) {
    std::mt19937 rng(20261231);
    temp_dir dir;
    int accepted = 0;
    for (int round = 0; round < 120; ++round) {
        const bool surfer = round % 2 == 1;
        const int ncols = std::uniform_int_distribution<int>(2, 9)(rng);
        const int nrows = std::uniform_int_distribution<int>(2, 9)(rng);
        const int values =
            ncols * nrows + (round % 5 == 0 ? std::uniform_int_distribution<int>(-1, 1)(rng) : 0);
        const std::string bytes =
            (surfer ? surfer_header(ncols, nrows) : esri_header(ncols, nrows)) +
            random_data(rng, values, surfer, round % 3 == 0, round % 8 < 2);
        const std::string path = dir.write(surfer ? "r.grd" : "r.asc", bytes);
        // Blocks of one byte and of a whole long field are in the table above.
        expect_same_as_one_pass(path, "round " + std::to_string(round),
                                {{2, 3}, {3, 7}, {5, 64}, {8, 1000}, {4, 5000}});
        accepted += read_with(path, {1, 0}).ok;
    }
    // Both kinds of file stand in the mix.
    EXPECT_GT(accepted, 40);
    EXPECT_LT(accepted, 110);
}

// A file large enough that the default reading splits it over the threads.
TEST(ParallelReading, LargeFileByDefaultGivesWhatOnePassGives) {
    const int n = 900;
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> height(-50.0f, 3500.0f);
    std::string bytes = esri_header(n, n);
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) bytes += std::to_string(height(rng)) + " ";
        bytes += "\r\n";
    }
    ASSERT_GT(bytes.size(), std::size_t{4} << 20);
    temp_dir dir;
    const std::string path = dir.write("big.asc", bytes);
    const reading one = read_with(path, {1, 0});
    const reading all = read_with(path, {});
    ASSERT_TRUE(one.ok);
    ASSERT_TRUE(all.ok);
    EXPECT_EQ(bits_of(all.values), bits_of(one.values));
    EXPECT_EQ(all.header.zmin, one.header.zmin);
    EXPECT_EQ(all.header.zmax, one.header.zmax);
}

}  // namespace
}  // namespace velmora
