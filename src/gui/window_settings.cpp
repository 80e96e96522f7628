/*
 * Stores a window's outer frame as four texts in twips. write_window_settings() measures and
 * converts the frame, window_settings_entries() pairs each number with its key, and the pairs go
 * to the store in that order.
 */
#include "window_settings.h"

#include <QSettings>
#include <QWidget>
#include <charconv>

#include "twips.h"

namespace velmora {

std::array<std::pair<std::string, std::string>, 4> window_settings_entries(double left, double top,
                                                                           double width,
                                                                           double height) {
    // The shortest plain decimal that reads back as the same single-precision
    // number: 1575 stays 1575, and at an odd resolution 13.090909 keeps the
    // digits that seven significant ones would lose.
    auto text = [](double twips) {
        char buffer[64];
        // The cast to float comes first: the shortest text of the double would carry more digits.
        // 64 characters hold a float in fixed form, and to_chars writes no terminating null, so
        // the string ends at written.ptr.
        const auto written = std::to_chars(buffer, buffer + sizeof buffer,
                                           static_cast<float>(twips), std::chars_format::fixed);
        return std::string(buffer, written.ptr);
    };
    return {{{"MainLeft", text(left)},
             {"MainTop", text(top)},
             {"MainWidth", text(width)},
             {"MainHeight", text(height)}}};
}

void write_window_settings(const QWidget& window) {
    const double dpi = logical_dpi(&window);
    // The frame includes title bar and borders, unlike geometry().
    const QRect frame = window.frameGeometry();
    const auto entries = window_settings_entries(
        pixels_to_twips(frame.x(), dpi), pixels_to_twips(frame.y(), dpi),
        pixels_to_twips(frame.width(), dpi), pixels_to_twips(frame.height(), dpi));
    QSettings store(QString::fromLatin1(settings_application),
                    QString::fromLatin1(settings_application));
    store.beginGroup(QString::fromLatin1(settings_section));
    for (const auto& [key, value] : entries)
        store.setValue(QString::fromStdString(key), QString::fromStdString(value));
    store.endGroup();
    // Writes pending changes out now instead of leaving them to the event loop.
    store.sync();
}

}  // namespace velmora
