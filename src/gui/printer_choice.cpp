/*
 * Runs Qt's print dialog on the caller's printer, which takes on the choices made when it is
 * accepted.
 */
#include "printer_choice.h"

#include <QPrintDialog>
#include <QPrinter>

namespace velmora {

[[nodiscard]] bool show_printer_dialog(QPrinter& printer, QWidget* owner) {
    QPrintDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("imprimantes"));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velmora
