#include "frm_splash.h"

#include <QFrame>
#include <QLabel>

#include "pictures.h"
#include "platform/platform.h"
#include "qt_text.h"
#include "twips.h"
#include "version_text.h"

namespace velmora {

namespace {

constexpr twip_rect splash_size = {0, 0, 7455, 4620};

QLabel* add_picture(QWidget* parent, const char* name, const twip_rect& where, double dpi,
                    const char* resource) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    place(*label, where, dpi);
    label->setPixmap(picture(QString::fromLatin1(resource), label->size()));
    return label;
}

QFont font_of(const char* family, double points, bool bold, bool italic = false) {
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// MS Sans Serif, the splash's design font, is a Windows bitmap font; Arial
// (or its metric twin) stands in for it so the texts keep their widths.

// A label that sizes itself to its text, its left edge at the given point.
QLabel* add_label(QWidget* parent, const char* name, const QString& text, const QFont& font,
                  QPoint at) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setFont(font);
    label->adjustSize();
    label->move(at);
    return label;
}

// A right-aligned label that sizes itself keeps its right edge: it grows to
// the left from where its design-time text ended.
void keep_right_edge(QLabel* label, const QString& design_text) {
    const int design_width = label->fontMetrics().horizontalAdvance(design_text);
    const int right = label->x() + design_width;
    label->move(right - label->width(), label->y());
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
}

void colour_text(QLabel* label, QColor colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

}  // namespace

frmSplash::frmSplash() {
    setObjectName(QStringLiteral("frmSplash"));
    // No title bar, no control box, no task-bar entry.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setWindowTitle(QString::fromLatin1(application_title));
    const double dpi = logical_dpi(this);
    setFixedSize(to_pixels(splash_size, dpi).size());
    auto px = [dpi](int twips) { return twips_to_pixels(twips, dpi); };

    // The fixed dialog border, drawn by the window's outer frame.
    auto* border = new QFrame(this);
    border->setFrameStyle(QFrame::Panel | QFrame::Raised);
    border->setLineWidth(2);
    border->setGeometry(rect());

    auto* fraMainFrame = new QFrame(this);
    fraMainFrame->setObjectName(QStringLiteral("fraMainFrame"));
    fraMainFrame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    place(*fraMainFrame, {30, 15, 7380, 4590}, dpi);

    QLabel* picLogo =
        add_picture(fraMainFrame, "picLogo", {360, 420, 1140, 1140}, dpi, ":/pictures/velmora");
    picLogo->setAutoFillBackground(true);
    QPalette blue = picLogo->palette();
    blue.setColor(QPalette::Window, Qt::blue);
    picLogo->setPalette(blue);
    add_picture(fraMainFrame, "Picture1", {180, 2250, 3000, 810}, dpi, ":/pictures/splash_cone");
    add_picture(fraMainFrame, "Picture2", {150, 3105, 3450, 1065}, dpi, ":/pictures/splash_grid");

    QLabel* lblProductName =
        add_label(fraMainFrame, "lblProductName", QString::fromLatin1(application_title),
                  font_of("Arial", 48.75, true, true), {px(1545), px(225)});
    colour_text(lblProductName, Qt::red);
    QLabel* lblPlatform =
        add_label(fraMainFrame, "lblPlatform", QStringLiteral("Designed for Windows 98"),
                  font_of("Arial", 13.5, true), {px(3600), px(1275)});
    lblPlatform->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QLabel* lblVersion =
        add_label(fraMainFrame, "lblVersion", QString::fromStdString(version_caption()),
                  font_of("Arial", 12, true), {px(6225), px(1710)});
    keep_right_edge(lblVersion, QStringLiteral("Version"));
    QLabel* lblCompany = add_label(fraMainFrame, "lblCompany", qt_lines(contact_text),
                                   QFont(QStringLiteral("Arial"), 8), {px(4065), px(1935)});
    colour_text(lblCompany, Qt::blue);

    auto* Label1 = new QLabel(QString::fromLatin1(credits_text), fraMainFrame);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setTextFormat(Qt::PlainText);
    place(*Label1, {165, 4245, 6585, 240}, dpi);

    centre_on_screen(*this);
}

}  // namespace velmora
