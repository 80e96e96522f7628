/*
 * Prints the project's parameters through QPainter. print_project checks the state, lets the user
 * choose the printer, has print_layout place the lines in millimetres and draws each with
 * print_key_value. Layout and drawing share print_font and pixels_per_mm, so the measured sizes
 * match what is printed. Printer failures are shown as a message.
 */
#include "project_printing.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include "commands/project_commands.h"
#include "grids/coordinate_system.h"
#include "project/print_layout.h"

namespace velmora {

namespace {

constexpr double millimetres_per_inch = 25.4;
constexpr double print_points = 10;

QFont print_font(bool bold) {
    QFont font;
    font.setPointSizeF(print_points);
    font.setFamily(QStringLiteral("Arial"));
    font.setBold(bold);
    return font;
}

// Device pixels per millimetre of the painter's device.
double pixels_per_mm(const QPaintDevice& device) {
    // At 600 dots per inch this gives about 23.6, so 10 mm become 236 pixels.
    return device.logicalDpiX() / millimetres_per_inch;
}

}  // namespace

// The sign has a place of its own: -5 reads "Error # -5", while 5 has a blank there and so two
// spaces before it. The description follows directly.
std::string printer_error_text(const printer_error& error) {
    const std::string sign = error.number < 0 ? "-" : " ";
    return "Error # " + sign + std::to_string(error.number < 0 ? -error.number : error.number) +
           error.description;
}

void print_key_value(QPainter& painter, const QString& key, const QString& value, double top,
                     double key_left, double value_left) {
    const double scale = pixels_per_mm(*painter.device());
    // Texts are placed by the top of their line; the painter wants a baseline.
    auto put = [&](const QString& text, double left, bool bold) {
        painter.setFont(print_font(bold));
        // Measured on the painter's device, so the ascent is in the same pixels as top * scale.
        const double ascent = QFontMetricsF(painter.font(), painter.device()).ascent();
        painter.drawText(QPointF(left * scale, top * scale + ascent), text);
    };
    put(key, key_left, true);
    put(value, value_left, false);
}

void print_project(program_state& state, platform& ui, QPrinter& printer,
                   const std::function<bool(QPrinter&)>& choose_printer) {
    if (!validate_state(state, ui)) return;
    if (!choose_printer(printer)) return;

    auto fail = [&ui](const printer_error& error) {
        ui.show_message(printer_error_text(error), message_icon::critical, "Error");
    };
    if (!printer.isValid()) {
        fail(printer_missing);
        return;
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        fail(printer_fault);
        return;
    }
    // Read only after the dialog, which may have changed the paper or its orientation.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    const double scale = pixels_per_mm(printer);
    // Gives sizes in millimetres, the unit of the area and of the printed lines' positions.
    const text_measure measure = [&printer, scale](const std::string& text, bool bold) {
        const QFontMetricsF metrics(print_font(bold), &printer);
        return text_size{metrics.horizontalAdvance(QString::fromStdString(text)) / scale,
                         metrics.height() / scale};
    };
    const std::string system =
        coordinate_system_name(coordinate_system_of_file(state.parameters.dem_file_name));
    for (const printed_line& line :
         print_layout(state.parameters, area.width(), area.height(), measure, system))
        print_key_value(painter, QString::fromStdString(line.key),
                        QString::fromStdString(line.value), line.top, line.key_left,
                        line.value_left);
    // Ending the painter finishes the print job, so some failures show only here.
    if (!painter.end() || printer.printerState() == QPrinter::Error) fail(printer_fault);
}

}  // namespace velmora
