#pragma once
#include <QObject>
#include <QPointer>

class QWidget;

namespace velmora {

// Keeps the user out of the program's windows while a command runs: clicks,
// keys, shortcuts and close requests are thrown away, except those meant for
// a modal dialog the command itself has put up (and that dialog's popups).
// Commands run to their end inside one event handler, so nothing else may
// start meanwhile. Two inputs stay live to stop long work: Escape anywhere
// outside a dialog, and clicks on the window's stop button; either one
// records a stop request that the progress display takes at the next row.
class input_blocker final : public QObject {
    Q_OBJECT
  public:
    explicit input_blocker(QObject* parent = nullptr);
    ~input_blocker() override;

    [[nodiscard]] bool active() const { return depth_ > 0; }

    // The button whose clicks pass while a command runs; clicking it asks
    // the command to stop.
    void set_stop_button(QWidget* button) { stop_button_ = button; }
    void request_stop() {
        if (active()) stop_requested_ = true;
    }
    // True once after Escape or the stop button during the running command.
    [[nodiscard]] bool take_stop_request() {
        const bool requested = stop_requested_;
        stop_requested_ = false;
        return requested;
    }

    // Marks one running command for its lifetime.
    class command_scope {
      public:
        explicit command_scope(input_blocker& blocker);
        ~command_scope();
        command_scope(const command_scope&) = delete;
        command_scope& operator=(const command_scope&) = delete;

      private:
        input_blocker& blocker_;
    };

  protected:
    bool eventFilter(QObject* target, QEvent* event) override;

  private:
    [[nodiscard]] bool meant_for_stop_button(QObject* target, QEvent* event) const;

    int depth_ = 0;
    bool stop_requested_ = false;
    QPointer<QWidget> stop_button_;
};

}  // namespace velmora
