#pragma once
#include <QByteArray>
#include <string>

namespace velmora {

// Qt's SVG generator writes its title as given, without escaping, and lets
// a viewer smooth the pictures it embeds. The finished drawing carries the
// title escaped in its <title> element and asks every embedded picture to
// be drawn with square pixels ("pixelated", "optimizeSpeed" where that is
// not known), so that the cells stay as crisp as the outlines beside them.
// `drawn` is the generator's output made with no title set.
QByteArray finished_svg(const QByteArray& drawn, const std::string& title);

}  // namespace velmora
