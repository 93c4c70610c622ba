#pragma once

// Makes the family "Tahoma" available to the program's texts: the installed family when there is
// one, else the compatible font that Debian's wine fonts ship (which fontconfig does not list),
// else a similar sans-serif.
void ensureTahoma();

#include <QFont>

// Height of one line of text and where its baseline lies, measured the way the content's home
// platform measures them (from the font's Windows ascent and descent), so that a 15 px Tahoma
// line is 18 px high as the design expects; other fonts fall back to their own metrics.
struct TextLineMetrics {
    int height;
    int ascent;
};

TextLineMetrics lineMetrics(const QFont& font);
