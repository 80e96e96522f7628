/*
 * Covers the way from the text of a hazard matrix to classes per cell and zones of cells. The
 * matrix tests read text into periods, energies and boxes, write it back as a record and check the
 * wording of each refusal. The class test then sets frequencies on and just below the limits of
 * the default matrix, and the zone test groups a drawn grid of classes. Both of these pass one
 * frequency grid per matrix row, strongest intensity first, in the order of the matrix's energies.
 */
#include "tools/hazard_classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tools/hazard_matrix.h"

namespace velmora {
namespace {

using hc = hazard_class;

TEST(HazardMatrix, TheShippedFileIsTheDefault) {
    std::ifstream in(std::string(VELMORA_SOURCE_DIR) + "/examples/hazard/hazard_matrix.csv");
    std::stringstream text;
    text << in.rdbuf();
    // The comparison is byte for byte, so an edit to the file or to the built-in text has to be
    // made in both, spaces and line ends included.
    EXPECT_EQ(text.str(), default_hazard_matrix_text());
    const hazard_matrix& m = default_hazard_matrix();
    EXPECT_EQ(m.periods, (std::vector<double>{30, 100, 300, INFINITY}));
    EXPECT_EQ(m.energies, (std::vector<double>{300, 30, 0}));
    EXPECT_EQ(m.boxes[1], (std::vector<hc>{hc::high, hc::medium, hc::medium, hc::residual}));
    // The energies come back ascending and without the 0, whereas the matrix itself lists them
    // from the strongest row down.
    EXPECT_EQ(matrix_energies(m), (std::vector<double>{30, 300}));
}

TEST(HazardMatrix, ARecordOfTheMatrixReadsBackAsTheMatrix) {
    const matrix_reading own =
        read_hazard_matrix("a,b,10,inf\nany,0,high,low\nbig,250.5,none,medium\n");
    ASSERT_FALSE(own.problem);
    const std::string record = matrix_record(own.matrix);
    // The record is a single line: rows are joined by "; " and the header gets fixed labels, so
    // the "a,b" of the input is lost. That is why the comparison below covers periods, energies,
    // boxes and intensities but no header labels.
    EXPECT_EQ(record, "intensity,lowest energy kJ,10,inf; any,0,high,low; big,250.5,none,medium");
    const matrix_reading back = read_matrix_record(record);
    ASSERT_FALSE(back.problem) << *back.problem;
    EXPECT_EQ(back.matrix.periods, own.matrix.periods);
    EXPECT_EQ(back.matrix.energies, own.matrix.energies);
    EXPECT_EQ(back.matrix.boxes, own.matrix.boxes);
    EXPECT_EQ(back.matrix.intensities, own.matrix.intensities);
}

TEST(HazardMatrix, RefusesWhatIsNotAMatrix) {
    struct row {
        const char* text;
        const char* problem;
    };
    const row rows[] = {
        {"", "no intensity: give one line per intensity class"},
        {"a,b\n", "line 1: give two labels and the longest return period of each column [years]"},
        {"a,b,30,x\n", "line 1: return period \"x\": give years above 0, or inf"},
        {"a,b,0\n", "line 1: return period \"0\": give years above 0, or inf"},
        {"a,b,100,30\n", "line 1: the return periods must ascend"},
        {"a,b,30,30\n", "line 1: the return periods must ascend"},
        {"a,b,30\nweak,0,low,low\n",
         "line 2: an intensity needs its name, its lowest energy and 1 classes"},
        {"a,b,30\nweak,-1,low\n", "line 2: lowest energy \"-1\": give kJ, 0 or more"},
        {"a,b,30\nweak,0,low\nalso,0,high\n",
         "line 3: two intensities with the same lowest energy"},
        {"a,b,30\n\nweak,0,red\n",
         "line 3: class \"red\": give none, residual, low, medium or high"},
        {"a,b,30\n", "no intensity: give one line per intensity class"},
    };
    for (const row& r : rows) {
        const matrix_reading read = read_hazard_matrix(r.text);
        ASSERT_TRUE(read.problem) << r.text;
        EXPECT_EQ(*read.problem, r.problem);
    }
    // Blanks around a field and CR LF line ends are no fault: " weak " is stored as "weak" and "
    // 0.5 " as 0.5.
    const matrix_reading fine = read_hazard_matrix("a , b, 10 ,inf\r\n weak , 0.5 , low, none\r\n");
    // The message is streamed only when the assertion fails, so the empty optional is not
    // dereferenced when the matrix is fine.
    ASSERT_FALSE(fine.problem) << *fine.problem;
    EXPECT_EQ(fine.matrix.intensities, std::vector<std::string>{"weak"});
    EXPECT_EQ(fine.matrix.energies, std::vector<double>{0.5});
}

TEST(HazardClasses, EachCellTakesTheHighestBoxThatApplies) {
    // The grids hold floats, so the limits are rounded to float too. A cell can then sit exactly
    // on a limit, and std::nextafter gives the closest rarer frequency, which must fall into the
    // next column.
    const float t30 = static_cast<float>(1.0 / 30);
    const float t100 = static_cast<float>(1.0 / 100);
    const float t300 = static_cast<float>(1.0 / 300);
    struct row {
        float all, e30, e300;  // frequencies [a year]
        std::int32_t expected;
    };
    // Each row is the highest of three boxes. With 0.5, 0.5 and just under 1/300, the strong row
    // alone would not give high, but the medium row sees a block every 2 years, in its column up
    // to 30 years, and gives high, 4.
    const row rows[] = {
        {0, 0, 0, 0},                                   // no block arrives
        {1e-6f, 0, 0, 1},                               // residual: any block at all
        {t300, 0, 0, 2},                                // weak, once in 300 years: low
        {std::nextafter(t300, 0.0f), 0, 0, 1},          // just rarer: residual
        {t30, 0, 0, 3},                                 // weak, once in 30 years: medium
        {std::nextafter(t30, 0.0f), 0, 0, 2},           // just rarer: low
        {0.5f, t100, 0, 3},                             // medium, 30-100: medium
        {0.5f, t30, 0, 4},                              // medium, 1-30: high
        {0.5f, std::nextafter(t30, 0.0f), 0, 3},        // medium, just rarer: medium
        {0.5f, 0.5f, t300, 4},                          // strong, 100-300: high
        {0.5f, 0.5f, std::nextafter(t300, 0.0f), 4},    // medium 1-30 still high
        {1e-3f, 1e-3f, std::nextafter(t300, 0.0f), 1},  // everything rarer: residual
        {-1, 0, 0, no_hazard_data},                     // empty DEM cell
        {-9999, 0, 0, no_hazard_data},                  // the grid's NODATA
    };
    const std::int32_t n = static_cast<std::int32_t>(std::size(rows));
    value_grid all(1, n), e30(1, n), e300(1, n);
    for (std::int32_t i = 0; i < n; ++i) {
        all(0, i) = rows[i].all;
        e30(0, i) = rows[i].e30;
        e300(0, i) = rows[i].e300;
    }
    grid_header header;
    header.nrows = 1;
    header.ncols = n;
    header.nodata = -9999;
    // The matrix's rows: strong (300 kJ), medium (30 kJ), weak (any block).
    const std::vector<const value_grid*> frequencies{&e300, &e30, &all};
    code_grid classes;
    silent_progress quiet;
    // The grid all goes in twice: as the first argument and, through the pointers, as the weakest
    // row. The vector only points at the grids, so they must outlive the call.
    hazard_classes(all, frequencies, header, default_hazard_matrix(), classes, quiet);
    for (std::int32_t i = 0; i < n; ++i)
        EXPECT_EQ(classes(0, i), rows[i].expected)
            << "cell " << i << ": " << rows[i].all << " " << rows[i].e30 << " " << rows[i].e300;
}

TEST(HazardZones, CellsOfOneClassThatShareASideMakeOneZone) {
    // Row 0 is the southern row; 255 an empty cell.
    const std::int32_t cells[4][6] = {
        {4, 4, 0, 3, 3, 255},
        {4, 0, 4, 3, 0, 1},
        {0, 4, 4, 4, 3, 1},
        {2, 2, 0, 0, 3, 1},
    };
    code_grid classes(4, 6);
    value_grid all(4, 6, 0.001f), e30(4, 6, 0.0f), e300(4, 6, 0.0f);
    for (std::int32_t r = 0; r < 4; ++r)
        for (std::int32_t c = 0; c < 6; ++c) classes(r, c) = cells[r][c];
    // Single cells are raised to show that a zone takes its largest values from any of its cells.
    // The third zone gets 0.25 from (2, 2) and 300 kJ from (1, 2), where 1e-4 a year is enough to
    // count; the 30 kJ at (2, 3) is outdone.
    all(2, 2) = 0.25f;
    e30(2, 3) = 0.01f;
    e300(1, 2) = 1e-4f;
    all(0, 3) = 0.5f;
    const std::vector<const value_grid*> frequencies{&e300, &e30, &all};
    const zone_map map = hazard_zones(classes, all, frequencies, default_hazard_matrix());
    struct expected_zone {
        hc level;
        std::int64_t cells;
        float frequency;
        double energy;
    };
    // In the order of their first cells: the corner 4s, the 3s in row 0,
    // the 4s touching the corner ones only by a corner, the 1s, the 3s
    // above, the 2s.
    const expected_zone expected[] = {
        {hc::high, 3, 0.001f, 0},     {hc::medium, 3, 0.5f, 0},   {hc::high, 4, 0.25f, 300},
        {hc::residual, 3, 0.001f, 0}, {hc::medium, 2, 0.001f, 0}, {hc::low, 2, 0.001f, 0},
    };
    ASSERT_EQ(map.zones.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(map.zones[i].level, expected[i].level) << i;
        EXPECT_EQ(map.zones[i].cells, expected[i].cells) << i;
        EXPECT_EQ(map.zones[i].largest_frequency, expected[i].frequency) << i;
        EXPECT_EQ(map.zones[i].highest_energy, expected[i].energy) << i;
    }
    // Labels count from 1, so label 3 belongs to map.zones[2]. Cells of class 0 and empty cells
    // have label 0, in no zone.
    EXPECT_EQ(map.labels(0, 0), 1);
    EXPECT_EQ(map.labels(1, 2), 3);
    EXPECT_EQ(map.labels(0, 5), 0);
    EXPECT_EQ(map.labels(0, 2), 0);
    // The counts run from class 0 to class 4 and add up to 23 of the 24 cells, since the empty
    // cell is left out.
    EXPECT_EQ(class_cell_counts(classes), (std::vector<std::int64_t>{6, 3, 2, 5, 7}));
}

}  // namespace
}  // namespace velmora
