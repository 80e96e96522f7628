/*
 * Builds the fixed-size About dialog once, in its constructor, from positions given in twips that
 * are turned into pixels for the dialog's own dpi. Helpers in the unnamed namespace make the
 * labels and separator lines as children of the dialog, so Qt deletes them with it. Centring is
 * left to the show event, so it is repeated at each showing.
 */
#include "frm_about.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "pictures.h"
#include "platform/platform.h"
#include "qt_text.h"
#include "twips.h"
#include "version_text.h"

namespace velmora {

namespace {

constexpr twip_rect about_size = {0, 0, 5865, 3630};
constexpr int separator_top = 1920;

// The plain format keeps Qt from reading tags in the text as rich text. The label is only moved
// here, so the caller gives it its size, by place() or adjustSize().
QLabel* add_label(QWidget* parent, const char* name, const QString& text, const QPoint& at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->move(at);
    return label;
}

void colour_text(QLabel* label, QColor colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// One line of the etched separator: a thin frame filled with a colour.
void add_line(QWidget* parent, const char* name, QRect where, QColor colour) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setGeometry(where);
    // Without this a plain frame leaves its background unpainted, and the palette colour set below
    // would not show.
    line->setAutoFillBackground(true);
    QPalette palette = line->palette();
    palette.setColor(QPalette::Window, colour);
    line->setPalette(palette);
}

}  // namespace

frmAbout::frmAbout(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QString::fromLatin1(application_title));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setModal(true);
    const double dpi = logical_dpi(this);
    setFixedSize(to_pixels(about_size, dpi).size());
    auto px = [dpi](int twips) { return twips_to_pixels(twips, dpi); };

    auto* picIcon = new QLabel(this);
    picIcon->setObjectName(QStringLiteral("picIcon"));
    place(*picIcon, {240, 240, 1140, 1140}, dpi);
    // The picture is asked for at the label's size, so place() has to come first.
    picIcon->setPixmap(picture(QStringLiteral(":/pictures/velmora"), picIcon->size()));

    QLabel* lblTitle =
        add_label(this, "lblTitle", QString::fromLatin1(application_title), {px(1560), px(255)});
    QFont title_font(QStringLiteral("Arial"));
    title_font.setPointSizeF(27.75);
    title_font.setBold(true);
    title_font.setItalic(true);
    lblTitle->setFont(title_font);
    colour_text(lblTitle, Qt::red);
    // Measured only after the font is set, since the size follows the text in its font.
    lblTitle->adjustSize();

    QLabel* lblVersion = add_label(this, "lblVersion", QString::fromStdString(version_caption()),
                                   {px(1635), px(1275)});
    place(*lblVersion, {1635, 1275, 4095, 225}, dpi);

    // An etched separator: the grey line over the wider white one.
    add_line(this, "Line2", QRect(px(195), px(separator_top), px(5612) - px(195), 2), Qt::white);
    // Made after the white line, so it lies on top. At 96 dpi, 15 twips to the pixel, both start
    // at y 128: grey covers the upper row, and white shows in the row below and in one pixel at
    // the left, x 13 against 14.
    add_line(this, "Line1", QRect(px(210), px(separator_top), px(5642) - px(210), 1),
             QColor(128, 128, 128));

    QLabel* Label1 = add_label(this, "Label1", QString::fromLatin1(credits_text), {});
    place(*Label1, {3870, 1965, 1755, 1335}, dpi);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    QLabel* lblDisclaimer =
        add_label(this, "lblDisclaimer", qt_lines(contact_text), {px(195), px(2190)});
    colour_text(lblDisclaimer, Qt::blue);
    lblDisclaimer->adjustSize();

    auto* cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    place(*cmdOK, {4305, 3150, 1467, 345}, dpi);
    cmdOK->setDefault(true);
    // QDialog closes on Escape by itself: OK is also the cancel button.
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmAbout::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    centre_on_screen(*this);
}

}  // namespace velmora
