#pragma once
#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "commands/program_state.h"
#include "input_blocker.h"
#include "platform/platform.h"

class QAction;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QToolBar;

namespace velmora {

class qt_platform;
class path_label;

// The main window: the project's fields, the File, Tools, View and About
// menus, the toolbar, the progress bar and the status bar. Every command runs
// to its end inside the click that starts it, with the window's fields copied
// into the program state before and shown from it after.
class frmmain final : public QMainWindow {
    Q_OBJECT
  public:
    // Without a platform the window puts up its own Qt dialogs and drives its
    // own progress bar; tests pass a scripted one.
    explicit frmmain(platform* injected = nullptr, QWidget* parent = nullptr);
    ~frmmain() override;

    program_state& state() { return state_; }
    platform& ui() { return *ui_; }

    // A window opened from this one (a grid viewer); closing the main window
    // closes these first, the most recently opened first.
    void adopt_window(QWidget* window);

    // Chooses the printer and its settings; false when the user cancels. The
    // default shows the printer dialog; tests print to a file instead.
    using printer_dialog = std::function<bool(QPrinter&, QWidget* owner)>;
    void set_printer_dialog(printer_dialog dialog);
    QPrinter& printer();

    // Runs one command with the window's input blocked, the fields copied into
    // the state before and shown from it after; no exception leaves it. A
    // command the user stopped ends with stopped_text in the status bar.
    void run_command(const std::function<void()>& command, const char* stopped_text = "Cancelled");

    // Opens the named project file as File > Open does once a file is chosen.
    void open_project_file(const std::string& name);

    // At start: the window where the user left it (when that is still on a
    // screen), and the status bar naming the last project and its key.
    void restore_window_place();
    void offer_last_project();
    // What the last command did ("Written velocity.asc: ..."), in the status bar.
    void show_status(const QString& text);

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A project file dropped on the window opens; a grid dropped on the DEM,
    // source or output field becomes that file, as its "Change" button does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private slots:
    void mnuFileNew_Click();
    void mnuFileOpen_Click();
    void mnuFileClose_Click();
    void mnuFileSave_Click();
    void mnuFileSaveAs_Click();
    void mnuFilePrint_Click();
    void menu_quit_Click();
    void tbToolBar_ButtonClick(QAction* button);

    void mnu_border_Click();
    void mnu_bot_cliff_Click();
    void menu_erase_Click();
    void mnu_change_fromat_Click();
    void menu_cone_enveloppe_Click();
    void mnu_cutoff_Click();
    void Mnu_view_Click();
    void run_cone_Click();

    void mnuViewToolbar_Click();
    void mnuViewStatusBar_Click();
    void mnuHelpAbout_Click();

    void button_mnt_file_Click();
    void button_source_file_Click();
    void Button_output_file_Click();

    void opt_angle_Click(int index);
    void option_results_Click(int index);
    void mean_max_Click(int index);
    void all_value_Click();
    void line_of_sight_Click();

  private:
    // The commands of the Run button and the Tools menu, each a call of its
    // command in src/commands (frm_main_hooks.cpp).
    void run_cone_command();
    void mnu_border_command();
    void mnu_bot_cliff_command();
    void menu_erase_command();
    void mnu_change_fromat_command();
    void menu_cone_enveloppe_command();
    void mnu_cutoff_command();
    void Mnu_view_command();
    void reach_angle_map_command();
    void release_areas_tool_command();
    // Tools > "Hazard...": the frequencies and classes, then their map.
    void hazard_tool_command();

    void build_controls(double dpi);
    void give_mnemonics();
    void build_menus();
    void build_toolbar(double dpi);
    void build_status_bar(double dpi);
    void load();
    // The path fields, the comment, the toolbar and the status bar take the
    // width the window has beyond its laid-out size; the Change buttons stay
    // at the fields' right end.
    void stretch_controls();
    // "alpine.prc* — VELMORA": the project's file name, and a star while the
    // fields differ from the saved project.
    void update_title();
    // The fields, buttons and toolbar greyed while a command runs (the stop
    // button and the progress bar stay).
    void set_fields_enabled(bool enabled);
    // The window where the user left it, when that is still on a screen.

    // Widgets to state_.fields and back.
    void read_fields();
    void show_fields();

    [[nodiscard]] bool close_other_windows();
    // The fields as the widgets show them now become the project's saved form.
    void remember_saved_fields();
    // Runs a command that drops the project (New, Open, Close) once the user
    // agreed to lose or save its changes; the fields it leaves count as saved.
    void run_discarding_command(const std::function<void()>& command);
    // Puts the project file just opened or saved first in the recent list.
    void note_project_file();
    // The recent-projects entries of the File menu, before its "Quit".
    void fill_recent_entries();

    program_state state_;
    std::unique_ptr<qt_platform> own_platform_;
    platform* ui_ = nullptr;
    input_blocker blocker_;
    std::vector<QPointer<QWidget>> opened_windows_;
    std::unique_ptr<QPrinter> imprimantes_;
    printer_dialog printer_dialog_;
    bool quitting_ = false;

    QToolBar* tbToolBar_ = nullptr;
    QStatusBar* sbStatusBar_ = nullptr;
    QLabel* status_panel_ = nullptr;
    QLabel* warning_panel_ = nullptr;
    QProgressBar* gauge1_ = nullptr;
    QPushButton* run_cone_ = nullptr;
    QPushButton* stop_run_ = nullptr;

    path_label* name_mnt_file_ = nullptr;
    QLabel* coordinate_system_ = nullptr;
    path_label* Name_source_file_ = nullptr;
    path_label* Name_output_file_ = nullptr;
    QLineEdit* comment_txt_ = nullptr;
    QLineEdit* Cone_slope_ = nullptr;
    QLineEdit* angle_ = nullptr;
    QLineEdit* Tolerance_ = nullptr;
    QLineEdit* speed_factor_ = nullptr;
    QLineEdit* Factor_ernergies_ = nullptr;
    QLabel* Label4_ = nullptr;
    QLabel* Label5_ = nullptr;
    QLabel* Label6_ = nullptr;
    QLabel* labeL_fact_ = nullptr;
    QCheckBox* all_value_ = nullptr;
    QCheckBox* line_of_sight_ = nullptr;
    QButtonGroup* opt_angle_ = nullptr;
    QButtonGroup* option_results_ = nullptr;
    QButtonGroup* mean_max_ = nullptr;

    QMenu* mnuFile_ = nullptr;
    QAction* menu_quit_ = nullptr;
    std::vector<QAction*> recent_entries_;

    QAction* mnuViewToolbar_ = nullptr;
    QAction* mnuViewStatusBar_ = nullptr;
};

}  // namespace velmora
