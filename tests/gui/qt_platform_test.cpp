/*
 * Checks the pure text and geometry helpers behind the file dialogs, window placement and version
 * caption, then drives the real Qt dialogs that qt_platform opens. The helpers are compared with
 * tables of rows or a few direct calls. The dialog tests first register a handler with
 * when_modal_appears and only then make the blocking call; the handler notes what the dialog shows
 * and closes it, so the call can return and its result be compared. The remaining tests follow
 * status text, gauge and warnings through a run of progress calls, and check that a window ignores
 * input while a command scope is alive.
 */
#include "gui/qt_platform.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "gui/input_blocker.h"
#include "gui/qt_file_filter.h"
#include "gui/twips.h"
#include "gui/version_text.h"
#include "gui_test_support.h"
#include "support/temp_dir.h"

using namespace velmora;

class qt_platform_test : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls the slot ending in _data before the test of the same name and then runs that
    // test once per row, so the two names must stay paired. QFETCH finds a column by its name and
    // type, so both must match the addColumn call.
    void filters_become_qt_name_filters_data();
    void filters_become_qt_name_filters();
    void dialog_starts_on_the_filter_that_lists_the_file_data();
    void dialog_starts_on_the_filter_that_lists_the_file();
    void save_name_takes_the_chosen_filters_ending_data();
    void save_name_takes_the_chosen_filters_ending();
    void default_extension_only_for_names_without_one_data();
    void default_extension_only_for_names_without_one();
    void centring_never_starts_off_the_screen();
    void version_caption_takes_major_and_minor();
    void message_box_has_icon_title_and_lines();
    void save_dialog_applies_title_filter_and_extension();
    void save_dialog_warns_before_overwriting();
    void open_dialog_finds_the_file_with_the_default_extension();
    void open_dialog_returns_a_typed_name_that_does_not_exist();
    void dialog_without_a_proposal_offers_no_earlier_file();
    void cancelled_dialog_reports_cancelled();
    void input_box_answers_or_cancels();
    void question_answers_by_button_and_keys();
    void progress_drives_gauge_and_status_panel();
    void warnings_stay_in_the_status_panel_until_the_next_work();
    void a_warning_panel_keeps_the_warnings_beside_the_status();
    void blocked_window_takes_no_click_while_a_command_runs();
};

namespace {

// The order of the members matters: gauge and panel take owner as their parent, and ui takes
// pointers to all three. On destruction ui goes first and owner last, and owner deletes its two
// child widgets, so nothing here deletes them.
struct window_parts {
    QWidget owner;
    QProgressBar* gauge = new QProgressBar(&owner);
    QLabel* panel = new QLabel(QStringLiteral("Status"), &owner);
    qt_platform ui{&owner, gauge, panel};
};

// Mode 2 brings up the save dialog, while the tests of the open dialog set mode 1. The filter text
// alternates descriptions and patterns, separated by bars, and the first pair has the same ending
// as the default extension.
file_request save_request(const std::string& title) {
    file_request request;
    request.mode = 2;
    request.filter = "File (*.grd)|*.GRD|All files (*.asc)|*.ASC|All files (*.*)|*.*";
    request.default_extension = "grd";
    request.title = title;
    return request;
}

// Types a name into the file dialog that comes up and presses its OK.
void answer_dialog_with(const QString& name, QString* title = nullptr,
                        QStringList* filters = nullptr) {
    // The captures are copies because this function returns before the dialog appears. The two
    // pointers are copied as pointers, so the strings they lead to must live in the caller until
    // ask_file has returned.
    when_modal_appears([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        if (title != nullptr) *title = dialog->windowTitle();
        if (filters != nullptr) *filters = dialog->nameFilters();
        // fileNameEdit is the object name Qt gives the line edit in its own file dialog. A native
        // dialog of the platform has no such child, so these tests depend on Qt's widget dialog
        // coming up.
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(name);
        // QFileDialog makes accept() protected, while it is public in QDialog. The cast gets past
        // that, and the virtual call still runs the file dialog's own checks.
        static_cast<QDialog*>(dialog)->accept();
    });
}

}  // namespace

void qt_platform_test::filters_become_qt_name_filters_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("expected");
    // The comparison of description and pattern ignores case: (*.grd) already names *.GRD, so the
    // description is taken over unchanged and the pattern is not added a second time.
    QTest::newRow("description names its pattern")
        << "File (*.grd)|*.GRD|All files (*.*)|*.*"
        << QStringList({"File (*.grd)", "All files (*.*)"});
    // Semicolons between patterns become the spaces Qt expects, and the list is added in brackets:
    // *.asc;*.grd gives (*.asc *.grd).
    QTest::newRow("description without pattern")
        << "Grids|*.asc;*.grd" << QStringList({"Grids (*.asc *.grd)"});
    // The brackets in the description name *.asc but the pattern is *.GRD, so the pattern is
    // appended as a second pair of brackets, in its own capitals.
    QTest::newRow("description with another pattern")
        << "All files (*.asc)|*.GRD" << QStringList({"All files (*.asc) (*.GRD)"});
    QTest::newRow("empty") << "" << QStringList();
}

void qt_platform_test::filters_become_qt_name_filters() {
    QFETCH(QString, filter);
    QFETCH(QStringList, expected);
    QCOMPARE(qt_name_filters(filter.toStdString()), expected);
}

void qt_platform_test::dialog_starts_on_the_filter_that_lists_the_file_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");
    // The window's grid dialogs: Surfer first, then ESRI, GeoTIFF and all.
    QTest::newRow("ESRI grid behind the Surfer filter") << "/p/output/velocity.asc"
                                                        << "ESRI (*.asc)";
    // Endings are matched without regard to case, so DEM.ASC is listed by *.asc.
    QTest::newRow("ending in capitals") << "/p/DEM.ASC"
                                        << "ESRI (*.asc)";
    QTest::newRow("Surfer grid") << "/p/dem.grd"
                                 << "Surfer (*.grd)";
    QTest::newRow("GeoTIFF, second pattern") << "/p/dem.tiff"
                                             << "GeoTIFF (*.tif *.tiff)";
    // A match by *.* alone does not count. The result is an empty string, which tells the caller
    // that no filter lists the file by its ending.
    QTest::newRow("only the catch-all lists it") << "/p/notes.txt"
                                                 << "";
    QTest::newRow("no file name") << "/p/"
                                  << "";
    // The pattern has to match the end of the name: velocity.asc.bak contains .asc but ends in
    // .bak.
    QTest::newRow("ending inside the name only") << "/p/velocity.asc.bak"
                                                 << "";
}

void qt_platform_test::dialog_starts_on_the_filter_that_lists_the_file() {
    QFETCH(QString, path);
    QFETCH(QString, expected);
    const QStringList filters = {"Surfer (*.grd)", "ESRI (*.asc)", "GeoTIFF (*.tif *.tiff)",
                                 "All files (*.*)"};
    QCOMPARE(filter_listing(filters, path), expected);
}

void qt_platform_test::save_name_takes_the_chosen_filters_ending_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name, PNG") << "/m/velocity"
                                    << "PNG picture (*.png)"
                                    << "/m/velocity.png";
    QTest::newRow("bare name, PDF") << "/m/velocity"
                                    << "PDF (*.pdf)"
                                    << "/m/velocity.pdf";
    // An ending already typed wins over the chosen filter, so velocity.svg does not become
    // velocity.svg.png.
    QTest::newRow("own ending kept") << "/m/velocity.svg"
                                     << "PNG picture (*.png)"
                                     << "/m/velocity.svg";
    // The pattern *.* holds no ending that could be added, so the bare name stays as it is.
    QTest::newRow("catch-all filter") << "/m/velocity"
                                      << "All files (*.*)"
                                      << "/m/velocity";
    QTest::newRow("no filter") << "/m/velocity"
                               << ""
                               << "/m/velocity";
    // An empty path stands for a cancelled dialog and has to stay empty; adding the ending would
    // turn it into a file called .png.
    QTest::newRow("cancelled") << ""
                               << "PNG picture (*.png)"
                               << "";
}

void qt_platform_test::save_name_takes_the_chosen_filters_ending() {
    QFETCH(QString, path);
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(with_filter_ending(path, filter), expected);
}

void qt_platform_test::default_extension_only_for_names_without_one_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("expected");
    QTest::newRow("bare name") << "/data/dem"
                               << "grd"
                               << "/data/dem.grd";
    QTest::newRow("has one") << "/data/dem.asc"
                             << "grd"
                             << "/data/dem.asc";
    // Only the last part of the path is searched for a dot. The one in data.v2 does not count, so
    // dem still gets its extension.
    QTest::newRow("dot in folder only") << "/data.v2/dem"
                                        << "prc"
                                        << "/data.v2/dem.prc";
    QTest::newRow("no extension given") << "/data/dem"
                                        << ""
                                        << "/data/dem";
    // The extension may come with or without its dot, and only one dot ends up in the name. Its
    // capitals are kept.
    QTest::newRow("extension with its dot") << "/data/dem"
                                            << ".ASC"
                                            << "/data/dem.ASC";
    // A lone dot counts as no extension, so the name does not end in a bare dot.
    QTest::newRow("a dot alone") << "/data/dem"
                                 << "."
                                 << "/data/dem";
}

void qt_platform_test::default_extension_only_for_names_without_one() {
    QFETCH(QString, path);
    QFETCH(QString, extension);
    QFETCH(QString, expected);
    QCOMPARE(with_default_extension(path, extension.toStdString()), expected);
}

void qt_platform_test::centring_never_starts_off_the_screen() {
    // The edge is half the space left over: (19200 - 9210) / 2 = 4995. A window as large as the
    // screen would give 0 and a larger one -105, and both are raised to 1.
    QCOMPARE(centred_edge(19200, 9210), 4995.0);
    QCOMPARE(centred_edge(9000, 9210), 1.0);
    QCOMPARE(centred_edge(9210, 9210), 1.0);
    // An inch has 1440 twips, so 9210 twips at 96 dots per inch are 9210 * 96 / 1440 = 614 pixels,
    // and 105 pixels are 105 * 1440 / 96 = 1575 twips. At 120 dots per inch the result is 767.5,
    // which has to come out as 768 and not be cut to 767.
    QCOMPARE(twips_to_pixels(9210, 96), 614);
    QCOMPARE(pixels_to_twips(105, 96), 1575.0);
    QCOMPARE(twips_to_pixels(9210, 120), 768);
}

void qt_platform_test::version_caption_takes_major_and_minor() {
    // Anything after the second number is dropped, and a missing second number is filled in as 0.
    // The call without an argument uses a default version, so the last line here has to change
    // when the major or minor number of that default does.
    QCOMPARE(version_caption("1.0.0"), std::string("Version 1.0"));
    QCOMPARE(version_caption("2.13"), std::string("Version 2.13"));
    QCOMPARE(version_caption("3"), std::string("Version 3.0"));
    QCOMPARE(version_caption(), std::string("Version 1.0"));
}

void qt_platform_test::question_answers_by_button_and_keys() {
    window_parts parts;
    struct answer_case {
        QMessageBox::StandardButton button;  // NoButton: a key instead
        Qt::Key key;
        question_answer expected;
    };
    // The first three rows click a button, the last two press a key. Escape has to mean cancel and
    // not no, and Return has to mean yes.
    const answer_case cases[] = {
        {QMessageBox::Yes, Qt::Key_unknown, question_answer::yes},
        {QMessageBox::No, Qt::Key_unknown, question_answer::no},
        {QMessageBox::Cancel, Qt::Key_unknown, question_answer::cancel},
        {QMessageBox::NoButton, Qt::Key_Escape, question_answer::cancel},
        {QMessageBox::NoButton, Qt::Key_Return, question_answer::yes},
    };
    for (const answer_case& c : cases) {
        QString title, text;
        // Registered anew in each round and before the question is asked, because
        // ask_yes_no_cancel does not return until the box is closed. Capturing by reference works
        // since the handler runs during that call, while title and text still exist.
        when_modal_appears([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box != nullptr);
            title = box->windowTitle();
            text = box->text();
            if (c.button != QMessageBox::NoButton)
                box->button(c.button)->click();
            else
                QTest::keyClick(box, c.key);
        });
        // The carriage return in the text has to reach the box as a newline, and with no title
        // given the box carries VELMORA.
        QCOMPARE(parts.ui.ask_yes_no_cancel("Changed.\rSave?"), c.expected);
        QCOMPARE(title, QStringLiteral("VELMORA"));
        QCOMPARE(text, QStringLiteral("Changed.\nSave?"));
    }
}

void qt_platform_test::message_box_has_icon_title_and_lines() {
    window_parts parts;
    struct seen_box {
        QMessageBox::Icon icon;
        QString title, text;
    };
    QList<seen_box> seen;
    // A failing QVERIFY in here only leaves the handler, not the test. The box would then stay
    // open, with show_message still waiting for it.
    auto note_and_close = [&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box != nullptr);
        seen << seen_box{box->icon(), box->windowTitle(), box->text()};
        box->button(QMessageBox::Ok)->click();
    };
    when_modal_appears(note_and_close);
    parts.ui.show_message("DTM file does not exists!\rCone slope not numeric!",
                          message_icon::critical, "Error");
    when_modal_appears(note_and_close);
    // The title is left out here, which brings in VELMORA. The tags, the backslash and the newline
    // at the end have to arrive in the box's text unescaped and untrimmed.
    parts.ui.show_message("<b>c:\\x.prc</b>\n", message_icon::none);
    QCOMPARE(seen.size(), 2);
    QCOMPARE(seen[0].icon, QMessageBox::Critical);
    QCOMPARE(seen[0].title, QStringLiteral("Error"));
    QCOMPARE(seen[0].text, QStringLiteral("DTM file does not exists!\nCone slope not numeric!"));
    QCOMPARE(seen[1].icon, QMessageBox::NoIcon);
    QCOMPARE(seen[1].title, QStringLiteral("VELMORA"));
    QCOMPARE(seen[1].text, QStringLiteral("<b>c:\\x.prc</b>\n"));
}

void qt_platform_test::save_dialog_applies_title_filter_and_extension() {
    temp_dir dir;
    window_parts parts;
    QString title;
    QStringList filters;
    // The name is typed without an ending, so the .grd in the path expected below can come only
    // from the dialog's handling of the request.
    answer_dialog_with(QString::fromStdString(dir.file("reach")), &title, &filters);
    const file_choice choice = parts.ui.ask_file(save_request("Save ouput grid file"));
    QCOMPARE(title, QStringLiteral("Save ouput grid file"));
    // The GeoTIFF entry is not in the request: the save dialog adds it ahead of the catch-all
    // filter.
    QCOMPARE(filters, QStringList({"File (*.grd)", "All files (*.asc)", "GeoTIFF (*.tif *.tiff)",
                                   "All files (*.*)"}));
    QCOMPARE(choice.result, file_choice::outcome::chosen);
    QCOMPARE(choice.path, dir.file("reach.grd"));
}

void qt_platform_test::save_dialog_warns_before_overwriting() {
    temp_dir dir;
    const std::string existing = dir.write("reach.grd", "DSAA\n");
    window_parts parts;
    QString warning;
    // Two modal windows are nested here. accept() does not return while the overwrite warning is
    // up, so the inner handler has to be registered before accept() is called.
    when_modal_appears([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY(dialog != nullptr);
        // The warning comes up over the dialog; refusing it keeps the dialog open.
        when_modal_appears([&, dialog](QWidget* box) {
            auto* question = qobject_cast<QMessageBox*>(box);
            if (question != nullptr) {
                warning = question->text();
                question->button(QMessageBox::No)->click();
            }
            // Refusing the warning leaves the file dialog open, and ask_file would wait for ever.
            // The zero timer rejects the dialog once control is back in an event loop, after the
            // warning's click has been handled. It is set even if the box was not a QMessageBox,
            // so the test fails instead of hanging.
            QTimer::singleShot(0, dialog, &QFileDialog::reject);
        });
        dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QString::fromStdString(dir.file("reach")));
        static_cast<QDialog*>(dialog)->accept();
    });
    const file_choice choice = parts.ui.ask_file(save_request(""));
    // The typed name was reach, so a warning that speaks of reach.grd shows that the extension is
    // added before the dialog looks for an existing file.
    QVERIFY2(warning.contains(QStringLiteral("reach.grd")), qPrintable(warning));
    QCOMPARE(choice.result, file_choice::outcome::cancelled);
    QCOMPARE(read_bytes(existing), std::string("DSAA\n"));
}

void qt_platform_test::open_dialog_finds_the_file_with_the_default_extension() {
    temp_dir dir;
    dir.write("dem.grd", "DSAA\n");
    window_parts parts;
    file_request request;
    request.mode = 1;
    request.filter = "All files (*.*)|*.*";
    request.default_extension = "grd";
    request.title = "Open DEM grid file";
    // The proposal names a file that was never written and has another ending. The typed name has
    // to replace it, and the ending has to come from default_extension, not from the proposal.
    request.proposed_name = dir.file("old.asc");
    answer_dialog_with(QString::fromStdString(dir.file("dem")));
    const file_choice choice = parts.ui.ask_file(request);
    QCOMPARE(choice.result, file_choice::outcome::chosen);
    QCOMPARE(choice.path, dir.file("dem.grd"));
}

void qt_platform_test::open_dialog_returns_a_typed_name_that_does_not_exist() {
    temp_dir dir;
    window_parts parts;
    file_request request;
    request.mode = 1;
    request.filter = "All files (*.*)|*.*";
    request.default_extension = "grd";
    // The name has its own ending, so grd is not added. The open dialog does not insist that the
    // file exists: the path comes back as chosen, and the caller has to deal with a missing file.
    answer_dialog_with(QString::fromStdString(dir.file("typed.asc")));
    const file_choice choice = parts.ui.ask_file(request);
    QCOMPARE(choice.result, file_choice::outcome::chosen);
    QCOMPARE(choice.path, dir.file("typed.asc"));
}

void qt_platform_test::dialog_without_a_proposal_offers_no_earlier_file() {
    temp_dir dir;
    const std::string dem = dir.write("dem.asc", "ncols 1\n");
    window_parts parts;
    file_request open;
    open.mode = 1;
    open.filter = "All files (*.*)|*.*";
    open.proposed_name = dem;
    answer_dialog_with(QString::fromStdString(dem));
    QCOMPARE(parts.ui.ask_file(open).path, dem);

    // The next dialog, a save one proposing nothing, shows the same folder but
    // no file, and Return on it writes over nothing.
    QString typed = QStringLiteral("unset");
    QStringList selected;
    QString folder;
    when_modal_appears([&](QWidget* modal) {
        QVERIFY(modal != nullptr);
        auto* dialog = static_cast<QFileDialog*>(modal);
        typed = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        selected = dialog->selectedFiles();
        folder = dialog->directory().absolutePath();
        // Return is pressed with the name box empty. If that leaves the dialog open, the next line
        // rejects it so that ask_file can return.
        QTest::keyClick(dialog, Qt::Key_Return);
        if (dialog->isVisible()) dialog->reject();
    });
    const file_choice saved = parts.ui.ask_file(save_request("Save reach-angle map"));
    QCOMPARE(saved.result, file_choice::outcome::cancelled);
    // The variable starts as "unset", so an empty value also proves that the handler ran and read
    // the box.
    QCOMPARE(typed, QString());
    // With nothing selected, Qt may still report the current folder as the selection, so the check
    // is only that the earlier file is not in the list.
    QVERIFY2(!selected.join(u' ').contains(QStringLiteral("dem.asc")),
             qPrintable(selected.join(u' ')));
    QCOMPARE(folder, QString::fromStdString(dir.path().string()));
    QCOMPARE(read_bytes(dem), std::string("ncols 1\n"));
}

void qt_platform_test::cancelled_dialog_reports_cancelled() {
    window_parts parts;
    when_modal_appears([](QWidget* modal) {
        QVERIFY(modal != nullptr);
        static_cast<QDialog*>(modal)->reject();
    });
    const file_choice choice = parts.ui.ask_file(save_request("Save project file"));
    QCOMPARE(choice.result, file_choice::outcome::cancelled);
    QCOMPARE(choice.path, std::string());
}

void qt_platform_test::input_box_answers_or_cancels() {
    window_parts parts;
    QString label, title;
    when_modal_appears([&](QWidget* modal) {
        // The handler reads the proposed value before replacing it, which shows that the third
        // argument of input_box fills the field. An empty second argument gives the title VELMORA.
        auto* box = qobject_cast<QInputDialog*>(modal);
        QVERIFY(box != nullptr);
        label = box->labelText();
        title = box->windowTitle();
        QCOMPARE(box->textValue(), QStringLiteral("0"));
        box->setTextValue(QStringLiteral("12.5"));
        box->accept();
    });
    QCOMPARE(parts.ui.input_box("Value cut off", "", "0"), std::optional<std::string>("12.5"));
    QCOMPARE(label, QStringLiteral("Value cut off"));
    QCOMPARE(title, QStringLiteral("VELMORA"));

    when_modal_appears([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // Cancelling gives nullopt and not an empty string, so a caller can tell it from an empty
    // answer. The proposal is empty here, which would otherwise hide the difference.
    QCOMPARE(parts.ui.input_box("New value", "Cut off", ""), std::nullopt);
}

void qt_platform_test::progress_drives_gauge_and_status_panel() {
    window_parts parts;
    // QProgressBar ignores values outside its range, which is 0 to 100 by default, so 16000 and
    // 32000 need this range first.
    parts.gauge->setRange(0, 32001);
    // isVisible() is true only if the parent is shown too; without this line the gauge would count
    // as invisible throughout.
    parts.owner.show();
    parts.ui.show_progress("Nb line: 12", 16000, true);
    QCOMPARE(parts.panel->text(), QStringLiteral("Nb line: 12"));
    QCOMPARE(parts.gauge->value(), 16000);
    QVERIFY(parts.gauge->isVisible());
    // The last argument decides whether the gauge is shown. Its value is set even while it is
    // hidden.
    parts.ui.show_progress("Read: dem.asc", 32000, false);
    QVERIFY(!parts.gauge->isVisible());
    QCOMPARE(parts.gauge->value(), 32000);
    parts.ui.show_progress("Save file: x", 100, true);
    parts.ui.end_progress();
    QCOMPARE(parts.panel->text(), QString());
    QCOMPARE(parts.gauge->value(), 0);
    QVERIFY(!parts.gauge->isVisible());
}

void qt_platform_test::warnings_stay_in_the_status_panel_until_the_next_work() {
    window_parts parts;
    parts.ui.show_progress("Nb line: 1", 100, true);
    parts.ui.show_warning("out.asc: the reach touches the frame");
    parts.ui.show_progress("Save file: out.asc", 200, true);  // the work goes on
    QCOMPARE(parts.panel->text(), QStringLiteral("Save file: out.asc"));
    // The warning given during the work was not lost when the next progress text replaced the
    // panel's content. It is kept until end_progress, which puts it where the panel would
    // otherwise be emptied.
    parts.ui.end_progress();
    QCOMPARE(parts.panel->text(), QStringLiteral("Warning: out.asc: the reach touches the frame"));
    // A warning given once the work has ended joins the others.
    parts.ui.show_warning("out.asc: no cell beyond the sources");
    // The panel joins the warnings on one line with two spaces between them, while the tooltip
    // puts each on a line of its own.
    QCOMPARE(parts.panel->text(), QStringLiteral("Warning: out.asc: the reach touches the frame  "
                                                 "Warning: out.asc: no cell beyond the sources"));
    QCOMPARE(parts.panel->toolTip(),
             QStringLiteral("Warning: out.asc: the reach touches the frame\n"
                            "Warning: out.asc: no cell beyond the sources"));
    // The next work starts afresh and ends with an empty panel.
    parts.ui.show_progress("Read: dem.asc", 0, true);
    // The end_progress before it is what marks a progress call as new work: the call at 200 above
    // kept the warning, while this one, coming after the end, dropped both. Text and tooltip have
    // to be cleared together.
    parts.ui.end_progress();
    QCOMPARE(parts.panel->text(), QString());
    QCOMPARE(parts.panel->toolTip(), QString());
}

void qt_platform_test::a_warning_panel_keeps_the_warnings_beside_the_status() {
    window_parts parts;
    auto* warnings = new QLabel(&parts.owner);
    // With a separate label set, warnings go there and no longer wait for the end of the work. The
    // label belongs to owner, which deletes it.
    parts.ui.set_warning_panel(warnings);
    parts.owner.show();
    // Showing a parent also shows its children unless they were hidden explicitly, so a label
    // still hidden after owner.show() was hidden on purpose.
    QVERIFY(warnings->isHidden());
    parts.ui.show_progress("Nb line: 1", 100, true);
    parts.ui.show_warning("out.asc: the reach touches the frame");
    QVERIFY(!warnings->isHidden());
    QCOMPARE(warnings->text(), QStringLiteral("Warning: out.asc: the reach touches the frame"));
    parts.ui.end_progress();
    // What the window says after the work does not hide them.
    parts.panel->setText(QStringLiteral("Written out.asc"));
    QCOMPARE(warnings->text(), QStringLiteral("Warning: out.asc: the reach touches the frame"));
    QVERIFY(!warnings->isHidden());
    // Warnings leave their label when new work begins, not when the old work ends or the status
    // text changes.
    parts.ui.show_progress("Read: dem.asc", 0, true);
    QVERIFY(warnings->isHidden());
    parts.ui.end_progress();
    QCOMPARE(parts.panel->text(), QString());
}

void qt_platform_test::blocked_window_takes_no_click_while_a_command_runs() {
    QWidget window;
    auto* button = new QPushButton(QStringLiteral("Run"), &window);
    window.show();
    int clicks = 0;
    connect(button, &QPushButton::clicked, [&] { ++clicks; });
    input_blocker blocker;
    {
        // Input is blocked for as long as this object lives, so the inner braces mark the length
        // of the command. The mouse click and the space key are both ways to press the button, and
        // neither may get through.
        input_blocker::command_scope running(blocker);
        QTest::mouseClick(button, Qt::LeftButton);
        QTest::keyClick(button, Qt::Key_Space);
    }
    QCOMPARE(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    // A count of exactly 1 shows that the button works again and that the two blocked presses were
    // not delivered late along with this click.
    QCOMPARE(clicks, 1);
}

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(qt_platform_test)
#include "qt_platform_test.moc"
