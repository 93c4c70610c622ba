#include "app/Fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>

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
    if (QFontDatabase::families().contains(QLatin1String(family)))
        return;
    QStringList fallbacks;
    for (const char* fallback : fallbackFamilies)
        fallbacks << QLatin1String(fallback);
    QFont::insertSubstitutions(QLatin1String(family), fallbacks);
}
