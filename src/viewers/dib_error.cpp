/*
 * Builds the message line, with the number as eight zero-padded upper-case hex digits.
 */
#include "viewers/dib_error.h"

#include <cstdio>

namespace velmora {

std::string describe(const dib_error& error) {
    char number[16];
    std::snprintf(number, sizeof number, "%08X", static_cast<unsigned>(error.number));
    return std::string("Error &H") + number + " (" + error.source + "): " + error.description;
}

}  // namespace velmora
