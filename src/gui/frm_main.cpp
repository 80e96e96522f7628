/*
 * Builds the main window and carries values between its controls and state_. The constructor makes
 * the controls, tool bar, status bar and menus, picks the platform that shows progress, then has
 * load() set the first options. Values reach the controls through show_fields() and come back
 * through read_fields(), both by way of state_.fields. Changes in the fields are connected to
 * signals that Qt sends only for the user, so filling the fields from code does not set off the
 * handlers. Closing goes through closeEvent(), which running work, the user's answer about a
 * changed project or another open window can refuse.
 */
#include "frm_main.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>

#include "checked_button_focus.h"
#include "commands/unsaved_project.h"
#include "grids/coordinate_system.h"
#include "gui/map_entries.h"
#include "gui/validation_window.h"
#include "main_window_layout.h"
#include "path_label.h"
#include "pictures.h"
#include "printer_choice.h"
#include "project/field_reactions.h"
#include "prompts/project_prompts.h"
#include "qt_platform.h"
#include "recent_projects.h"
#include "twips.h"
#include "window_settings.h"

namespace velmora {

namespace {

constexpr int gauge_maximum = 32001;
QColor path_background() { return {255, 255, 192}; }  // light yellow

QFont window_font() { return QFont(QStringLiteral("Arial"), 8); }

// The size is set apart from the constructor because QFont's constructor takes whole points only,
// and 9.75 needs setPointSizeF().
QFont caption_font() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    return font;
}

// Names a new control and puts it where the layout table has it, then returns it so that creation
// and set-up fit in one expression. The name is also the key for place_of(), so renaming a control
// here means renaming its layout entry. An index of -1 marks a control that is not one of a
// numbered set, and it gets no "index" property. Positions are relative to the control's parent,
// so those in a group box count from that box.
template <class W>
W* placed(W* widget, const char* name, int index, double dpi) {
    widget->setObjectName(QString::fromLatin1(name));
    if (index >= 0) widget->setProperty("index", index);
    place(*widget, place_of(name, index), dpi);
    return widget;
}

// The caption is read as UTF-8 since some hold a degree sign. The plain format also matters to
// give_mnemonic(): QLabel acts on an ampersand for its buddy only in plain text.
QLabel* make_label(QWidget* parent, const char* name, const char* caption, double dpi) {
    auto* label = placed(new QLabel(QString::fromUtf8(caption), parent), name, -1, dpi);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

path_label* make_path_label(QWidget* parent, const char* name, double dpi) {
    auto* label = placed(new path_label(parent), name, -1, dpi);
    label->setTextFormat(Qt::PlainText);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A label paints no background of its own unless this is set, so the yellow would not show.
    // The text is fixed to black along with it, which keeps it readable on yellow even when the
    // system's colours have light text.
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, path_background());
    palette.setColor(QPalette::WindowText, Qt::black);
    label->setPalette(palette);
    return label;
}

QLineEdit* make_edit(QWidget* parent, const char* name, double dpi) {
    return placed(new QLineEdit(parent), name, -1, dpi);
}

QPushButton* make_button(QWidget* parent, const char* name, const char* caption, double dpi) {
    auto* button = placed(new QPushButton(QString::fromUtf8(caption), parent), name, -1, dpi);
    button->setAutoDefault(false);
    return button;
}

QGroupBox* make_frame(QWidget* parent, const char* name, const char* caption, double dpi) {
    return placed(new QGroupBox(QString::fromUtf8(caption), parent), name, -1, dpi);
}

// The index serves as the button's id in the group, so checkedId() gives back the option number
// kept in the fields. The order in which options are added therefore has no effect on their
// numbers.
void add_option(QButtonGroup* group, QWidget* parent, const char* name, int index,
                const char* caption, double dpi) {
    auto* button = placed(new QRadioButton(QString::fromUtf8(caption), parent), name, index, dpi);
    group->addButton(button, index);
}

// The buttons themselves carry the bare name, so the suffix keeps a search by object name from
// mixing up the group with its buttons. The group only manages the choice; the buttons belong to
// the frame they are shown in.
QButtonGroup* make_group(QObject* parent, const char* name) {
    auto* group = new QButtonGroup(parent);
    group->setObjectName(QString::fromLatin1(name) + QStringLiteral("_group"));
    group->setExclusive(true);
    return group;
}

// -1 selects no button of the group.
void select_option(QButtonGroup* group, int index) {
    // An id that no button has, -1 among them, gives null here and falls through to clearing the
    // whole group.
    QAbstractButton* button = group->button(index);
    if (button != nullptr) {
        button->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be unchecked, so the rule is lifted while
    // all are cleared and then put back.
    group->setExclusive(false);
    for (QAbstractButton* b : group->buttons()) b->setChecked(false);
    group->setExclusive(true);
}

// Setting even the same text would move the cursor to the end and drop the selection and the undo
// history, so an unchanged field is left alone.
void set_text(QLineEdit* edit, const std::string& text) {
    const QString value = QString::fromStdString(text);
    if (edit->text() != value) edit->setText(value);
}

QAction* add_entry(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(QString::fromUtf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// Underlines the first `key` of the caption: Alt+key then reaches the
// control, as in the menu bar. The caption shows as it was written.
QString with_mnemonic(const QString& caption, QChar key) {
    // The search is case-sensitive and takes the first match: 'l' turns "Cone slope 0-90°" into
    // "Cone s&lope 0-90°", and 'D' turns "Digital elevation model file" into "&Digital elevation
    // model file". A key that the caption lacks leaves it as it was, without a shortcut.
    QString text = caption;
    const qsizetype at = text.indexOf(key);
    if (at >= 0) text.insert(at, u'&');
    return text;
}

// Alt+key takes the focus to `buddy`: the field the label names, or the
// "Change" button beside a file's path.
void give_mnemonic(QLabel* label, QChar key, QWidget* buddy) {
    label->setText(with_mnemonic(label->text(), key));
    label->setBuddy(buddy);
}

// A button or check box answers its own Alt+key, so unlike a label it needs no buddy.
void give_mnemonic(QAbstractButton* button, QChar key) {
    button->setText(with_mnemonic(button->text(), key));
}

void add_separator(QMenu* menu, const char* name) {
    menu->addSeparator()->setObjectName(QString::fromLatin1(name));
}

}  // namespace

// Order matters here. The controls and the status bar must exist before the platform, which is
// handed the gauge, the panels and the Cancel button, and the platform must be chosen before
// load(), which reports through it. An injected platform is only pointed to and must outlive its
// use here; own_platform_ then stays null, which load() relies on to tell the two cases apart.
frmmain::frmmain(platform* injected, QWidget* parent) : QMainWindow(parent), blocker_(this) {
    register_pictures();
    setObjectName(QStringLiteral("frmmain"));
    setWindowTitle(QString::fromLatin1(application_title));
    setWindowIcon(application_icon());
    // A single border that grows in width only: the path fields take the
    // extra width, so that a long path shows its file name.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinimizeButtonHint);

    const double dpi = logical_dpi(this);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    client->setFont(window_font());
    const QSize client_size = to_pixels(main_client_area, dpi).size();
    // The minimum height and the maximum height are the same, which fixes the height, while the
    // width has a minimum only.
    client->setMinimumSize(client_size);
    client->setMaximumHeight(client_size.height());
    client->resize(client_size);
    setCentralWidget(client);

    build_controls(dpi);
    build_toolbar(dpi);
    build_status_bar(dpi);
    build_menus();
    setAcceptDrops(true);

    if (injected != nullptr) {
        ui_ = injected;
    } else {
        own_platform_ =
            std::make_unique<qt_platform>(this, gauge1_, status_panel_, &blocker_, stop_run_);
        own_platform_->set_warning_panel(warning_panel_);
        ui_ = own_platform_.get();
    }
    // The first print starts in portrait; later ones keep the orientation
    // the user chose last.
    imprimantes_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    imprimantes_->setPageOrientation(QPageLayout::Portrait);
    printer_dialog_ = show_printer_dialog;
    load();
    // Comes after load(), so that the fields already hold their starting values.
    remember_saved_fields();
}

// Defined here, where QPrinter and qt_platform are complete types, as deleting them through the
// smart pointers requires.
frmmain::~frmmain() = default;

// Makes every control of the client area, then connects them. Controls that other methods use are
// kept in members; the rest, such as the "Change" buttons, are found again by object name.
// Creation order also sets the default Tab order and which of two overlapping siblings lies on
// top.
void frmmain::build_controls(double dpi) {
    QWidget* client = centralWidget();
    const QFont captions = caption_font();
    make_label(client, "Label1", "Digital elevation model file", dpi)->setFont(captions);
    coordinate_system_ = make_label(client, "coordinate_system", "", dpi);
    coordinate_system_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    name_mnt_file_ = make_path_label(client, "name_mnt_file", dpi);
    make_button(client, "button_mnt_file", "Change", dpi);
    make_label(client, "Label2", "Source point file", dpi)->setFont(captions);
    Name_source_file_ = make_path_label(client, "Name_source_file", dpi);
    make_button(client, "button_source_file", "Change", dpi);
    make_label(client, "Label3", "Output file", dpi)->setFont(captions);
    Name_output_file_ = make_path_label(client, "Name_output_file", dpi);
    make_button(client, "Button_output_file", "Change", dpi);
    make_label(client, "Label7", "Comments (one line)", dpi)->setFont(captions);
    comment_txt_ = make_edit(client, "comment_txt", dpi);

    QGroupBox* fram_angle = make_frame(client, "fram_angle", "Cone angles definitions", dpi);
    opt_angle_ = make_group(this, "opt_angle");
    make_label(fram_angle, "Label8", "Cone slope 0-90°", dpi);
    Cone_slope_ = make_edit(fram_angle, "Cone_slope", dpi);
    add_option(opt_angle_, fram_angle, "opt_angle", 0, "No limit angle", dpi);
    add_option(opt_angle_, fram_angle, "opt_angle", 1, "Unique angle", dpi);
    Label6_ = make_label(fram_angle, "Label6", "Direction 0-360°", dpi);
    angle_ = make_edit(fram_angle, "angle", dpi);
    add_option(opt_angle_, fram_angle, "opt_angle", 2, "Angle from source point grid file", dpi);
    Label5_ = make_label(fram_angle, "Label5", "Range +/-", dpi);
    Tolerance_ = make_edit(fram_angle, "Tolerance", dpi);
    line_of_sight_ = placed(new QCheckBox(QStringLiteral("Line of sight"), fram_angle),
                            "line_of_sight", -1, dpi);
    line_of_sight_->setToolTip(
        QStringLiteral("A cell counts for a source only when the ground between them stays below "
                       "their sight line (plus the project's tolerance)"));

    QGroupBox* Frame1 = make_frame(client, "Frame1", "Output type", dpi);
    all_value_ = placed(new QCheckBox(QStringLiteral("Use all values from source area"), Frame1),
                        "all_value", -1, dpi);
    option_results_ = make_group(this, "option_results");
    add_option(option_results_, Frame1, "option_results", 0, "-1/1", dpi);
    add_option(option_results_, Frame1, "option_results", 1,
               "Count of contributing source points [number]", dpi);
    add_option(option_results_, Frame1, "option_results", 3, "Velocity  [m/s]", dpi);
    // The ids follow the stored option numbers, not the order on screen: Velocity is 3 and
    // Energies is 2, though Velocity is added first.
    add_option(option_results_, Frame1, "option_results", 2, "Energies [kJ]", dpi);
    // The "-1/1" button's box reaches under the check box's square: the check
    // box lies on top so that a click on its square ticks it.
    all_value_->raise();
    Label4_ = make_label(Frame1, "Label4", "Velocity multiplication factor", dpi);
    speed_factor_ = make_edit(Frame1, "speed_factor", dpi);
    labeL_fact_ = make_label(Frame1, "labeL_fact", "Mean block mass [kg]", dpi);
    Factor_ernergies_ = make_edit(Frame1, "Factor_ernergies", dpi);
    QGroupBox* min_max = make_frame(Frame1, "min_max", "Value", dpi);
    mean_max_ = make_group(this, "mean_max");
    add_option(mean_max_, min_max, "mean_max", 0, "Maximum", dpi);
    add_option(mean_max_, min_max, "mean_max", 1, "Mean value", dpi);

    gauge1_ = placed(new QProgressBar(client), "gauge1", -1, dpi);
    gauge1_->setRange(0, gauge_maximum);
    gauge1_->setTextVisible(false);
    run_cone_ = make_button(client, "run_cone", "Run", dpi);
    // Shown beside the gauge while a command's long work runs.
    stop_run_ = make_button(client, "stop_run", "Cancel", dpi);
    // Hidden at the start. The blocker is given the button, and a click on it only asks for a stop
    // through request_stop().
    stop_run_->setVisible(false);
    blocker_.set_stop_button(stop_run_);
    connect(stop_run_, &QPushButton::clicked, &blocker_, &input_blocker::request_stop);
    // The keys that run the project, wherever the focus is in the window.
    auto* run_keys = new QAction(this);
    run_keys->setObjectName(QStringLiteral("run_keys"));
    run_keys->setShortcuts({QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)});
    run_keys->setShortcutContext(Qt::WindowShortcut);
    // The action is in no menu, so it must be added to the window itself, or its shortcuts would
    // never be heard.
    addAction(run_keys);
    connect(run_keys, &QAction::triggered, this, &frmmain::run_cone_Click);

    connect(findChild<QPushButton*>(QStringLiteral("button_mnt_file")), &QPushButton::clicked, this,
            &frmmain::button_mnt_file_Click);
    connect(findChild<QPushButton*>(QStringLiteral("button_source_file")), &QPushButton::clicked,
            this, &frmmain::button_source_file_Click);
    connect(findChild<QPushButton*>(QStringLiteral("Button_output_file")), &QPushButton::clicked,
            this, &frmmain::Button_output_file_Click);
    connect(run_cone_, &QPushButton::clicked, this, &frmmain::run_cone_Click);
    // idClicked comes from a click by the user and not from setChecked(), so select_option() can
    // restore a choice in show_fields() without running these handlers again.
    connect(opt_angle_, &QButtonGroup::idClicked, this, &frmmain::opt_angle_Click);
    connect(option_results_, &QButtonGroup::idClicked, this, &frmmain::option_results_Click);
    connect(mean_max_, &QButtonGroup::idClicked, this, &frmmain::mean_max_Click);
    connect(all_value_, &QCheckBox::clicked, this, &frmmain::all_value_Click);
    connect(line_of_sight_, &QCheckBox::clicked, this, &frmmain::line_of_sight_Click);

    // Must follow the creation of all the labels and buttons it looks up by name, since a lookup
    // that finds nothing gives null and give_mnemonic() uses the label at once.
    give_mnemonics();

    // Connected after the groups' own handlers above. Qt calls slots in the order they were
    // connected, so the title is worked out when the handler has already dealt with the click.
    for (QButtonGroup* group : {opt_angle_, option_results_, mean_max_}) {
        tab_to_checked_button(group);
        connect(group, &QButtonGroup::idClicked, this, [this] { update_title(); });
    }
    // textEdited is sent for typing but not for setText(), so set_text() does not refresh the
    // title once per field while the fields are being filled.
    for (QLineEdit* edit :
         {comment_txt_, Cone_slope_, angle_, Tolerance_, speed_factor_, Factor_ernergies_})
        connect(edit, &QLineEdit::textEdited, this, [this] { update_title(); });
    for (QCheckBox* box : {all_value_, line_of_sight_})
        connect(box, &QCheckBox::clicked, this, [this] { update_title(); });
}

// The fields' keys: none the menu bar takes (F, T, M, V, A), none twice.
void frmmain::give_mnemonics() {
    // These labels and buttons have no member of their own, so they are looked up by the object
    // name that placed() gave them.
    const auto label = [this](const char* name) {
        return findChild<QLabel*>(QString::fromLatin1(name));
    };
    const auto button = [this](const char* name) {
        return findChild<QPushButton*>(QString::fromLatin1(name));
    };
    give_mnemonic(label("Label1"), u'D', button("button_mnt_file"));
    give_mnemonic(label("Label2"), u'S', button("button_source_file"));
    give_mnemonic(label("Label3"), u'O', button("Button_output_file"));
    give_mnemonic(label("Label7"), u'C', comment_txt_);
    give_mnemonic(label("Label8"), u'l', Cone_slope_);
    give_mnemonic(Label6_, u'i', angle_);
    give_mnemonic(Label5_, u'R', Tolerance_);
    give_mnemonic(Label4_, u'p', speed_factor_);
    give_mnemonic(labeL_fact_, u'b', Factor_ernergies_);
    give_mnemonic(line_of_sight_, u'g');
    give_mnemonic(all_value_, u'U');
}

// The bar is a child of the central widget, placed like any control, and not docked in the main
// window's own tool bar area. Its position thus comes from the same layout table as the fields.
void frmmain::build_toolbar(double dpi) {
    tbToolBar_ = placed(new QToolBar(centralWidget()), "tbToolBar", -1, dpi);
    tbToolBar_->setMovable(false);
    tbToolBar_->setFloatable(false);
    tbToolBar_->setIconSize(QSize(16, 16));
    // One word serves as icon name, text, tool tip and object name. A single actionTriggered
    // connection serves the three buttons, with the action passed along to tell them apart, so
    // changing a word here also changes the icon path and the names others may look up.
    for (const char* key : {"New", "Open", "Save"}) {
        const QString name = QString::fromLatin1(key);
        QAction* button =
            tbToolBar_->addAction(QIcon(QStringLiteral(":/imlToolbarIcons/") + name), name);
        button->setObjectName(name);
        button->setToolTip(name);
        tbToolBar_->widgetForAction(button)->setObjectName(name);
    }
    connect(tbToolBar_, &QToolBar::actionTriggered, this, &frmmain::tbToolBar_ButtonClick);
}

// Like the tool bar, this is a placed child of the central widget and not the main window's own
// status bar. Both panels have stretch 1: the status text has the whole width while the warning
// panel is hidden, and shares it once that one is shown.
void frmmain::build_status_bar(double dpi) {
    sbStatusBar_ = placed(new QStatusBar(centralWidget()), "sbStatusBar", -1, dpi);
    sbStatusBar_->setSizeGripEnabled(false);
    // The bar keeps a margin at its left only: the same at its right keeps
    // the panel's sunken right edge off the window's border.
    sbStatusBar_->setContentsMargins(0, 0, 2, 0);
    status_panel_ = new QLabel(QStringLiteral("Status"), sbStatusBar_);
    status_panel_->setObjectName(QStringLiteral("Panel1"));
    status_panel_->setTextFormat(Qt::PlainText);
    status_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    sbStatusBar_->addWidget(status_panel_, 1);
    // The warnings of the last work (a result that may mislead), beside
    // what the status says; hidden while there is none.
    warning_panel_ = new QLabel(sbStatusBar_);
    warning_panel_->setObjectName(QStringLiteral("warning_panel"));
    warning_panel_->setTextFormat(Qt::PlainText);
    warning_panel_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    warning_panel_->setStyleSheet(QStringLiteral("color: #a33000"));
    warning_panel_->setVisible(false);
    sbStatusBar_->addWidget(warning_panel_, 1);
}

// Builds the menus and ties each entry to its handler. Some entries have a method of their own,
// while others wrap their command in run_command() through a lambda.
void frmmain::build_menus() {
    QMenuBar* bar = menuBar();

    QMenu* mnuFile = bar->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    QAction* mnuFileNew = add_entry(mnuFile, "mnuFileNew", "&New");
    mnuFileNew->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(mnuFileNew, &QAction::triggered, this, &frmmain::mnuFileNew_Click);
    QAction* mnuFileOpen = add_entry(mnuFile, "mnuFileOpen", "&Open project...");
    mnuFileOpen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    connect(mnuFileOpen, &QAction::triggered, this, &frmmain::mnuFileOpen_Click);
    connect(add_entry(mnuFile, "mnuFileClose", "&Close"), &QAction::triggered, this,
            &frmmain::mnuFileClose_Click);
    add_separator(mnuFile, "mnuFileBar0");
    QAction* mnuFileSave = add_entry(mnuFile, "mnuFileSave", "&Save");
    mnuFileSave->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(mnuFileSave, &QAction::triggered, this, &frmmain::mnuFileSave_Click);
    connect(add_entry(mnuFile, "mnuFileSaveAs", "Save &As..."), &QAction::triggered, this,
            &frmmain::mnuFileSaveAs_Click);
    add_separator(mnuFile, "mnuFileBar2");
    connect(add_entry(mnuFile, "mnuFilePrint", "&Print project file"), &QAction::triggered, this,
            &frmmain::mnuFilePrint_Click);
    add_separator(mnuFile, "mnuFileBar3");
    menu_quit_ = add_entry(mnuFile, "menu_quit", "&Quit");
    menu_quit_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(menu_quit_, &QAction::triggered, this, &frmmain::menu_quit_Click);
    // Both mnuFile_ and menu_quit_ must be set before fill_recent_entries() runs, since it inserts
    // its entries in that menu just above Quit.
    mnuFile_ = mnuFile;
    connect(mnuFile, &QMenu::aboutToShow, this, &frmmain::fill_recent_entries);
    // Filled once now so that the Ctrl+number shortcuts work before the menu is first opened;
    // after that the list is read afresh each time the menu is about to show.
    fill_recent_entries();

    QMenu* mnu_tools = bar->addMenu(QStringLiteral("&Tools"));
    mnu_tools->setObjectName(QStringLiteral("mnu_tools"));
    connect(add_entry(mnu_tools, "mnu_border", "Create Border File"), &QAction::triggered, this,
            &frmmain::mnu_border_Click);
    connect(add_entry(mnu_tools, "mnu_bot_cliff", "Create bottom of cliff file"),
            &QAction::triggered, this, &frmmain::mnu_bot_cliff_Click);
    connect(add_entry(mnu_tools, "menu_erase", "Erase point graphically"), &QAction::triggered,
            this, &frmmain::menu_erase_Click);
    connect(add_entry(mnu_tools, "mnu_change_fromat", "Change format file"), &QAction::triggered,
            this, &frmmain::mnu_change_fromat_Click);
    connect(add_entry(mnu_tools, "menu_cone_enveloppe", "Cone envelope + Topo. of project"),
            &QAction::triggered, this, &frmmain::menu_cone_enveloppe_Click);
    connect(add_entry(mnu_tools, "mnu_cutoff", "Cut off file"), &QAction::triggered, this,
            &frmmain::mnu_cutoff_Click);
    QAction* keep_nodata =
        add_entry(mnu_tools, "mnu_cutoff_keep_nodata", "Cut off keeps NODATA cells");
    keep_nodata->setCheckable(true);
    // toggled is sent for any change of the tick, by the user or by code, so the option in state_
    // follows both. The two output options below work the same way.
    connect(keep_nodata, &QAction::toggled, this,
            [this](bool on) { state_.cutoff_keeps_nodata = on; });
    // How grid outputs are written; both off: the files as they always were.
    QAction* cog = add_entry(mnu_tools, "mnu_cloud_optimised", "GeoTIFF outputs cloud-optimised");
    cog->setCheckable(true);
    connect(cog, &QAction::toggled, this,
            [this](bool on) { state_.grid_options.cloud_optimised = on; });
    QAction* blanks =
        add_entry(mnu_tools, "mnu_surfer_blanks", "Surfer outputs: unreached cells blank");
    blanks->setCheckable(true);
    connect(blanks, &QAction::toggled, this,
            [this](bool on) { state_.grid_options.surfer_blanks = on; });
    connect(add_entry(mnu_tools, "Mnu_view", "View file"), &QAction::triggered, this,
            &frmmain::Mnu_view_Click);
    connect(add_entry(mnu_tools, "mnu_reach_angles", "Reach-angle map..."), &QAction::triggered,
            this, [this] { run_command([this] { reach_angle_map_command(); }); });
    connect(add_entry(mnu_tools, "mnu_release_areas", "Release areas from DEM..."),
            &QAction::triggered, this,
            [this] { run_command([this] { release_areas_tool_command(); }); });
    // The window that comes back is handed to adopt_window(), so that closing the main window asks
    // this one to close too. A null is simply not recorded.
    connect(add_entry(mnu_tools, "mnu_validate", "Validate against mapped events..."),
            &QAction::triggered, this, [this] { adopt_window(open_validation_window(*this)); });
    connect(add_entry(mnu_tools, "mnu_hazard", "Hazard..."), &QAction::triggered, this,
            [this] { run_command([this] { hazard_tool_command(); }); });
    new map_entries(*this, bar->addMenu(QStringLiteral("&Map")));

    QMenu* mnuView = bar->addMenu(QStringLiteral("&View"));
    mnuView->setObjectName(QStringLiteral("mnuView"));
    mnuViewToolbar_ = add_entry(mnuView, "mnuViewToolbar", "&Toolbar");
    mnuViewStatusBar_ = add_entry(mnuView, "mnuViewStatusBar", "Status &Bar");
    for (QAction* entry : {mnuViewToolbar_, mnuViewStatusBar_}) {
        // The entries start ticked to match the two bars, which are visible from the start.
        // setChecked() does not send triggered, so no handler would run for this.
        entry->setCheckable(true);
        entry->setChecked(true);
    }
    connect(mnuViewToolbar_, &QAction::triggered, this, &frmmain::mnuViewToolbar_Click);
    connect(mnuViewStatusBar_, &QAction::triggered, this, &frmmain::mnuViewStatusBar_Click);

    QAction* mnuHelpAbout = bar->addAction(QStringLiteral("&About "));
    mnuHelpAbout->setObjectName(QStringLiteral("mnuHelpAbout"));
    connect(mnuHelpAbout, &QAction::triggered, this, &frmmain::mnuHelpAbout_Click);
}

// Rebuilds the recent projects from the stored list: the old entries leave the menu first, then
// new ones go in above Quit. Running it again leaves no duplicates, because recent_entries_ holds
// all that the last run inserted.
void frmmain::fill_recent_entries() {
    for (QAction* entry : recent_entries_) {
        mnuFile_->removeAction(entry);
        // Deletion waits for the event loop, so an entry is not destroyed while Qt may still be
        // handling a signal from it.
        entry->deleteLater();
    }
    recent_entries_.clear();
    const QStringList recent = read_recent_projects();
    for (int i = 0; i < recent.size(); ++i) {
        // Copied so that the lambda below keeps its own path after the list is gone.
        const QString path = recent[i];
        // The number goes in first and the path last, so a percent sign with a digit inside the
        // path is not taken for a place marker. The first entry reads "&1 " and then its path, and
        // its shortcut is Ctrl+1.
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), mnuFile_);
        entry->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + i)));
        entry->setObjectName(QStringLiteral("mnuFileRecent%1").arg(i));
        connect(entry, &QAction::triggered, this,
                [this, path] { open_project_file(path.toStdString()); });
        recent_entries_.push_back(entry);
    }
    // The separator is kept with the entries so that the next run removes it as well. With no
    // recent projects there is none, which avoids two lines in a row above Quit.
    if (!recent_entries_.empty()) {
        auto* bar = new QAction(mnuFile_);
        bar->setSeparator(true);
        bar->setObjectName(QStringLiteral("mnuFileRecentBar"));
        recent_entries_.push_back(bar);
    }
    // Each is put directly before Quit, so they end up in list order with the separator last.
    for (QAction* entry : recent_entries_) mnuFile_->insertAction(menu_quit_, entry);
}

void frmmain::load() {
    // At first the window is as wide as its laid-out fields, however wide
    // the menu bar would like to be.
    adjustSize();
    resize(minimumSizeHint().width(), height());
    // Lays the window out at once, without waiting for the event loop, so that it has its final
    // shape when it is centred.
    layout()->setGeometry(rect());
    centre_on_screen(*this);
    gauge1_->setVisible(true);
    ui_->show_progress("", 10000, true);
    // The first option of each group is chosen through the same reactions as a click would use, so
    // the fields they enable or disable agree with the choice. These change only state_;
    // show_fields() then brings the result to the controls.
    option_results_clicked(state_.fields, state_.parameters, 0);
    opt_angle_clicked(state_.fields, state_.parameters, 0);
    mean_max_clicked(state_.fields, state_.parameters, 0);
    show_fields();
    ui_->show_progress("", 0, false);
    if (ui_ != own_platform_.get()) {
        // A stand-in platform leaves the window's own display alone.
        status_panel_->clear();
        gauge1_->setValue(0);
        gauge1_->setVisible(false);
    }
    update_title();
}

// Copies what the window shows into state_.fields, and leaves state_.parameters as it is. It
// mirrors show_fields(), so a field added to one must be added to the other or its value is lost
// on the way.
void frmmain::read_fields() {
    window_fields& f = state_.fields;
    f.comment_txt = comment_txt_->text().toStdString();
    f.Cone_slope = Cone_slope_->text().toStdString();
    f.angle = angle_->text().toStdString();
    f.Tolerance = Tolerance_->text().toStdString();
    f.speed_factor = speed_factor_->text().toStdString();
    f.Factor_ernergies = Factor_ernergies_->text().toStdString();
    f.name_mnt_file = name_mnt_file_->text().toStdString();
    f.Name_source_file = Name_source_file_->text().toStdString();
    f.Name_output_file = Name_output_file_->text().toStdString();
    // checkedId() is -1 when no button is checked, the same value that makes select_option() clear
    // the group, so an empty choice survives the round trip.
    f.option_results = option_results_->checkedId();
    f.opt_angle = opt_angle_->checkedId();
    f.mean_max = mean_max_->checkedId();
    f.all_value = all_value_->isChecked() ? 1 : 0;
    f.line_of_sight = line_of_sight_->isChecked() ? 1 : 0;
    // isEnabled() is also false when a parent is disabled, so these are the fields' own states
    // only while the window and the frames around them are enabled.
    f.enabled.angle = angle_->isEnabled();
    f.enabled.Label6 = Label6_->isEnabled();
    f.enabled.Tolerance = Tolerance_->isEnabled();
    f.enabled.Label5 = Label5_->isEnabled();
    f.enabled.Factor_ernergies = Factor_ernergies_->isEnabled();
    f.enabled.labeL_fact = labeL_fact_->isEnabled();
    f.enabled.speed_factor = speed_factor_->isEnabled();
    f.enabled.Label4 = Label4_->isEnabled();
    f.enabled.mean_max = {mean_max_->button(0)->isEnabled(), mean_max_->button(1)->isEnabled()};
}

// Puts state_.fields on screen. The controls' click and edit signals stay silent here, so the
// title is not refreshed by this and the caller sees to it where needed, as load() does.
void frmmain::show_fields() {
    const window_fields& f = state_.fields;
    set_text(comment_txt_, f.comment_txt);
    set_text(Cone_slope_, f.Cone_slope);
    set_text(angle_, f.angle);
    set_text(Tolerance_, f.Tolerance);
    set_text(speed_factor_, f.speed_factor);
    set_text(Factor_ernergies_, f.Factor_ernergies);
    name_mnt_file_->set_path(QString::fromStdString(f.name_mnt_file));
    // The coordinate system is looked up from the parameter's file name, not from the label's
    // text, so the parameters must be up to date before this runs.
    coordinate_system_->setText(QString::fromStdString(
        coordinate_system_name(coordinate_system_of_file(state_.parameters.dem_file_name))));
    Name_source_file_->set_path(QString::fromStdString(f.Name_source_file));
    Name_output_file_->set_path(QString::fromStdString(f.Name_output_file));
    select_option(option_results_, f.option_results);
    select_option(opt_angle_, f.opt_angle);
    select_option(mean_max_, f.mean_max);
    // Any value but 0 ticks the box, and read_fields() then gives it back as 1.
    all_value_->setChecked(f.all_value != 0);
    line_of_sight_->setChecked(f.line_of_sight != 0);
    angle_->setEnabled(f.enabled.angle);
    Label6_->setEnabled(f.enabled.Label6);
    Tolerance_->setEnabled(f.enabled.Tolerance);
    Label5_->setEnabled(f.enabled.Label5);
    Factor_ernergies_->setEnabled(f.enabled.Factor_ernergies);
    labeL_fact_->setEnabled(f.enabled.labeL_fact);
    speed_factor_->setEnabled(f.enabled.speed_factor);
    Label4_->setEnabled(f.enabled.Label4);
    mean_max_->button(0)->setEnabled(f.enabled.mean_max[0]);
    mean_max_->button(1)->setEnabled(f.enabled.mean_max[1]);
}

// Records a window so that close_other_windows() can ask it to close. A null, from a command that
// opened nothing, is ignored.
void frmmain::adopt_window(QWidget* window) {
    if (window != nullptr) opened_windows_.emplace_back(window);
}

// Replaces the dialog chosen in the constructor, so printing can go on without showing the
// standard one.
void frmmain::set_printer_dialog(printer_dialog dialog) { printer_dialog_ = std::move(dialog); }

QPrinter& frmmain::printer() { return *imprimantes_; }

bool frmmain::close_other_windows() {
    // A window may refuse to close: the eraser asked about unsaved erasures
    // and the user cancelled. The program then stays.
    bool all_closed = true;
    // Newest windows are asked first. close() stands before && so that it runs even after a
    // refusal: with three windows where the second refuses, the third is still asked, and the
    // result is false.
    for (auto it = opened_windows_.rbegin(); it != opened_windows_.rend(); ++it)
        if (!it->isNull() && (*it)->isVisible()) all_closed = (*it)->close() && all_closed;
    // After a refusal the list is kept, so the windows still open are asked again at the next
    // attempt.
    if (all_closed) opened_windows_.clear();
    // Any other window of the program still open goes as well.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window == this || !window->isVisible()) continue;
        // Only real windows are asked to close; popups, tool tips and the like have other types
        // and are passed over.
        const Qt::WindowType type = window->windowType();
        if (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool)
            all_closed = window->close() && all_closed;
    }
    return all_closed;
}

void frmmain::closeEvent(QCloseEvent* event) {
    // While work is running the window refuses to close, as that work may still be using it. The
    // user can ask for a stop with the Cancel button first.
    if (blocker_.active()) {
        event->ignore();
        return;
    }
    // With quitting_ set the close is accepted at once, with no question and without the steps
    // below.
    if (quitting_) {
        event->accept();
        return;
    }
    // Closed by its title bar, the window asks about a changed project as
    // Quit does, and stays when the user cancels.
    bool may_close = false;
    // The answer is read right after the call, so run_command() must finish the work before it
    // returns. Starting from false means the window stays open if the command ends before giving
    // an answer.
    run_command([this, &may_close] { may_close = may_discard_project(state_, *ui_); });
    // The project comes first: if the user cancels there, the other windows are not touched.
    if (!may_close || !close_other_windows()) {
        event->ignore();
        return;
    }
    event->accept();
    // A minimised window is left out, so its settings are not written from that state and the
    // earlier ones stay.
    if (!isMinimized()) write_window_settings(*this);
    // Ends the event loop explicitly, without relying on Qt to notice that the last window has
    // closed.
    QCoreApplication::exit(0);
}

}  // namespace velmora
