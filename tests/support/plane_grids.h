#pragma once
#include <string>

// An ESRI ASCII grid of cols by rows cells of 10 m at Swiss national
// coordinates, with CR LF line ends; cells holds the data lines, north first.
inline std::string esri(int cols, int rows, const std::string& cells) {
    return "ncols " + std::to_string(cols) + "\r\nnrows " + std::to_string(rows) +
           "\r\nxllcorner 2600000\r\nyllcorner 1200000\r\ncellsize 10\r\n"
           "NODATA_value -9999\r\n" +
           cells;
}

// A plane falling 10 m per 10 m cell towards the south (45 degrees), 3
// columns by 4 rows; the northern row lies at 130 m.
inline const std::string plane_dem =
    esri(3, 4, "130 130 130\r\n120 120 120\r\n110 110 110\r\n100 100 100\r\n");

// One source in the middle of the plane's northern row.
inline const std::string one_source =
    esri(3, 4, "-9999 1 -9999\r\n-9999 -9999 -9999\r\n-9999 -9999 -9999\r\n-9999 -9999 -9999\r\n");
