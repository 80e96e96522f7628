/*
 * Finishes a generated drawing on a copy of its bytes: the title goes in first, then the picture
 * tags get the attributes for square pixels. Both steps edit by plain text search, without parsing
 * the XML.
 */
#include "maps/svg_finish.h"

#include "maps/markup_text.h"

namespace velmora {

namespace {

constexpr char crisp_pictures[] =
    " image-rendering=\"pixelated\" style=\"image-rendering:optimizeSpeed;"
    "image-rendering:pixelated\"";

// The title element, filled; a new one after the <svg> start tag when the
// generator wrote none.
void put_title(QByteArray& svg, const std::string& title) {
    const QByteArray element =
        "<title>" + QByteArray::fromStdString(markup_text(title)) + "</title>";
    const qsizetype empty = svg.indexOf("<title></title>");
    if (empty >= 0) {
        svg.replace(empty, qsizetype(sizeof "<title></title>" - 1), element);
        return;
    }
    // With no svg start tag, end stays -1 and the drawing goes on without a title.
    const qsizetype root = svg.indexOf("<svg");
    const qsizetype end = root < 0 ? -1 : svg.indexOf('>', root);
    if (end >= 0) svg.insert(end + 1, "\n" + element);
}

// Each <image> tag's own image-rendering attribute gives way to ours.
void make_pictures_crisp(QByteArray& svg) {
    const QByteArray tag = "<image";
    for (qsizetype at = svg.indexOf(tag + ' '); at >= 0; at = svg.indexOf(tag + ' ', at + 1)) {
        const qsizetype end = svg.indexOf('>', at);
        if (end < 0) return;
        // XML forbids the same attribute twice in one tag, so the tag's own is removed before ours
        // goes in. The comparison with end keeps the search from taking an attribute of a later
        // element.
        const qsizetype own = svg.indexOf(" image-rendering=\"", at);
        if (own >= 0 && own < end) {
            const qsizetype close =
                svg.indexOf('"', own + qsizetype(sizeof " image-rendering=\"" - 1));
            if (close >= 0 && close < end) svg.remove(own, close + 1 - own);
        }
        svg.insert(at + tag.size(), crisp_pictures);
    }
}

}  // namespace

QByteArray finished_svg(const QByteArray& drawn, const std::string& title) {
    QByteArray svg = drawn;
    put_title(svg, title);
    make_pictures_crisp(svg);
    return svg;
}

}  // namespace velmora
