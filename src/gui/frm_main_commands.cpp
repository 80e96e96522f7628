/*
 * Runs what the main window's menus, toolbar, buttons and option boxes ask for. Commands go
 * through run_command, which copies the widgets into state_, runs the command and then shows
 * state_ in the widgets again, so a command works on state_ and leaves the widgets alone. New,
 * Open and Close take the longer way through run_discarding_command, which asks about unsaved
 * changes first and counts the resulting fields as saved. Outcomes come back through bool locals
 * captured by reference, which works because run_command returns only once the command has ended.
 */
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <exception>

#include "commands/project_commands.h"
#include "commands/unsaved_project.h"
#include "file_pickers.h"
#include "frm_about.h"
#include "frm_main.h"
#include "gui/already_shown.h"
#include "gui/eraser_window.h"
#include "project/close_project.h"
#include "project/field_reactions.h"
#include "project_printing.h"
#include "prompts/project_prompts.h"
#include "qt_platform.h"
#include "recent_projects.h"

namespace velmora {

void frmmain::run_command(const std::function<void()>& command, const char* stopped_text) {
    // Held until the function returns, so the block also covers the message boxes of the catch
    // branches and the showing of the fields.
    input_blocker::command_scope scope(blocker_);
    read_fields();
    // Taken before the fields are greyed, because disabling a widget takes the keyboard focus from
    // it. The QPointer turns null if the command destroys that widget.
    QPointer<QWidget> focused = QApplication::focusWidget();
    set_fields_enabled(false);
    try {
        command();
    } catch (const work_stopped&) {
        // A stop by the user is no error: it gets a line in the status bar and no message box.
        ui_->end_progress();
        status_panel_->setText(QString::fromUtf8(stopped_text));
    } catch (const std::exception& e) {
        ui_->show_message(e.what(), message_icon::critical);
    } catch (...) {
        ui_->show_message("Unexpected error", message_icon::critical);
    }
    // Reached from the normal end and from the catch branches alike, so a failed command does not
    // leave the window grey.
    set_fields_enabled(true);
    // However the command ended, no gauge, stop button or "Nb line" text of
    // its work stays on screen.
    if (gauge1_->isVisible() || stop_run_->isVisible()) ui_->end_progress();
    // Must come before update_title, which may read the widgets into state_.fields again: with the
    // old texts still on screen, that would overwrite what the command has just set.
    show_fields();
    // Works only after the fields are enabled again, since a disabled widget cannot take the
    // focus.
    if (focused) focused->setFocus();
    update_title();
}

void frmmain::remember_saved_fields() {
    // update_title reads the widgets in the same way before it compares, so a value that the
    // widgets show differently from how the command left it does not count as a change.
    read_fields();
    remember_saved_project(state_);
    update_title();
}

void frmmain::run_discarding_command(const std::function<void()>& command) {
    bool went_on = false;
    run_command([this, &command, &went_on] {
        if (!may_discard_project(state_, *ui_)) return;
        // Set before the command starts, so that fields left by a command that throws count as
        // saved too. If the user keeps the project, it stays false and the earlier saved form
        // remains in force.
        went_on = true;
        command();
    });
    // Whatever the command left (an opened project, or the emptied window
    // after a refused or cancelled open) has nothing to save yet.
    if (went_on) remember_saved_fields();
}

void frmmain::mnuFileNew_Click() {
    run_discarding_command([this] { command_new(state_); });
}

void frmmain::note_project_file() {
    // A stand-in platform (the tests) leaves the user's settings alone.
    if (ui_ != own_platform_.get()) return;
    note_recent_project(QString::fromStdString(state_.parameters.project_file_name));
}

void frmmain::mnuFileOpen_Click() {
    bool opened = false;
    run_discarding_command(
        [this, &opened] { opened = command_open(state_, *ui_) == command_status::done; });
    // Still false after a refusal, a cancelled dialog or an exception, so such a project does not
    // reach the recent list.
    if (opened) note_project_file();
}

void frmmain::open_project_file(const std::string& name) {
    bool opened = false;
    run_discarding_command([this, &name, &opened] {
        opened = command_open_file(state_, *ui_, name) == command_status::done;
    });
    if (opened) note_project_file();
}

void frmmain::mnuFileClose_Click() {
    run_discarding_command([this] { command_close(state_); });
}

void frmmain::mnuFileSave_Click() {
    bool saved = false;
    run_command([this, &saved] { saved = command_save(state_, *ui_) == command_status::done; });
    // After a cancelled or failed save this is skipped, and the changes go on counting as unsaved.
    // After a good one the title is set a second time, as run_command set it before the new saved
    // form was taken.
    if (saved) {
        remember_saved_fields();
        note_project_file();
    }
}

void frmmain::mnuFileSaveAs_Click() {
    bool saved = false;
    run_command([this, &saved] { saved = command_save_as(state_, *ui_) == command_status::done; });
    if (saved) {
        remember_saved_fields();
        note_project_file();
    }
}

void frmmain::mnuFilePrint_Click() {
    run_command([this] {
        print_project(state_, *ui_, *imprimantes_,
                      [this](QPrinter& printer) { return printer_dialog_(printer, this); });
    });
}

void frmmain::menu_quit_Click() {
    bool may_quit = false;
    run_command([this, &may_quit] { may_quit = may_discard_project(state_, *ui_); });
    // Refusing here, or at any eraser window below, leaves the program running with its windows
    // open.
    if (!may_quit) return;
    // Unsaved erasures would be lost as well: each point eraser asks first.
    for (eraser_window* eraser : findChildren<eraser_window*>())
        if (eraser->isVisible() && !eraser->may_drop_erasures()) return;
    // Ends the program at once: no window gets its closing steps and no
    // setting is written.
    quitting_ = true;
    // exit returns here and the event loop ends afterwards, so quitting_ is already set for
    // whatever runs in between.
    QCoreApplication::exit(0);
}

void frmmain::tbToolBar_ButtonClick(QAction* button) {
    // The object name, not the shown text, picks the handler; a name that matches none does
    // nothing.
    const QString key = button->objectName();
    if (key == QLatin1String("New"))
        mnuFileClose_Click();
    else if (key == QLatin1String("Open"))
        mnuFileOpen_Click();
    else if (key == QLatin1String("Save"))
        mnuFileSave_Click();
}

void frmmain::mnu_border_Click() {
    run_command([this] { mnu_border_command(); });
}

void frmmain::mnu_bot_cliff_Click() {
    run_command([this] { mnu_bot_cliff_command(); });
}

void frmmain::menu_erase_Click() {
    run_command([this] { menu_erase_command(); });
}

void frmmain::mnu_change_fromat_Click() {
    run_command([this] { mnu_change_fromat_command(); });
}

void frmmain::menu_cone_enveloppe_Click() {
    run_command([this] { menu_cone_enveloppe_command(); });
}

void frmmain::mnu_cutoff_Click() {
    run_command([this] { mnu_cutoff_command(); });
}

void frmmain::Mnu_view_Click() {
    run_command([this] { Mnu_view_command(); });
}

void frmmain::run_cone_Click() {
    run_command([this] { run_cone_command(); }, "Run cancelled");
}

// The View entries toggle their check mark when chosen; the bar follows it.
// Neither bar is part of a layout, so hiding one moves nothing else.
void frmmain::mnuViewToolbar_Click() { tbToolBar_->setVisible(mnuViewToolbar_->isChecked()); }

void frmmain::mnuViewStatusBar_Click() { sbStatusBar_->setVisible(mnuViewStatusBar_->isChecked()); }

void frmmain::mnuHelpAbout_Click() {
    // Needs no run_command, as it touches no field; exec holds the box modal until it is closed.
    frmAbout about(this);
    about.exec();
}

void frmmain::button_mnt_file_Click() {
    run_command([this] { pick_dem_file(state_, *ui_); });
}

void frmmain::button_source_file_Click() {
    run_command([this] { pick_source_file(state_, *ui_); });
}

void frmmain::Button_output_file_Click() {
    run_command([this] { pick_output_file(state_, *ui_); });
}

void frmmain::opt_angle_Click(int index) {
    // The reaction may change other fields than the one clicked; they reach the screen through the
    // show_fields at the end of run_command.
    run_command([this, index] { opt_angle_clicked(state_.fields, state_.parameters, index); });
}

void frmmain::option_results_Click(int index) {
    run_command([this, index] { option_results_clicked(state_.fields, state_.parameters, index); });
}

void frmmain::mean_max_Click(int index) {
    run_command([this, index] { mean_max_clicked(state_.fields, state_.parameters, index); });
}

void frmmain::all_value_Click() {
    // By the time the lambda runs, read_fields has copied the box into state_.fields, so the value
    // passed is the one after the click.
    run_command(
        [this] { all_value_clicked(state_.fields, state_.parameters, state_.fields.all_value); });
}

void frmmain::line_of_sight_Click() {
    run_command([this] {
        line_of_sight_clicked(state_.fields, state_.parameters, state_.fields.line_of_sight);
    });
}

}  // namespace velmora
