/*
 * Keeps the recent-project list in QSettings: noting a path reads the stored list, moves that path
 * to the front, trims the list and writes it back.
 */
#include "recent_projects.h"

#include <QSettings>

#include "window_settings.h"

namespace velmora {

namespace {

constexpr const char* recent_key = "RecentProjects/Files";

QString application() { return QString::fromLatin1(settings_application); }

}  // namespace

QStringList with_recent_project(QStringList list, const QString& path) {
    list.removeAll(path);
    list.prepend(path);
    while (list.size() > recent_projects_kept) list.removeLast();
    return list;
}

QStringList read_recent_projects() {
    QStringList list = QSettings(application(), application())
                           .value(QString::fromLatin1(recent_key))
                           .toStringList();
    // Empty entries go before the trimming, so they take up none of the five places.
    list.removeAll(QString());
    while (list.size() > recent_projects_kept) list.removeLast();
    return list;
}

void note_recent_project(const QString& path) {
    if (path.isEmpty()) return;
    QSettings settings(application(), application());
    settings.setValue(QString::fromLatin1(recent_key),
                      with_recent_project(read_recent_projects(), path));
    // Writes the list out now instead of leaving it to a later event loop pass.
    settings.sync();
}

}  // namespace velmora
