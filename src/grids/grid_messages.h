/*
 * Holds the wording of the grid readers' and writers' refusals in one place, grouped by the format
 * or step that they concern. The constants are plain C strings, so one must become a std::string
 * before another text is joined to it. Some texts occur under two names or differ by a single
 * letter, so tell messages apart by constant and not by wording.
 */
#pragma once

namespace velmora::grid_messages {

// Texts of the grid readers' and writers' message boxes. They are shown as
// they stand, blanks and spelling included.

// Shared by the readers.
inline constexpr const char* file_opening_error = "File opening error!";
// read_grid_header puts this after the specific reason on every refusal, so it closes the list of
// messages and does not replace the cause.
inline constexpr const char* data_not_numeric = "Data not numeric!";
inline constexpr const char* too_many_points = "File contain too much points!";
inline constexpr const char* wrong_point_count = "Incorrect number of points!";
inline constexpr const char* invalid_number = "Invalid number IN FILE!";
inline constexpr const char* value_not_finite = "Data value is not a finite number!";
// Kept apart from the text above: 1e39 is finite as a double but exceeds the largest float, about
// 3.4e38.
inline constexpr const char* value_beyond_single = "Data value beyond the single precision range!";
// read_grid_header gives this when the file has fewer than 2 * cells - 1 bytes. A 3 x 2 header
// needs at least 11: six one-character values and five separators.
inline constexpr const char* file_too_small =
    "The file is too small for the number of cells in its header!";
inline constexpr const char* not_enough_memory = "Not enough memory for the grid!";
inline constexpr const char* too_many_cells = "The grid has too many cells!";
inline constexpr const char* size_out_of_range =
    "In header the number of columns or rows is out of range!";
// With 10 rows the valid indices are 0 to 9, so a window 8..10 is refused, while the empty window
// 5..4 reads only the header.
inline constexpr const char* window_outside = "The rows asked for lie outside the grid!";

// ESRI header.
inline constexpr const char* esri_header_line = " Incorrect header in line ";
inline constexpr const char* esri_keyword_alone =
    "Please each header must be alone on one line without blank!";
// Same wording as surfer_size, and one letter away from esri_number below; a change to one does
// not reach the others.
inline constexpr const char* esri_ncols = "In header the number of rows or lines are inccorect!";
inline constexpr const char* esri_number = "In header the number of rows or lines are incorrect!";
inline constexpr const char* esri_nodata = "In header the Nodata value is incorrect!";
inline constexpr const char* esri_header_lines = "Invalid number of header lines!";
inline constexpr const char* esri_size_below_one =
    "In header the number of columns or rows is below 1!";
inline constexpr const char* esri_cell_size = "In header the cell size is not above 0!";

// Surfer header.
inline constexpr const char* surfer_first_line = " Incorrect first  header line!";
inline constexpr const char* surfer_tag = " Incorrect first line header header!";
inline constexpr const char* surfer_second_line = " Incorrect second header line!";
inline constexpr const char* surfer_size = "In header the number of rows or lines are inccorect!";
inline constexpr const char* surfer_third_line = " Incorrect third header line!";
inline constexpr const char* surfer_x_limits = "In header min or max. X ar Incorrect!";
inline constexpr const char* surfer_fourth_line = " Incorrect fourth header line!";
inline constexpr const char* surfer_y_limits = "In header min or max. y ar Incorrect!";
inline constexpr const char* surfer_fifth_line = " Incorrect fifth header line!";
inline constexpr const char* surfer_z_limits = "In header min or max. Z are incorrect!";
inline constexpr const char* surfer_too_small = " Too small points number!";
inline constexpr const char* surfer_limits =
    "One of the upper limits is smaller than the lower limit!";
inline constexpr const char* surfer_header_ends = "The file ends inside its header!";
inline constexpr const char* header_beyond_single =
    "In header a number is beyond the single precision range!";

// Writers.
inline constexpr const char* surfer_range = "There is not intersection with topography!";
// The French wording of the message above; the two are separate constants, so a change of meaning
// has to be made in both.
inline constexpr const char* esri_range = "Il n'y a pas d'intersection avec la topographie!";
inline constexpr const char* grid_size_mismatch = "The grid does not match its header!";

}  // namespace velmora::grid_messages
