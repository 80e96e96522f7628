#pragma once
#include <QString>
#include <QStringList>

namespace velmora {

// The File menu's list of the project files last opened or saved, kept in the
// per-user settings store beside the window's position (section
// "RecentProjects"), the most recent first.
inline constexpr int recent_projects_kept = 5;

// The list with path put first: an entry already there moves up, and the
// oldest go beyond recent_projects_kept.
QStringList with_recent_project(QStringList list, const QString& path);

QStringList read_recent_projects();
void note_recent_project(const QString& path);

}  // namespace velmora
