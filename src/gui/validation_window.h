#pragma once
#include <QWidget>
#include <optional>

#include "commands/validate_command.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace velmora {

class frmmain;

// Tools > "Validate against mapped events...": the project's reach at every
// cone slope of a list against mapped deposits or blocks, as velmora-cli
// validate computes it. Shows the summary, the table and the plot; "Use best
// slope" puts the slope with the highest TSS into the main window's cone
// slope field.
class validation_window final : public QWidget {
    Q_OBJECT
  public:
    explicit validation_window(frmmain& owner);

    // The fields, for the Browse buttons and the tests.
    QLineEdit& observed() { return *observed_; }
    QLineEdit& area() { return *area_; }
    QLineEdit& slopes() { return *slopes_; }
    const QTableWidget& table() const { return *table_; }
    const QLabel& summary() const { return *summary_; }

    // Runs the comparison with the main window's project; false when a
    // message ended it (shown on the main window's platform).
    bool compute();
    void use_best_slope();
    // "Save table..." writes the table as velmora-cli validate --out does,
    // "Save plot..." the picture as --plot does; each asks for the file and
    // answers whether it was written. Both wait for a comparison.
    bool save_table();
    bool save_plot();

  private:
    void browse(QLineEdit& field, const char* title);
    void show_outcome();
    // The file to save to, or nothing when cancelled or refused: never one
    // of the comparison's inputs.
    std::optional<std::string> ask_output(const char* title, const char* filter,
                                          const char* extension, const char* proposed);

    frmmain& owner_;
    QLineEdit* observed_ = nullptr;
    QLineEdit* area_ = nullptr;
    QLineEdit* slopes_ = nullptr;
    QLabel* summary_ = nullptr;
    QTableWidget* table_ = nullptr;
    QLabel* plot_ = nullptr;
    QPushButton* use_best_ = nullptr;
    QPushButton* save_table_ = nullptr;
    QPushButton* save_plot_ = nullptr;
    std::optional<validation_outcome> outcome_;
};

// Opens the window over the main window, shown.
validation_window* open_validation_window(frmmain& owner);

}  // namespace velmora
