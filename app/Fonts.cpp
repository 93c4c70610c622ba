/*
 * Provides the program's text family and measures lines of text. ensureTahoma() tries the
 * installed families, then font files, then substitutions, and stops as soon as the family is
 * there; lineMetrics() reads the font's own tables and returns the toolkit's metrics where those
 * cannot be used.
 */
#include "app/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QtEndian>
#include <cmath>

namespace {

constexpr const char* family = "Tahoma";

// Shipped by fonts-wine outside fontconfig's folders.
constexpr const char* compatibleFontFiles[] = {
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
};

constexpr const char* fallbackFamilies[] = {"DejaVu Sans", "Liberation Sans", "Verdana"};

} // namespace

void ensureTahoma() {
    if (QFontDatabase::families().contains(QLatin1String(family)))
        return;
    for (const char* file : compatibleFontFiles) {
        if (QFile::exists(QLatin1String(file)))
            QFontDatabase::addApplicationFont(QLatin1String(file));
    }
    // Asks again instead of relying on the loop: a file may be absent or fail to register.
    if (QFontDatabase::families().contains(QLatin1String(family)))
        return;
    QStringList fallbacks;
    for (const char* fallback : fallbackFamilies)
        fallbacks << QLatin1String(fallback);
    QFont::insertSubstitutions(QLatin1String(family), fallbacks);
}

TextLineMetrics lineMetrics(const QFont& font) {
    const QFontMetrics metrics(font);
    TextLineMetrics result{metrics.height(), metrics.ascent()};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.fontTable("head");
    const QByteArray os2 = raw.fontTable("OS/2");
    // usWinAscent and usWinDescent lie at offsets 74 and 76 of the OS/2 table, unitsPerEm at 18
    // of the head table.
    if (head.size() < 20 || os2.size() < 78)
        return result;
    const int unitsPerEm = qFromBigEndian<quint16>(head.constData() + 18);
    const int winAscent = qFromBigEndian<quint16>(os2.constData() + 74);
    const int winDescent = qFromBigEndian<quint16>(os2.constData() + 76);
    if (unitsPerEm <= 0)
        return result;
    // pixelSize() is -1 for a font sized in points; QFontInfo then gives the size in pixels.
    const double size = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    // Each part is rounded before the sum, so the baseline falls on a whole pixel: at 15 px with
    // 2048 units per em, 2049 and 423 give 15 + 3 = 18.
    const int ascent = int(std::lround(winAscent * size / unitsPerEm));
    const int descent = int(std::lround(winDescent * size / unitsPerEm));
    return {ascent + descent, ascent};
}
