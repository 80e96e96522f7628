/*
 * Prints a project from the main window into a PDF file and checks what arrives on the page, and
 * what happens when printing is refused, cancelled or fails. Each test fills a real frmmain whose
 * file dialogs and messages go to a scripted_platform, and replaces the print dialog with a
 * function that points the printer at a file in a temporary folder. Triggering the menu entry then
 * runs the whole print before it returns, so the PDF and the recorded messages can be examined at
 * once.
 */
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPrinter>
#include <QTest>
#include <cmath>

#include "gui/frm_main.h"
#include "gui_test_support.h"
#include "pdf_text.h"
#include "platform/scripted_platform.h"
#include "support/temp_dir.h"

using namespace velmora;

// Qt Test runs each private slot as a test of its own. The class has no fields: every test builds
// its own setup, platform and window, so none depends on what another left behind.
class print_test : public QObject {
    Q_OBJECT

  private slots:
    void page_holds_the_list_where_the_layout_puts_it();
    void first_print_is_portrait_and_later_ones_keep_the_orientation();
    void refused_fields_or_a_cancelled_dialog_print_nothing();
    void printer_failure_shows_the_error_number();
};

namespace {

// dir has to stay the first member, because the initializers below it use it and members are
// initialized in the order of declaration. The two input files are really written, while pdf is
// just a path, so its existence later shows whether something was printed.
struct print_setup {
    temp_dir dir;
    std::string dem = dir.write("dem.asc", "ncols 1\n");
    std::string source = dir.write("source.asc", "ncols 1\n");
    QString pdf = QString::fromStdString(dir.file("project.pdf"));
};

// setText puts the value in without key events, so it also works on a window that is not shown and
// on a box that is disabled.
void type_into(frmmain& window, const char* box, const char* text) {
    named<QLineEdit>(window, box)->setText(QString::fromUtf8(text));
}

// An energy project with one direction and a comment: all fourteen lines.
void fill_window(frmmain& window, scripted_platform& ui, const print_setup& setup) {
    // The answer has to be queued before the click, since the click opens the file dialog and
    // needs the answer before it returns.
    ui.answer_file(setup.dem);
    named<QAbstractButton>(window, "button_mnt_file")->click();
    ui.answer_file(setup.source);
    named<QAbstractButton>(window, "button_source_file")->click();
    // Set directly in the state, because no project is saved or opened here and the first printed
    // line would otherwise have no name to show. No output file is chosen either, which leaves
    // that value empty.
    window.state().parameters.project_file_name = "c:\\projects\\slope.prc";
    type_into(window, "comment_txt", "Road cut");
    type_into(window, "Cone_slope", "33.333");
    option(window, "option_results", 2)->click();
    type_into(window, "Factor_ernergies", "2500");
    type_into(window, "speed_factor", "1.2");
    option(window, "opt_angle", 1)->click();
    type_into(window, "angle", "180");
    type_into(window, "Tolerance", "22.5");
}

// Stands in for the print dialog; returning true means the user accepted it. The path is captured
// by value because the function outlives this call, while the counter behind shown must live as
// long as the dialog can still be opened.
frmmain::printer_dialog print_to(const QString& pdf, int* shown = nullptr) {
    return [pdf, shown](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        if (shown != nullptr) ++*shown;
        return true;
    };
}

// Has to match the font the window prints with, as the expected positions are computed from its
// metrics.
QFont print_font(bool bold) {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    font.setBold(bold);
    return font;
}

}  // namespace

void print_test::page_holds_the_list_where_the_layout_puts_it() {
    print_setup setup;
    scripted_platform ui;
    frmmain window(&ui);
    fill_window(window, ui, setup);
    window.set_printer_dialog(print_to(setup.pdf));
    named<QAction>(window, "mnuFilePrint")->trigger();
    QVERIFY(ui.messages().empty());

    const pdf_page_text page = read_pdf_text(setup.pdf);
    QCOMPARE(page.pages, 1);
    // Keys and values alternate: line n, counted from 0, has its key at index 2n and its value at
    // 2n + 1. The empty value keeps its place here so that this rule holds for the lines after it.
    const QStringList expected = {"Project file name:",
                                  "c:\\projects\\slope.prc",
                                  "Comment:",
                                  "Road cut",
                                  "DTM_filename:",
                                  QString::fromStdString(setup.dem),
                                  "Source_point_file_name:",
                                  QString::fromStdString(setup.source),
                                  "Output_file:",
                                  "",
                                  "Method:",
                                  "2",
                                  "Angle_option:",
                                  "1",
                                  "Use_all_values:",
                                  "0",
                                  "Cone_angle:",
                                  "33.33",
                                  "Range_direction:",
                                  "22.5",
                                  "Direction_angle:",
                                  "180.0",
                                  "Mean_bloc_mass:",
                                  "2500.0",
                                  "Speed_factor:",
                                  "1.2",
                                  "Value_method:",
                                  "0"};
    // An empty value leaves no text on the page.
    QStringList printed;
    // Fourteen keys and thirteen values, 27 texts, are expected on the page.
    for (const pdf_text& t : page.texts) printed << t.text;
    QStringList expected_printed = expected;
    expected_printed.removeAll(QString());
    QCOMPARE(printed, expected_printed);

    // Keys bold at 7 % of the printable width, values regular at 1.2 widths of
    // the 27-character text; lines 1.1 text heights apart from 7 % down.
    QPrinter& printer = window.printer();
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Millimeter);
    // Device pixels per millimetre. At 1200 dpi this is about 47.24, so a printable width of 190
    // mm would put the keys 13.3 mm or some 628 pixels in.
    const double per_mm = printer.logicalDpiX() / 25.4;
    // Passing the printer makes the metrics come out in its pixels instead of the screen's.
    const QFontMetricsF regular(print_font(false), &printer);
    const QFontMetricsF bold(print_font(true), &printer);
    const double key_x = 0.07 * area.width() * per_mm;
    const double value_x =
        1.2 * regular.horizontalAdvance(QStringLiteral("123456789101234567891012345"));
    const double step = 1.1 * regular.height();
    double top = 0.07 * area.height() * per_mm;
    int line = 0;
    for (const pdf_text& t : page.texts) {
        if (t.bold) {
            if (line > 0) top += step;
            ++line;
            QCOMPARE(t.text, expected[2 * (line - 1)]);
            QVERIFY2(std::abs(t.x - key_x) < 1.0, qPrintable(t.text));
            // top is the upper edge of the line, while the PDF records baselines, hence the added
            // ascent. Positions may be off by less than one device pixel.
            QVERIFY2(std::abs(t.baseline - (top + bold.ascent())) < 1.0, qPrintable(t.text));
        } else {
            QCOMPARE(t.text, expected[2 * (line - 1) + 1]);
            QVERIFY2(std::abs(t.x - value_x) < 1.0, qPrintable(t.text));
            QVERIFY2(std::abs(t.baseline - (top + regular.ascent())) < 1.0, qPrintable(t.text));
        }
    }
    QCOMPARE(line, 14);
}

void print_test::first_print_is_portrait_and_later_ones_keep_the_orientation() {
    print_setup setup;
    scripted_platform ui;
    frmmain window(&ui);
    fill_window(window, ui, setup);
    QList<QPageLayout::Orientation> seen;
    // The orientation is recorded before it is changed, so the second call shows what the window
    // kept from the first print.
    window.set_printer_dialog([&](QPrinter& printer, QWidget*) {
        seen << printer.pageLayout().orientation();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(setup.pdf);
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    named<QAction>(window, "mnuFilePrint")->trigger();
    named<QAction>(window, "mnuFilePrint")->trigger();
    QCOMPARE(seen,
             QList<QPageLayout::Orientation>({QPageLayout::Portrait, QPageLayout::Landscape}));
}

void print_test::refused_fields_or_a_cancelled_dialog_print_nothing() {
    print_setup setup;
    scripted_platform ui;
    frmmain window(&ui);
    int shown = 0;
    window.set_printer_dialog(print_to(setup.pdf, &shown));
    // Nothing is filled in yet, so the fields are refused with a message before the dialog would
    // open; the counter proves it stayed closed.
    named<QAction>(window, "mnuFilePrint")->trigger();
    QCOMPARE(shown, 0);
    QCOMPARE(ui.messages().size(), size_t{1});
    QCOMPARE(ui.messages()[0].title, std::string("Error"));
    QVERIFY(!QFile::exists(setup.pdf));

    fill_window(window, ui, setup);
    // Drops the message of the first half, so that the check below sees just what the cancelled
    // dialog causes.
    ui.clear();
    window.set_printer_dialog([](QPrinter&, QWidget*) { return false; });
    named<QAction>(window, "mnuFilePrint")->trigger();
    QVERIFY(ui.messages().empty());
    QVERIFY(!QFile::exists(setup.pdf));
}

void print_test::printer_failure_shows_the_error_number() {
    print_setup setup;
    scripted_platform ui;
    frmmain window(&ui);
    fill_window(window, ui, setup);
    ui.clear();
    // The folders in this path are not created by the setup, so the printer has no place to write
    // its file and the print fails after the dialog was accepted.
    window.set_printer_dialog(print_to(QString::fromStdString(setup.dir.file("no/such/x.pdf"))));
    named<QAction>(window, "mnuFilePrint")->trigger();
    QCOMPARE(ui.message_texts(), std::vector<std::string>{"Error #  482Printer error"});
    QCOMPARE(ui.messages()[0].title, std::string("Error"));
    QCOMPARE(ui.messages()[0].icon, message_icon::critical);
}

// The Q_OBJECT class is defined in this .cpp, so the moc output has to be included here, after the
// class.
QTEST_MAIN(print_test)
#include "print_test.moc"
