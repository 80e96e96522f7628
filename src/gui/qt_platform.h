#pragma once
#include <QPointer>
#include <chrono>
#include <string>
#include <vector>

#include "platform/platform.h"

class QAbstractButton;
class QFileDialog;
class QLabel;
class QProgressBar;
class QWidget;

namespace velmora {

class input_blocker;

// The desktop side of the platform layer: Qt message boxes, the common file
// dialog, the input box, and the progress display on the main window's gauge
// and first status panel. Dialogs are modal to the owner window. With an input
// blocker, a long work's repaints also take the user's stop request: the stop
// button shows beside the gauge, and show_progress or keep_alive throws
// work_stopped at the first call after the request.
class qt_platform final : public platform {
  public:
    qt_platform(QWidget* owner, QProgressBar* gauge, QLabel* status_panel,
                input_blocker* blocker = nullptr, QAbstractButton* stop_button = nullptr);
    ~qt_platform() override;

    void show_message(const std::string& text, message_icon icon,
                      const std::string& title = {}) override;
    file_choice ask_file(const file_request& request) override;
    std::optional<std::string> input_box(const std::string& prompt, const std::string& title,
                                         const std::string& default_text) override;
    [[nodiscard]] bool file_exists(const std::string& path) override;
    [[nodiscard]] question_answer ask_yes_no_cancel(const std::string& text,
                                                    const std::string& title = {}) override;
    void show_progress(const std::string& text, int position, bool visible) override;
    void end_progress() override;
    void keep_alive() override;
    // Beside the other warnings of the same work, where it stays after the
    // work has ended until the next work starts: in the warning panel when
    // there is one (hidden while there is none to show), else in the status
    // panel once the work has ended.
    void show_warning(const std::string& text) override;
    void set_warning_panel(QLabel* panel);

    // The one file dialog every command shares; it keeps the last folder.
    QFileDialog& common_dialog();
    // The parent of a message box: the program's window the user is in.
    QWidget* front_window() const;

  private:
    void paint_now();
    void show_warnings();

    QPointer<QWidget> owner_;
    QPointer<QProgressBar> gauge_;
    QPointer<QLabel> status_panel_;
    QPointer<QLabel> warning_panel_;
    QPointer<input_blocker> blocker_;
    QPointer<QAbstractButton> stop_button_;
    QPointer<QFileDialog> dialog_;
    std::chrono::steady_clock::time_point last_paint_{};
    std::vector<std::string> warnings_;  // of the work under way or last ended
    bool working_ = false;
};

}  // namespace velmora
