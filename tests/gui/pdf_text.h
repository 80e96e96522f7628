/*
 * Searches the raw bytes with plain lookups and regular expressions instead of parsing the PDF in
 * full, so it depends on the layout Qt writes. read_pdf_text first collects the fonts, each with a
 * map from glyph code to characters that unicode_map builds from the font's ToUnicode stream. It
 * then walks the objects for content streams, whose glyph codes can only be turned into text with
 * those maps. Both passes fetch their data through object_body and stream_of. The texts come out
 * in file order.
 */
#pragma once
// Reads back the text a Qt PDF printer wrote: every text object of the page
// with its font, its characters and where it starts, in device pixels of the
// printer (the coordinates the painter drew in).
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>
#include <QtEndian>

struct pdf_text {
    QString text;
    bool bold = false;
    double x = 0;
    double baseline = 0;
};

namespace pdf_detail {

// An object's body, from "N 0 obj" to "endobj".
inline QByteArray object_body(const QByteArray& pdf, int number) {
    const QByteArray head = QByteArray::number(number) + " 0 obj";
    qsizetype at = 0;
    // The number has to start a line, or a search for "2 0 obj" would stop inside "12 0 obj". Such
    // a hit is skipped and the search goes on behind it.
    while ((at = pdf.indexOf(head, at)) >= 0) {
        if (at == 0 || pdf[at - 1] == '\n' || pdf[at - 1] == '\r') break;
        at += head.size();
    }
    if (at < 0) return {};
    const qsizetype end = pdf.indexOf("endobj", at);
    return pdf.mid(at + head.size(), end - at - head.size());
}

inline QByteArray stream_of(const QByteArray& body) {
    const qsizetype start = body.indexOf("stream");
    // Compressed data can hold the bytes of "endstream" by chance, so the last one in the body is
    // taken as the real end.
    const qsizetype end = body.lastIndexOf("endstream");
    if (start < 0 || end < 0) return {};
    qsizetype data = start + 6;
    if (body[data] == '\r') ++data;
    if (body[data] == '\n') ++data;
    QByteArray raw = body.mid(data, end - data);
    if (!body.left(start).contains("/FlateDecode")) return raw;
    // qUncompress wants the zlib data behind a 4-byte size hint.
    QByteArray sized(4, '\0');
    // The size is just an estimate for the output buffer, stored in big-endian order: 100
    // compressed bytes announce 3024.
    qToBigEndian<quint32>(static_cast<quint32>(raw.size() * 20 + 1024), sized.data());
    return qUncompress(sized + raw);
}

// Glyph code to character, from a ToUnicode map's bfchar and bfrange entries.
// A ligature's code maps to several UTF-16 units.
inline QString utf16_of(const QString& hex) {
    QString text;
    // Four hex digits make one unit, so "00660069" gives "fi". A rest shorter than four digits is
    // dropped.
    for (qsizetype i = 0; i + 4 <= hex.size(); i += 4)
        text += QChar(static_cast<char16_t>(hex.mid(i, 4).toInt(nullptr, 16)));
    return text;
}

inline QMap<int, QString> unicode_map(const QByteArray& cmap) {
    QMap<int, QString> map;
    const QString text = QString::fromLatin1(cmap);
    const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    auto number = [](const QString& h) { return h.toInt(nullptr, 16); };
    // After the split each section starts with "char" or "range", which tells the two kinds apart;
    // mid(1) drops the text before the first one.
    for (const QString& section : text.split(QStringLiteral("beginbf")).mid(1)) {
        const QString body = section.section(QStringLiteral("endbf"), 0, 0);
        const bool ranges = body.startsWith(QStringLiteral("range"));
        for (const QString& line : body.split(u'\n')) {
            QStringList codes;
            for (const auto& m : hex.globalMatch(line)) codes << m.captured(1);
            if (!ranges && codes.size() == 2) map[number(codes[0])] = utf16_of(codes[1]);
            if (ranges && codes.size() >= 3) {
                const int first = number(codes[0]);
                const int last = number(codes[1]);
                const bool listed = line.contains(u'[');
                // With a bracketed list each code takes its own entry, and a code past the end of
                // the list stays unmapped. Without one the characters count up from a single
                // start: <0003> <0005> <0041> maps 3 to A, 4 to B and 5 to C.
                for (int code = first; code <= last; ++code) {
                    const int k = code - first;
                    if (listed && 2 + k < codes.size())
                        map[code] = utf16_of(codes[2 + k]);
                    else if (!listed)
                        map[code] = QChar(static_cast<char16_t>(number(codes[2]) + k));
                }
            }
        }
    }
    return map;
}

}  // namespace pdf_detail

struct pdf_page_text {
    int pages = 0;
    QList<pdf_text> texts;
};

inline pdf_page_text read_pdf_text(const QString& path) {
    using namespace pdf_detail;
    pdf_page_text result;
    QFile file(path);
    // A file that can't be opened gives zero pages and no texts.
    if (!file.open(QIODevice::ReadOnly)) return result;
    const QByteArray pdf = file.readAll();
    // The word boundary keeps the /Type /Pages nodes of the page tree out of the count.
    result.pages = static_cast<int>(
        QString::fromLatin1(pdf).count(QRegularExpression(QStringLiteral("/Type\\s*/Page\\b"))));

    // Fonts: the resource name of the page's content is /F followed by the
    // font object's number.
    struct font_info {
        bool bold;
        QMap<int, QString> unicode;
    };
    QMap<QString, font_info> fonts;
    const QRegularExpression font_ref(QStringLiteral("/(F\\d+)\\s+(\\d+)\\s+0\\s+R"));
    for (const auto& m : font_ref.globalMatch(QString::fromLatin1(pdf))) {
        const QByteArray body = object_body(pdf, m.captured(2).toInt());
        if (!body.contains("/Type0")) continue;
        const QRegularExpression to_unicode(QStringLiteral("/ToUnicode\\s+(\\d+)\\s+0\\s+R"));
        const auto u = to_unicode.match(QString::fromLatin1(body));
        fonts[m.captured(1)] = {body.contains("Bold"),
                                unicode_map(stream_of(object_body(pdf, u.captured(1).toInt())))};
    }

    // Text objects of every content stream.
    const QRegularExpression text_object(QStringLiteral("BT(.*?)ET"),
                                         QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression font_use(QStringLiteral("/(F\\d+)\\s+[-0-9.]+\\s+Tf"));
    const QRegularExpression move(QStringLiteral("([-0-9.]+)\\s+([-0-9.]+)\\s+Td"));
    const QRegularExpression glyphs(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
    // The object's number is the text between the start of the line and the hit; the step of 6 is
    // the length of " 0 obj".
    for (qsizetype at = 0; (at = pdf.indexOf(" 0 obj", at)) >= 0; at += 6) {
        const qsizetype start = pdf.lastIndexOf('\n', at) + 1;
        const QByteArray content = stream_of(object_body(pdf, pdf.mid(start, at - start).toInt()));
        if (!content.contains("BT")) continue;
        for (const auto& t : text_object.globalMatch(QString::fromLatin1(content))) {
            const QString block = t.captured(1);
            pdf_text item;
            const QString font = font_use.match(block).captured(1);
            // A font name that was not collected yields a default font_info: not bold, and with an
            // empty map, so its glyphs add no text.
            item.bold = fonts.value(font).bold;
            const auto first_move = move.match(block);
            // The first Td gives the start of the text and later ones are ignored. The second
            // number changes sign: "120 -340 Td" gives x 120 and baseline 340.
            item.x = first_move.captured(1).toDouble();
            item.baseline = -first_move.captured(2).toDouble();
            // One text may be split over several Tj strings, which are joined in order.
            for (const auto& g : glyphs.globalMatch(block)) {
                const QString codes = g.captured(1);
                for (qsizetype i = 0; i + 4 <= codes.size(); i += 4)
                    item.text +=
                        fonts.value(font).unicode.value(codes.mid(i, 4).toInt(nullptr, 16));
            }
            // Qt maps the blank's glyph, which a TAB shares, to the TAB.
            item.text.replace(u'\t', u' ');
            result.texts << item;
        }
    }
    return result;
}
