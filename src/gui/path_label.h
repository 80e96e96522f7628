#pragma once
#include <QLabel>

namespace velmora {

// A file path in a sunken field: text() keeps the whole path, the field shows
// it cut in the middle ("/home/…/output/velocity.asc") when it does not fit,
// so that the file's name stays visible, and the whole path as its tooltip.
class path_label final : public QLabel {
    Q_OBJECT
  public:
    explicit path_label(QWidget* parent = nullptr);

    void set_path(const QString& path);
    // The text as the field draws it at its present width.
    QString shown_text() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace velmora
