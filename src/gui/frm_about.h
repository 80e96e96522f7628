#pragma once
#include <QDialog>

class QLabel;

namespace velmora {

// "About VELMORA": the program's title, its version and the contact block.
// OK, Enter and Escape close it.
class frmAbout final : public QDialog {
    Q_OBJECT
  public:
    explicit frmAbout(QWidget* owner = nullptr);

  protected:
    void showEvent(QShowEvent* event) override;
};

}  // namespace velmora
