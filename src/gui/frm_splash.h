#pragma once
#include <QWidget>

namespace velmora {

// The window shown while the program starts: its title, version, platform
// line, pictures and contact block, without a title bar or task-bar entry.
class frmSplash final : public QWidget {
    Q_OBJECT
  public:
    frmSplash();
};

}  // namespace velmora
