/*
 * Drives a whole frmmain through its own controls and checks both what the user sees and what
 * window.state() keeps. The slots find widgets by object name, click or trigger them, then compare
 * the widgets, the state and the events a scripted_platform recorded. Answers have to be queued on
 * that platform before the click that asks for them, because the click runs the command to its
 * end. Stored settings are the one thing that outlives a slot: initTestCase sends them to a
 * temporary folder, and the slots that read them clear them first, since closing a window in
 * another slot may have written some.
 */
#include <QCheckBox>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "gui/eraser_window.h"
#include "gui/frm_about.h"
#include "gui/frm_main.h"
#include "gui/grid_picture.h"
#include "gui/main_window_layout.h"
#include "gui/recent_projects.h"
#include "gui/twips.h"
#include "gui/window_settings.h"
#include "gui_test_support.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

class main_window_test : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this by its name before the other slots, so the settings are redirected before
    // the first window exists.
    void initTestCase();
    void every_control_sits_where_the_layout_puts_it();
    void every_control_takes_a_click_where_it_is_drawn();
    void status_panel_is_drawn_whole_inside_the_window();
    void recent_list_puts_the_latest_first_and_keeps_five();
    void file_menu_lists_recent_projects_and_opens_them();
    void controls_carry_their_captions();
    void menus_hold_their_entries();
    void fields_answer_their_mnemonics();
    void starts_with_the_first_options_and_a_hidden_bar();
    // Not a test of its own: Qt Test pairs it by name with the slot below and runs that slot once
    // for each row.
    void option_clicks_switch_the_fields_data();
    void option_clicks_switch_the_fields();
    void dem_picker_takes_an_existing_file();
    void dem_picker_refuses_a_missing_file();
    void pickers_change_nothing_when_cancelled();
    void output_picker_takes_a_new_file();
    void view_entries_toggle_the_bars();
    void about_window_shows_the_version();
    void closing_writes_the_four_settings();
    void settings_texts_read_back_as_the_same_float();
    void quit_writes_no_setting();
    void closing_while_minimised_writes_no_setting();
    void a_window_that_stays_open_keeps_the_program();
    void quit_asks_about_a_point_erasers_unsaved_erasures();
    void closing_closes_the_opened_windows_newest_first();

  private:
    // A member, so the folder lasts as long as the test object and is removed with it.
    QTemporaryDir settings_dir_;
};

namespace {

// The values stored under section "Settings" of application "VELMORA".
QMap<QString, QString> window_settings() {
    // A fresh object for each reading, so the values come from the store and not from something a
    // test kept.
    QSettings store(QStringLiteral("VELMORA"), QStringLiteral("VELMORA"));
    store.beginGroup(QStringLiteral("Settings"));
    QMap<QString, QString> values;
    // Values are taken as text because one test checks how a number is written, not just its
    // value. With nothing stored the map is empty, which is what the tests of Quit look for.
    for (const QString& key : store.childKeys()) values[key] = store.value(key).toString();
    return values;
}

// Empties the whole store, not just the "Settings" section, so the recent projects go too. sync()
// writes this out at once, before a window reads the store.
void clear_window_settings() {
    QSettings store(QStringLiteral("VELMORA"), QStringLiteral("VELMORA"));
    store.clear();
    store.sync();
}

}  // namespace

void main_window_test::initTestCase() {
    // The user's own settings are never touched.
    QStandardPaths::setTestModeEnabled(true);
    // Checked first, since the paths below would be of no use without the folder.
    QVERIFY(settings_dir_.isValid());
    // setPath affects only QSettings objects made after it, which is why it stands here and not in
    // the slots.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_dir_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_dir_.path());
}

void main_window_test::every_control_sits_where_the_layout_puts_it() {
    scripted_platform ui;
    frmmain window(&ui);
    const double dpi = logical_dpi(&window);
    // Goes through the layout table, so a control added there is checked without a change here.
    for (const control_place& p : main_window_places) {
        if (p.place.width == 0) continue;  // the dialogs are not shown in the window
        // The table's name comes as a pointer and a length; the copy adds the closing zero that a
        // const char* needs.
        const QByteArray name(p.name.data(), static_cast<qsizetype>(p.name.size()));
        // An index of 0 or more marks a button of a group, whose members share one name; a
        // negative one marks a control that is alone under its name.
        QWidget* control = p.index >= 0 ? option(window, name.constData(), p.index)
                                        : named<QWidget>(window, name.constData());
        // Stops before a null control is read, and gives the name, which the comparison below
        // would not show.
        QVERIFY2(control != nullptr, name.constData());
        QCOMPARE(control->geometry(), to_pixels(p.place, dpi));
    }
    QCOMPARE(window.centralWidget()->size(), to_pixels(main_client_area, dpi).size());
}

// A click goes to the topmost control under the mouse: no control may lie
// over the square of a check box or option button, or over the middle of a
// button or text box.
void main_window_test::every_control_takes_a_click_where_it_is_drawn() {
    scripted_platform ui;
    frmmain window(&ui);
    QWidget* client = window.centralWidget();
    // Buttons of all kinds and text boxes are gathered; labels and frames are not, as they are
    // what might lie on top.
    QList<QWidget*> controls;
    for (QAbstractButton* b : client->findChildren<QAbstractButton*>()) controls << b;
    for (QLineEdit* e : client->findChildren<QLineEdit*>()) controls << e;
    for (QWidget* control : controls) {
        // The window is never shown here, so isVisible() would be false throughout. isVisibleTo()
        // tells whether the control would appear with the window, and passes over the hidden ones.
        if (!control->isVisibleTo(&window)) continue;
        QStyleOptionButton square;
        // Fills in the control's rectangle, state and direction, from which the style works out
        // where the square lies.
        square.initFrom(control);
        // The middle serves for buttons and text boxes. A check box or option button is often much
        // wider than its square, so its spot is replaced below by the middle of the square.
        QPoint spot = control->rect().center();
        if (qobject_cast<QCheckBox*>(control) != nullptr)
            spot = control->style()
                       ->subElementRect(QStyle::SE_CheckBoxIndicator, &square, control)
                       .center();
        else if (qobject_cast<QRadioButton*>(control) != nullptr)
            spot = control->style()
                       ->subElementRect(QStyle::SE_RadioButtonIndicator, &square, control)
                       .center();
        // Buttons of a group share one name, so the index is added to tell them apart in a
        // failure.
        QByteArray name = control->objectName().toLatin1();
        if (control->property("index").isValid())
            name += ' ' + control->property("index").toByteArray();
        // childAt gives the topmost child at the point, so a label or frame lying over the control
        // comes back in its place and the comparison fails.
        QVERIFY2(client->childAt(control->mapTo(client, spot)) == control, name.constData());
    }
}

void main_window_test::controls_carry_their_captions() {
    scripted_platform ui;
    frmmain window(&ui);
    QCOMPARE(window.windowTitle(), QStringLiteral("VELMORA"));
    // Spelling and spacing are compared as they stand; the object names are the ones the program
    // gives, odd capitals included.
    const std::pair<const char*, const char*> labels[] = {
        {"Label1", "Digital elevation model file"},
        {"Label2", "Source point file"},
        {"Label3", "Output file"},
        {"Label7", "Comments (one line)"},
        {"Label8", "Cone slope 0-90°"},
        {"Label6", "Direction 0-360°"},
        {"Label5", "Range +/-"},
        {"Label4", "Velocity multiplication factor"},
        {"labeL_fact", "Mean block mass [kg]"}};
    // The captions as shown: a mnemonic's '&' only underlines its letter.
    const auto shown = [](QString text) { return text.remove(u'&'); };
    for (const auto& [name, caption] : labels)
        QCOMPARE(shown(named<QLabel>(window, name)->text()), QString::fromUtf8(caption));
    // Group boxes carry their caption as a title, not as text, hence a table of their own.
    const std::pair<const char*, const char*> frames[] = {
        {"fram_angle", "Cone angles definitions"}, {"Frame1", "Output type"}, {"min_max", "Value"}};
    for (const auto& [name, caption] : frames)
        QCOMPARE(named<QGroupBox>(window, name)->title(), QString::fromUtf8(caption));
    // Group, index and caption: the name alone would not single out one option button.
    const std::tuple<const char*, int, const char*> options[] = {
        {"opt_angle", 0, "No limit angle"},
        {"opt_angle", 1, "Unique angle"},
        {"opt_angle", 2, "Angle from source point grid file"},
        {"option_results", 0, "-1/1"},
        {"option_results", 1, "Count of contributing source points [number]"},
        {"option_results", 2, "Energies [kJ]"},
        {"option_results", 3, "Velocity  [m/s]"},
        {"mean_max", 0, "Maximum"},
        {"mean_max", 1, "Mean value"}};
    for (const auto& [group, index, caption] : options)
        QCOMPARE(option(window, group, index)->text(), QString::fromUtf8(caption));
    // Compared without shown(), so a mnemonic in these captions would fail here; the letter for a
    // file belongs to its label.
    for (const char* name : {"button_mnt_file", "button_source_file", "Button_output_file"})
        QCOMPARE(named<QAbstractButton>(window, name)->text(), QStringLiteral("Change"));
    QCOMPARE(named<QAbstractButton>(window, "run_cone")->text(), QStringLiteral("Run"));
    QCOMPARE(shown(named<QCheckBox>(window, "all_value")->text()),
             QStringLiteral("Use all values from source area"));
    QCOMPARE(shown(named<QCheckBox>(window, "line_of_sight")->text()),
             QStringLiteral("Line of sight"));
    QCOMPARE(named<QLabel>(window, "Label1")->font().bold(), true);
    QCOMPARE(named<QLabel>(window, "Label1")->font().pointSizeF(), 9.75);
    QCOMPARE(named<QProgressBar>(window, "gauge1")->maximum(), 32001);

    auto* toolbar = named<QToolBar>(window, "tbToolBar");
    // The names are gathered in the toolbar's order, so the one comparison below covers order and
    // number as well.
    QStringList keys;
    for (QAction* button : toolbar->actions()) {
        keys << button->objectName();
        QVERIFY(!button->icon().isNull());
    }
    QCOMPARE(keys, QStringList({"New", "Open", "Save"}));
}

// Each field's caption underlines a letter of its own that Alt takes to the
// field (a file's caption to its "Change" button); no two controls and no
// menu share a letter.
void main_window_test::fields_answer_their_mnemonics() {
    scripted_platform ui;
    frmmain window(&ui);
    // Label, letter, and the control that takes the focus.
    const std::tuple<const char*, QChar, const char*> fields[] = {
        {"Label1", u'D', "button_mnt_file"},     {"Label2", u'S', "button_source_file"},
        {"Label3", u'O', "Button_output_file"},  {"Label7", u'C', "comment_txt"},
        {"Label8", u'L', "Cone_slope"},          {"Label6", u'I', "angle"},
        {"Label5", u'R', "Tolerance"},           {"Label4", u'P', "speed_factor"},
        {"labeL_fact", u'B', "Factor_ernergies"}};
    QStringList keys;
    for (const auto& [name, key, buddy] : fields) {
        auto* label = named<QLabel>(window, name);
        // mnemonic() gives Alt plus the letter after '&', or an empty sequence without one. A
        // capital letter has the same number as its Qt::Key, so u'D' can be cast to Key_D.
        QCOMPARE(QKeySequence::mnemonic(label->text()),
                 QKeySequence(Qt::ALT | static_cast<Qt::Key>(key.unicode())));
        // A label cannot take the focus itself; Qt passes its mnemonic on to the buddy.
        QCOMPARE(label->buddy(), named<QWidget>(window, buddy));
        keys << QKeySequence::mnemonic(label->text()).toString();
    }
    // A check box carries its own caption, so it needs a letter but no buddy.
    for (const char* box : {"all_value", "line_of_sight"}) {
        const QKeySequence key = QKeySequence::mnemonic(named<QCheckBox>(window, box)->text());
        QVERIFY2(!key.isEmpty(), box);
        keys << key.toString();
    }
    // The menus answer to Alt as well, so their letters go into the same list.
    for (QAction* menu : window.menuBar()->actions())
        if (!menu->isSeparator()) keys << QKeySequence::mnemonic(menu->text()).toString();
    QStringList distinct = keys;
    // Removing repeats shortens the list as soon as two captions share a letter, and the
    // comparison then shows both lists.
    distinct.removeDuplicates();
    QCOMPARE(distinct, keys);

    // Alt+C from elsewhere in the window reaches the comment field.
    window.show();
    // Shortcuts are answered only in an active window, so the key must not be sent before this.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    auto* slope = named<QLineEdit>(window, "Cone_slope");
    // A disabled field could not take the focus, and the key has to start somewhere other than the
    // comment field.
    slope->setEnabled(true);
    slope->setFocus();
    QTest::keyClick(slope, Qt::Key_C, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), named<QWidget>(window, "comment_txt"));
}

void main_window_test::menus_hold_their_entries() {
    scripted_platform ui;
    frmmain window(&ui);
    // Gives each entry as "name=text" and a separator as "name=-", so that one comparison covers
    // names, captions, order and number.
    auto entries_of = [&](const char* menu) {
        QStringList entries;
        for (QAction* a : named<QMenu>(window, menu)->actions())
            entries << a->objectName() + u'=' +
                           (a->isSeparator() ? QStringLiteral("-") : a->text());
        return entries;
    };
    // Here the '&' is kept in the comparison, so moving a mnemonic to another letter fails too.
    QCOMPARE(named<QMenu>(window, "mnuFile")->title(), QStringLiteral("&File"));
    QCOMPARE(entries_of("mnuFile"),
             QStringList({"mnuFileNew=&New", "mnuFileOpen=&Open project...", "mnuFileClose=&Close",
                          "mnuFileBar0=-", "mnuFileSave=&Save", "mnuFileSaveAs=Save &As...",
                          "mnuFileBar2=-", "mnuFilePrint=&Print project file", "mnuFileBar3=-",
                          "menu_quit=&Quit"}));
    QCOMPARE(named<QMenu>(window, "mnu_tools")->title(), QStringLiteral("&Tools"));
    QCOMPARE(
        entries_of("mnu_tools"),
        QStringList({"mnu_border=Create Border File", "mnu_bot_cliff=Create bottom of cliff file",
                     "menu_erase=Erase point graphically", "mnu_change_fromat=Change format file",
                     "menu_cone_enveloppe=Cone envelope + Topo. of project",
                     "mnu_cutoff=Cut off file", "mnu_cutoff_keep_nodata=Cut off keeps NODATA cells",
                     "mnu_cloud_optimised=GeoTIFF outputs cloud-optimised",
                     "mnu_surfer_blanks=Surfer outputs: unreached cells blank",
                     "Mnu_view=View file", "mnu_reach_angles=Reach-angle map...",
                     "mnu_release_areas=Release areas from DEM...",
                     "mnu_validate=Validate against mapped events...", "mnu_hazard=Hazard..."}));
    // Off until chosen: the cut-off replaces NODATA cells as well.
    QAction* keep_nodata = named<QAction>(window, "mnu_cutoff_keep_nodata");
    // The menu's tick and the flag in the state are two separate values; both have to start off,
    // and triggering the entry has to carry the change over to the state.
    QVERIFY(keep_nodata->isCheckable());
    QVERIFY(!keep_nodata->isChecked());
    QVERIFY(!window.state().cutoff_keeps_nodata);
    keep_nodata->trigger();
    QVERIFY(window.state().cutoff_keeps_nodata);
    keep_nodata->trigger();
    // The grid outputs' choices, off until chosen.
    QAction* cog = named<QAction>(window, "mnu_cloud_optimised");
    QAction* blanks = named<QAction>(window, "mnu_surfer_blanks");
    QVERIFY(cog->isCheckable() && !cog->isChecked() && blanks->isCheckable());
    QVERIFY(!window.state().grid_options.cloud_optimised);
    QVERIFY(!window.state().grid_options.surfer_blanks);
    // Both entries are switched on together and then off again, which leaves the state as it was
    // found.
    cog->trigger();
    blanks->trigger();
    QVERIFY(window.state().grid_options.cloud_optimised);
    QVERIFY(window.state().grid_options.surfer_blanks);
    cog->trigger();
    blanks->trigger();
    QCOMPARE(entries_of("mnuView"),
             QStringList({"mnuViewToolbar=&Toolbar", "mnuViewStatusBar=Status &Bar"}));
    QCOMPARE(named<QAction>(window, "mnuFileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    QVERIFY(named<QAction>(window, "mnuViewToolbar")->isChecked());
    QVERIFY(named<QAction>(window, "mnuViewStatusBar")->isChecked());

    QStringList top_level;
    for (QAction* a : window.menuBar()->actions()) top_level << a->text();
    QCOMPARE(entries_of("mnu_map_menu"),
             QStringList({"mnu_map=Map of a grid...", "mnu_save_report=Save report..."}));
    // There is nothing to report on before a run, so the entry starts disabled.
    QVERIFY(!named<QAction>(window, "mnu_save_report")->isEnabled());  // until a run
    QCOMPARE(top_level, QStringList({"&File", "&Tools", "&Map", "&View", "&About "}));
    // "About" is an entry of the menu bar itself with no menu below it, so it is compared as an
    // action.
    QCOMPARE(window.menuBar()->actions().back(), named<QAction>(window, "mnuHelpAbout"));
}

void main_window_test::starts_with_the_first_options_and_a_hidden_bar() {
    scripted_platform ui;
    frmmain window(&ui);
    // Index 0 is the starting choice in each of the three groups.
    QVERIFY(option(window, "option_results", 0)->isChecked());
    QVERIFY(option(window, "opt_angle", 0)->isChecked());
    QVERIFY(option(window, "mean_max", 0)->isChecked());
    // The load shows the gauge at 10000 while it sets up, then hides it.
    QVERIFY(ui.events().size() >= 2);
    // front() and back() are the first and last events of the load. The size check above makes
    // sure they are two different events.
    QCOMPARE(ui.events().front().position, 10000);
    QVERIFY(ui.events().front().visible);
    QCOMPARE(ui.events().back().position, 0);
    QVERIFY(!ui.events().back().visible);
    // isHidden() and not isVisible(): the window is not shown, so isVisible() would be false for
    // the gauge in either case.
    QVERIFY(named<QProgressBar>(window, "gauge1")->isHidden());
    QCOMPARE(named<QLabel>(window, "Panel1")->text(), QString());
    // A default field_enabled has to describe the same starting state that the window shows.
    QCOMPARE(window.state().fields.enabled, field_enabled{});
}

void main_window_test::option_clicks_switch_the_fields_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("index");
    // Which of angle, Label6, Tolerance, Label5, Factor_ernergies, labeL_fact,
    // speed_factor, Label4, mean_max 0, mean_max 1 are enabled afterwards.
    QTest::addColumn<QString>("enabled");
    // Read from the left in the order given above: 1111 turns on the angle, the tolerance and
    // their two labels, and the six zeros leave the output type's fields off.
    QTest::newRow("unique angle") << "opt_angle" << 1 << "1111000000";
    // Only the first digit differs from the row before: the direction now comes from the grid, so
    // its box is off, while its label and the tolerance stay on.
    QTest::newRow("angle from grid") << "opt_angle" << 2 << "0111000000";
    QTest::newRow("no limit after unique") << "opt_angle" << 0 << "0000000000";
    // Energies need the mass and the velocity factor, each with its label, and the choice of
    // maximum or mean. Velocity, in the next row, does without the mass.
    QTest::newRow("energies") << "option_results" << 2 << "0000111111";
    QTest::newRow("velocity") << "option_results" << 3 << "0000001111";
    QTest::newRow("count") << "option_results" << 1 << "0000000000";
    QTest::newRow("reach") << "option_results" << 0 << "0000000000";
}

void main_window_test::option_clicks_switch_the_fields() {
    QFETCH(QString, group);
    QFETCH(int, index);
    QFETCH(QString, enabled);
    scripted_platform ui;
    frmmain window(&ui);
    // Start from the opposite choice so that every field has to change.
    const QByteArray name = group.toLatin1();
    // For index 0 the clicks are 1, 2, 0; for index 3 they are 0, 3, 3. The repeated last click
    // shows that choosing a checked option again changes nothing.
    option(window, name.constData(), index == 0 ? 1 : 0)->click();
    option(window, name.constData(), index == 0 ? 2 : index)->click();
    option(window, name.constData(), index)->click();

    // The order has to match the digits in the table's "enabled" column.
    const QList<QWidget*> fields = {named<QWidget>(window, "angle"),
                                    named<QWidget>(window, "Label6"),
                                    named<QWidget>(window, "Tolerance"),
                                    named<QWidget>(window, "Label5"),
                                    named<QWidget>(window, "Factor_ernergies"),
                                    named<QWidget>(window, "labeL_fact"),
                                    named<QWidget>(window, "speed_factor"),
                                    named<QWidget>(window, "Label4"),
                                    option(window, "mean_max", 0),
                                    option(window, "mean_max", 1)};
    QString actual;
    // One digit for each field, so a failure prints both rows of digits and shows which field is
    // wrong.
    for (QWidget* w : fields) actual += w->isEnabled() ? u'1' : u'0';
    QCOMPARE(actual, enabled);
    QVERIFY(option(window, name.constData(), index)->isChecked());
    const auto& p = window.state().parameters;
    // Each row clicks in one group only, and the index has to arrive in the parameter that belongs
    // to that group.
    QCOMPARE(group == "opt_angle" ? p.angle_option : p.method, index);
    // Never disabled.
    QVERIFY(named<QWidget>(window, "Cone_slope")->isEnabled());
    QVERIFY(named<QWidget>(window, "all_value")->isEnabled());
}

void main_window_test::dem_picker_takes_an_existing_file() {
    temp_dir dir;
    // One header line is no whole grid, yet the picker takes the file.
    const std::string dem = dir.write("dem.asc", "ncols 1\n");
    scripted_platform ui;
    frmmain window(&ui);
    // Set directly in the state, to show that the dialog's proposed name comes from there and not
    // from the label, which is still empty.
    window.state().parameters.dem_file_name = "c:\\old\\dem.grd";
    // Drops the events of the load, so that the dialog is the only event and stands at index 0.
    ui.clear();
    ui.answer_file(dem);
    named<QAbstractButton>(window, "button_mnt_file")->click();

    QCOMPARE(named<QLabel>(window, "name_mnt_file")->text(), QString::fromStdString(dem));
    QCOMPARE(window.state().parameters.dem_file_name, dem);
    QVERIFY(ui.messages().empty());
    QCOMPARE(ui.events().size(), size_t{1});
    const file_request& asked = ui.events()[0].request;
    // Mode 1 is what the pickers for existing files ask with; the output picker uses 2.
    QCOMPARE(asked.mode, 1);
    QCOMPARE(asked.title, std::string("Open DEM grid file"));
    QCOMPARE(asked.filter,
             std::string("File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*"));
    QCOMPARE(asked.default_extension, std::string("grd"));
    QCOMPARE(asked.proposed_name, std::string("c:\\old\\dem.grd"));
}

void main_window_test::dem_picker_refuses_a_missing_file() {
    temp_dir dir;
    const std::string old_dem = dir.write("old.asc", "ncols 1\n");
    const std::string missing = dir.file("typed.grd");
    scripted_platform ui;
    frmmain window(&ui);
    // A good file is picked first, so that the label has a name which the refusal could wrongly
    // replace.
    ui.answer_file(old_dem);
    named<QAbstractButton>(window, "button_mnt_file")->click();
    ui.clear();

    ui.answer_file(missing);
    named<QAbstractButton>(window, "button_mnt_file")->click();
    // After a refusal the two differ: the label keeps the last good file, while the parameters
    // hold the name that was typed. Code that reads the DEM's name from the state has to expect
    // this.
    QCOMPARE(named<QLabel>(window, "name_mnt_file")->text(), QString::fromStdString(old_dem));
    QCOMPARE(window.state().parameters.dem_file_name, missing);
    QCOMPARE(ui.messages().size(), size_t{1});
    QCOMPARE(ui.messages()[0].text, missing + " Does not exists!");
    QCOMPARE(ui.messages()[0].icon, message_icon::critical);

    // The source picker behaves alike, under its own title.
    ui.clear();
    ui.answer_file(missing);
    named<QAbstractButton>(window, "button_source_file")->click();
    // No source was picked before, so the label stays empty instead of keeping an older name.
    QCOMPARE(named<QLabel>(window, "Name_source_file")->text(), QString());
    QCOMPARE(ui.events()[0].request.title, std::string("Open source point grid file"));
    QCOMPARE(ui.message_texts(), std::vector<std::string>{missing + " Does not exists!"});
}

void main_window_test::pickers_change_nothing_when_cancelled() {
    scripted_platform ui;
    frmmain window(&ui);
    // Written to the state without the window's knowledge, so the output label stays empty and is
    // expected to be empty at the end as well.
    window.state().parameters.output_file_name = "kept.asc";
    for (const char* button : {"button_mnt_file", "button_source_file", "Button_output_file"}) {
        // One cancellation for each click, as each button puts up one dialog.
        ui.cancel_file();
        named<QAbstractButton>(window, button)->click();
    }
    QCOMPARE(window.state().parameters.dem_file_name, std::string());
    QCOMPARE(window.state().parameters.output_file_name, std::string("kept.asc"));
    QCOMPARE(named<QLabel>(window, "Name_output_file")->text(), QString());
    QVERIFY(ui.messages().empty());
}

void main_window_test::output_picker_takes_a_new_file() {
    temp_dir dir;
    // file() only makes up the path and writes nothing, so the output does not exist when it is
    // picked.
    const std::string output = dir.file("reach.asc");
    scripted_platform ui;
    frmmain window(&ui);
    ui.clear();
    ui.answer_file(output);
    named<QAbstractButton>(window, "Button_output_file")->click();
    QCOMPARE(named<QLabel>(window, "Name_output_file")->text(), QString::fromStdString(output));
    QCOMPARE(window.state().parameters.output_file_name, output);
    // The mode for saving: a name that does not exist yet is accepted, where the two input pickers
    // would refuse it.
    QCOMPARE(ui.events()[0].request.mode, 2);
    QCOMPARE(ui.events()[0].request.title, std::string("Save ouput grid file"));
    QVERIFY(ui.messages().empty());
}

void main_window_test::view_entries_toggle_the_bars() {
    scripted_platform ui;
    frmmain window(&ui);
    // The window has to be shown, as isVisible() is false for the parts of a hidden window.
    window.show();
    auto* toolbar = named<QToolBar>(window, "tbToolBar");
    auto* status = named<QStatusBar>(window, "sbStatusBar");
    QAction* toolbar_entry = named<QAction>(window, "mnuViewToolbar");
    QAction* status_entry = named<QAction>(window, "mnuViewStatusBar");
    QWidget* first_label = named<QWidget>(window, "Label1");
    // Measured within its parent and noted before the toolbar goes, to show that hiding the bar
    // does not shift the controls.
    const QRect label_place = first_label->geometry();

    toolbar_entry->trigger();
    QVERIFY(!toolbar_entry->isChecked());
    QVERIFY(!toolbar->isVisible());
    QCOMPARE(first_label->geometry(), label_place);
    toolbar_entry->trigger();
    QVERIFY(toolbar_entry->isChecked());
    QVERIFY(toolbar->isVisible());

    // The entry's tick and the bar have to change together, as with the toolbar.
    status_entry->trigger();
    QVERIFY(!status_entry->isChecked());
    QVERIFY(!status->isVisible());
    status_entry->trigger();
    QVERIFY(status->isVisible());
}

void main_window_test::about_window_shows_the_version() {
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // Filled in by the check below, which runs while the window is up, and compared once it is
    // gone.
    QString title, version, name;
    bool closed_by_escape = false;
    // Set up before the trigger, which does not return until the About window closes. Without the
    // Escape sent here the test would hang.
    when_modal_appears([&](QWidget* modal) {
        QVERIFY(modal != nullptr);
        title = modal->windowTitle();
        version = named<QLabel>(*modal, "lblVersion")->text();
        name = named<QLabel>(*modal, "lblTitle")->text();
        QTest::keyClick(modal, Qt::Key_Escape);
        // Read straight after the key, so it shows that Escape itself closed the window.
        closed_by_escape = !modal->isVisible();
    });
    named<QAction>(window, "mnuHelpAbout")->trigger();
    QCOMPARE(title, QStringLiteral("About VELMORA"));
    QCOMPARE(version, QStringLiteral("Version 1.0"));
    QCOMPARE(name, QStringLiteral("VELMORA"));
    QVERIFY(closed_by_escape);
}

void main_window_test::closing_writes_the_four_settings() {
    clear_window_settings();
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // A place away from the corner, so that left and top are not both zero.
    window.move(150, 90);
    QVERIFY(window.close());
    const auto stored = window_settings();
    const double dpi = logical_dpi(&window);
    // The frame includes the title bar and borders, and its values are the ones stored. It is read
    // back instead of assuming 150 and 90, because a window manager may put the window elsewhere.
    const QRect frame = window.frameGeometry();
    // No fifth value may be written to this section.
    QCOMPARE(stored.size(), 4);
    // A twip is 1/1440 inch, so at 96 dots per inch a pixel is 1440 / 96 = 15 twips, and a left
    // edge at 150 is stored as 2250.
    QCOMPARE(stored["MainLeft"].toDouble(), pixels_to_twips(frame.x(), dpi));
    QCOMPARE(stored["MainTop"].toDouble(), pixels_to_twips(frame.y(), dpi));
    QCOMPARE(stored["MainWidth"].toDouble(), pixels_to_twips(frame.width(), dpi));
    QCOMPARE(stored["MainHeight"].toDouble(), pixels_to_twips(frame.height(), dpi));
    // Whole twips at the usual resolutions, written without a decimal point.
    if (dpi == 96.0) QCOMPARE(stored["MainLeft"], QString::number(frame.x() * 15));
}

void main_window_test::settings_texts_read_back_as_the_same_float() {
    // At 110 dots per inch one pixel is 13.090909 twips: seven significant
    // digits would read back as another float.
    const double odd = 1440.0 / 110;
    // The first two values need eight digits as floats; 1575 and -7.5 are exact and have to stay
    // short, with no zeros added. The order is left, top, width, height.
    const auto entries = window_settings_entries(odd, 5 * odd, 1575, -7.5);
    QCOMPARE(entries[0].first, std::string("MainLeft"));
    QCOMPARE(entries[1].first, std::string("MainTop"));
    QCOMPARE(entries[2].first, std::string("MainWidth"));
    QCOMPARE(entries[3].first, std::string("MainHeight"));
    QCOMPARE(entries[0].second, std::string("13.090909"));
    QCOMPARE(entries[1].second, std::string("65.454544"));
    QCOMPARE(entries[2].second, std::string("1575"));
    QCOMPARE(entries[3].second, std::string("-7.5"));
    // The real requirement: the text has to give back the very same float, so that a window does
    // not creep a little with each start.
    QCOMPARE(std::stof(entries[0].second), static_cast<float>(odd));
    QCOMPARE(std::stof(entries[1].second), static_cast<float>(5 * odd));
}

void main_window_test::quit_writes_no_setting() {
    clear_window_settings();
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // Quit goes another way than closing: it ends the program without storing the window's place.
    named<QAction>(window, "menu_quit")->trigger();
    // Whatever happens to the window afterwards, nothing is written.
    window.close();
    QVERIFY(window_settings().isEmpty());
}

void main_window_test::closing_while_minimised_writes_no_setting() {
    clear_window_settings();
    scripted_platform ui;
    frmmain window(&ui);
    window.showMinimized();
    // Some window systems ignore the request, and the window would then be closed in its normal
    // state, which does write the settings.
    if (!window.isMinimized()) QSKIP("this window system does not minimise");
    window.close();
    QVERIFY(window_settings().isEmpty());
}

namespace {
// A window that notes when its own closing behaviour runs.
class noting_window : public QWidget {
  public:
    // The list is held by reference and belongs to the test, so it has to be declared before the
    // windows and outlive them.
    noting_window(QString name, QStringList& closed) : name_(std::move(name)), closed_(closed) {}

  protected:
    // Notes the name first, then lets QWidget accept the event, so the window really closes.
    void closeEvent(QCloseEvent* event) override {
        closed_ << name_;
        QWidget::closeEvent(event);
    }

  private:
    QString name_;
    QStringList& closed_;
};
}  // namespace

namespace {
// A window that will not close, as the eraser when its question is cancelled.
class refusing_window : public QWidget {
  protected:
    // An ignored close event makes close() return false and leaves the window on the screen.
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
};
}  // namespace

void main_window_test::a_window_that_stays_open_keeps_the_program() {
    clear_window_settings();
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    refusing_window eraser;
    eraser.show();
    // From here on the main window closes this one as part of its own closing.
    window.adopt_window(&eraser);
    // The refusal passes on: the main window stays too, and it must not have stored its place by
    // then, as it is not closing.
    QVERIFY(!window.close());
    QVERIFY(window.isVisible());
    QVERIFY(window_settings().isEmpty());
    // Once hidden it no longer holds the main window back, although its closeEvent would still
    // refuse.
    eraser.hide();
    QVERIFY(window.close());
}

void main_window_test::quit_asks_about_a_point_erasers_unsaved_erasures() {
    struct answer_case {
        question_answer answer;
        bool save_chosen;  // Yes: the save dialog is answered (else cancelled)
        bool quits;
    };
    // Cancel stops the Quit; No quits and loses the erasures; Yes quits once a file is chosen; Yes
    // with the save dialog cancelled stops, since the erasures would otherwise be lost.
    const answer_case cases[] = {
        {question_answer::cancel, false, false},
        {question_answer::no, false, true},
        {question_answer::yes, true, true},
        {question_answer::yes, false, false},
    };
    for (const answer_case& c : cases) {
        // Inside the loop, because a case that stops the Quit leaves settings behind for the next
        // one.
        clear_window_settings();
        temp_dir dir;
        scripted_platform ui;
        frmmain window(&ui);
        window.show();
        // A small text grid of 3 columns and 2 rows. It is queued now, as the eraser's entry asks
        // for its file first.
        ui.answer_file(dir.write("sources.grd",
                                 "DSAA\r\n3 2\r\n100 120\r\n200 210\r\n-9999 360\r\n"
                                 "-9999 0 90\r\n180 360 -1\r\n"));
        named<QAction>(window, "menu_erase")->trigger();
        const auto erasers = window.findChildren<eraser_window*>();
        // Checked before erasers[0] is used; the eraser is found because it is a child of the main
        // window.
        QCOMPARE(erasers.size(), 1);
        QWidget* picture = &erasers[0]->picture();
        // Press, move and release on one spot make the erasure that leaves the eraser with
        // something unsaved.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(4, 1));
        QTest::mouseMove(picture, QPoint(4, 1));
        QTest::mouseRelease(picture, Qt::LeftButton, {}, QPoint(4, 1));
        // Leaves out the events of opening the eraser; the answers for the Quit are queued after
        // it.
        ui.clear();
        ui.answer_question(c.answer);
        const std::string saved = dir.file("erased.grd");
        if (c.save_chosen) ui.answer_file(saved);
        named<QAction>(window, "menu_quit")->trigger();
        // One question in each case, whichever answer it gets.
        QCOMPARE(ui.question_texts(), std::vector<std::string>{unsaved_erasures_question});
        // A Quit that went on ends the program with no setting written, even
        // when the window is closed after it; one that stopped leaves a
        // window whose closing writes them.
        erasers[0]->hide();
        // The eraser was hidden just before, so it does not ask a second time and the window can
        // close in the cases where the Quit stopped.
        window.close();
        // Settings are missing exactly when the Quit went through, which tells the two outcomes
        // apart without ending the test program.
        QCOMPARE(window_settings().isEmpty(), c.quits);
        QCOMPARE(std::filesystem::exists(saved), c.save_chosen);
    }
}

void main_window_test::closing_closes_the_opened_windows_newest_first() {
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // Declared before the windows that write to it.
    QStringList closed;
    noting_window first(QStringLiteral("first"), closed);
    noting_window second(QStringLiteral("second"), closed);
    first.show();
    second.show();
    // Taken in as first, then second; closing has to go through them the other way round.
    window.adopt_window(&first);
    window.adopt_window(&second);
    window.close();
    QCOMPARE(closed, QStringList({"second", "first"}));
    QVERIFY(!first.isVisible());

    // Quit takes the windows down without their closing behaviour.
    closed.clear();
    // A second main window, because the first has already been closed.
    frmmain quitting(&ui);
    quitting.show();
    noting_window viewer(QStringLiteral("viewer"), closed);
    viewer.show();
    quitting.adopt_window(&viewer);
    named<QAction>(quitting, "menu_quit")->trigger();
    quitting.close();
    // The viewer's closeEvent would have added its name, so an empty list shows that it was never
    // called.
    QVERIFY(closed.isEmpty());
}

QTEST_MAIN(main_window_test)
void main_window_test::recent_list_puts_the_latest_first_and_keeps_five() {
    // The list as it was, the project just opened, and the list expected from the two.
    struct list_case {
        QStringList before;
        QString added;
        QStringList after;
    };
    // In turn: an empty list; a new project goes in front; a known one moves to the front without
    // appearing twice; a sixth pushes out the last, e.prc; a known one in a full list pushes out
    // none.
    const list_case cases[] = {
        {{}, "a.prc", {"a.prc"}},
        {{"a.prc", "b.prc"}, "c.prc", {"c.prc", "a.prc", "b.prc"}},
        {{"a.prc", "b.prc", "c.prc"}, "b.prc", {"b.prc", "a.prc", "c.prc"}},
        {{"a.prc", "b.prc", "c.prc", "d.prc", "e.prc"},
         "f.prc",
         {"f.prc", "a.prc", "b.prc", "c.prc", "d.prc"}},
        {{"a.prc", "b.prc", "c.prc", "d.prc", "e.prc"},
         "e.prc",
         {"e.prc", "a.prc", "b.prc", "c.prc", "d.prc"}},
    };
    for (const list_case& c : cases) QCOMPARE(with_recent_project(c.before, c.added), c.after);
}

void main_window_test::file_menu_lists_recent_projects_and_opens_them() {
    clear_window_settings();
    temp_dir dir;
    const std::string text =
        read_bytes(std::string(VELMORA_SOURCE_DIR) + "/examples/alpine/alpine.prc");
    std::vector<std::string> projects;
    // Six projects, one more than the list keeps, so that one has to drop out.
    for (int i = 0; i < 6; ++i)
        projects.push_back(dir.write("slope" + std::to_string(i) + ".prc", text));

    frmmain window;  // its own platform: only that one keeps the list
    auto* file_menu = named<QMenu>(window, "mnuFile");
    // With the store cleared there is no entry at all, not even an empty one.
    QVERIFY(named<QAction>(window, "mnuFileRecent0") == nullptr);
    // Leaves 5, 4, 3, 2, 1 in the list, newest first; project 0 has dropped out.
    for (const std::string& project : projects) window.open_project_file(project);
    // A file that cannot be read is no recent project.
    when_modal_appears([](QWidget* box) {
        QVERIFY(box != nullptr);
        QTest::keyClick(box, Qt::Key_Return);
    });
    window.open_project_file(dir.file("missing.prc"));
    // Opening 2 again moves it to the front, which gives 2, 5, 4, 3, 1.
    window.open_project_file(projects[2]);

    // Sends the signal that an opening menu sends, without putting a real popup on the screen.
    QMetaObject::invokeMethod(file_menu, "aboutToShow");
    QStringList shown;
    // Looks for six entries, so that one too many would be seen; those not found are left out.
    for (int i = 0; i < 6; ++i)
        if (QAction* entry = named<QAction>(window, ("mnuFileRecent" + std::to_string(i)).c_str()))
            shown << entry->text();
    // Entries are numbered from 1 with the digit as mnemonic, while the object names count from 0.
    const auto caption = [&](int number, int project) {
        return QStringLiteral("&%1 %2").arg(number).arg(QString::fromStdString(projects[project]));
    };
    // The missing project is absent and project 2 leads, as traced above.
    QCOMPARE(shown, (QStringList{caption(1, 2), caption(2, 5), caption(3, 4), caption(4, 3),
                                 caption(5, 1)}));
    // The entries stand before "Quit", and a new window finds them again.
    const QList<QAction*> entries = file_menu->actions();
    QVERIFY(entries.indexOf(named<QAction>(window, "mnuFileRecent4")) <
            entries.indexOf(named<QAction>(window, "menu_quit")));
    // Gets nothing from the first window but the store, so finding a fifth entry shows that the
    // list was saved.
    frmmain later;
    QVERIFY(named<QAction>(later, "mnuFileRecent4") != nullptr);

    // Entry 3 is the fourth in 2, 5, 4, 3, 1, which happens to be project 3.
    named<QAction>(later, "mnuFileRecent3")->trigger();
    QCOMPARE(later.state().parameters.project_file_name, projects[3]);
    QCOMPARE(named<QLabel>(later, "name_mnt_file")->text().endsWith(QStringLiteral("dem.asc")),
             true);
    // The paths in the list point into dir, which is removed when this slot ends.
    clear_window_settings();
}

void main_window_test::status_panel_is_drawn_whole_inside_the_window() {
    scripted_platform ui;
    frmmain window(&ui);
    window.show();
    // The panel's place inside the bar is settled only once the window has been laid out on the
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto* panel = named<QLabel>(window, "Panel1");
    auto* bar = named<QStatusBar>(window, "sbStatusBar");
    // Both sunken edges of the panel inside the bar, and the bar inside the window.
    const QRect in_bar = QRect(panel->mapTo(bar, QPoint(0, 0)), panel->size());
    // The same margin at both ends: the right edge is not against the border.
    QVERIFY(in_bar.left() > 0);
    // right() is the last column inside the panel, and the bar's last column is its width less 1.
    // With a bar of 600 and a panel from 3 to 596, both margins are 3.
    QCOMPARE(bar->width() - 1 - in_bar.right(), in_bar.left());
    // The bar's right end, in the window's coordinates, may touch the window's edge but not pass
    // it.
    QVERIFY(bar->mapTo(&window, QPoint(bar->width(), 0)).x() <= window.width());
}

#include "main_window_test.moc"
