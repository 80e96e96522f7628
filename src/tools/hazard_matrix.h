#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The intensity x frequency matrix of a hazard map. Each row is an intensity
// class, named by the lowest energy of its blocks (0: any block); each column
// a class of return periods, named by its longest return period in years
// (infinite for the open class past the last limit). A box (row k, column j)
// applies to a cell when blocks of at least row k's energy arrive there at
// least once in column j's longest return period: the frequency of E ≥ E_k
// is at least 1/T_j (above 0 for the open class). The cell takes the highest
// hazard of the boxes that apply.
//
// As a CSV file: a first line of two labels and the columns' longest return
// periods ("inf" for the open class), ascending; then one line per intensity:
// its name, its lowest energy in kJ, and the hazard of each box (none,
// residual, low, medium, high).

namespace velmora {

// Hazard classes as the class grid codes them, lowest first.
enum class hazard_class : std::int32_t { none = 0, residual = 1, low = 2, medium = 3, high = 4 };

inline constexpr std::int32_t hazard_class_count = 5;
// The class grid's code of an empty DEM cell.
inline constexpr std::int32_t no_hazard_data = 255;

struct class_colour {
    const char* name;  // as the matrix file names it
    unsigned char red, green, blue;
};

// The colour of each class, by code: white, yellow-white, yellow, blue, red.
const class_colour& colour_of(hazard_class c);

struct hazard_matrix {
    std::vector<std::string> intensities;          // row names, as the file gives them
    std::vector<double> energies;                  // lowest energy of each row [kJ]
    std::vector<double> periods;                   // longest return period of each column [years]
    std::vector<std::vector<hazard_class>> boxes;  // [row][column]
};

// The matrix of the Swiss staircase (examples/hazard/hazard_matrix.csv).
const hazard_matrix& default_hazard_matrix();
std::string_view default_hazard_matrix_text();

// Reads a matrix from CSV text; the problem in words (with the line number)
// when the text is not a matrix: a number that does not parse, periods not
// ascending or not above 0, an energy below 0 or repeated, a class name
// unknown, a line of the wrong length, no intensity at all.
struct matrix_reading {
    hazard_matrix matrix;
    std::optional<std::string> problem;
};
matrix_reading read_hazard_matrix(std::string_view text);

// The matrix in one line, its rows apart by "; ", as a grid's records hold
// it; and read back.
std::string matrix_record(const hazard_matrix& m);
matrix_reading read_matrix_record(std::string_view record);

// The energies above 0 the matrix needs frequencies of, ascending, each once.
std::vector<double> matrix_energies(const hazard_matrix& m);

// The name of a class as the matrix file writes it.
const char* class_name(hazard_class c);

}  // namespace velmora
