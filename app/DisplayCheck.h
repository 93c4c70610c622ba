#pragma once

#include <QString>

// Whether the toolkit will find a screen to open windows on. Without one its platform plug-in
// ends the process with advice to reinstall; the program says what is missing instead.
// Answers the empty text when a display is there or the platform chosen needs none (offscreen),
// otherwise one line saying what is missing.
QString missingDisplay();
