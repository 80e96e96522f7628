#pragma once
#include <QString>
#include <QWidget>

namespace velmora {

// The view window's legend: the lowest value, the viewer's colour ramp from
// that value to the highest, and the highest value, on one line. White on
// the picture is a cell outside the range, empty, or in the lowest step.
class value_legend final : public QWidget {
    Q_OBJECT
  public:
    explicit value_legend(QWidget* parent = nullptr);

    void set_range(double low, double high);
    const QString& low_text() const { return low_; }
    const QString& high_text() const { return high_; }
    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString low_;
    QString high_;
};

}  // namespace velmora
