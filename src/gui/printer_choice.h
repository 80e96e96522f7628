#pragma once

class QPrinter;
class QWidget;

namespace velmora {

// The printer dialog: the user chooses the printer, its orientation and its
// settings for the printer given. False when the user cancels.
[[nodiscard]] bool show_printer_dialog(QPrinter& printer, QWidget* owner);

}  // namespace velmora
