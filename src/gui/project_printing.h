#pragma once
#include <QString>
#include <functional>
#include <string>

#include "commands/program_state.h"
#include "platform/platform.h"

class QPainter;
class QPrinter;

namespace velmora {

// What goes wrong with the printer, as a number and a description.
struct printer_error {
    int number;
    const char* description;
};
inline constexpr printer_error printer_fault = {482, "Printer error"};
inline constexpr printer_error printer_missing = {
    484,
    "Problem getting printer information from the system. Make sure the printer is set up "
    "correctly."};

// "Error # ", the number with a blank in the place of its sign, then the
// description: "Error #  482Printer error".
std::string printer_error_text(const printer_error& error);

// Prints one line of the list: the key in bold at (key_left, top), the value
// in regular type at (value_left, top); positions in millimetres from the
// printable area's top left corner, top being the top of the text.
void print_key_value(QPainter& painter, const QString& key, const QString& value, double top,
                     double key_left, double value_left);

// The print command: validates the fields, lets the user choose the printer
// (a cancel ends the command quietly), and prints the project as a list of
// keys and values on one page. A printer failure is shown in an "Error" box.
void print_project(program_state& state, platform& ui, QPrinter& printer,
                   const std::function<bool(QPrinter&)>& choose_printer);

}  // namespace velmora
