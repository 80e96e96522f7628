#include "window_settings.h"

#include <QSettings>
#include <QWidget>

#include "grids/number_text.h"
#include "twips.h"

namespace velmora {

std::array<std::pair<std::string, std::string>, 4> window_settings_entries(double left, double top,
                                                                           double width,
                                                                           double height) {
    auto text = [](double twips) { return short_form(static_cast<float>(twips)); };
    return {{{"MainLeft", text(left)},
             {"MainTop", text(top)},
             {"MainWidth", text(width)},
             {"MainHeight", text(height)}}};
}

void write_window_settings(const QWidget& window) {
    const double dpi = logical_dpi(&window);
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
    store.sync();
}

}  // namespace velmora
