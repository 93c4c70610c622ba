#pragma once

#include <QColor>

class QWidget;

// What only the window system can say or do for a top-level window, asked of it directly. On
// X11 through the toolkit's own connection; elsewhere each answers as if all were well.
namespace NativeWindow {

// Gives the window exactly the screen's device pixels: at a scale with a fraction, the toolkit's
// logical geometry rounds to a pixel more or less than the screen. Without a window manager to
// answer the full-screen request that is what the window keeps; with one, the manager sizes it.
// What the toolkit does not paint of it shows the colour around.
// Does nothing where there is more than one screen or no X11.
void coverScreenExactly(QWidget& window, QColor around);

// Whether the window's native window has been destroyed by another client (a close from outside
// the program that the toolkit never hears of as a close).
bool destroyedFromOutside(const QWidget& window);

// Whether a window of another program lies over part of this one.
bool coveredByAnotherProgram(const QWidget& window);

} // namespace NativeWindow
