/*
 * Normalises line breaks for Qt widgets, replacing pairs first so none counts twice.
 */
#include "qt_text.h"

namespace velmora {

QString qt_lines(const std::string& text) {
    QString lines = QString::fromStdString(text);
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\r', u'\n');
    return lines;
}

}  // namespace velmora
