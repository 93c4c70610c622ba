#pragma once

#include <QImage>

// The black drawings that sit on the button tiles.
enum class Symbol { Grapes, Camera, Envelope, Exit, Notes, NotesOff, ArrowBack, ArrowNext };

// A 52 x 52 button picture: the symbol on a rounded yellow tile over a magenta key ground; at a
// scale of 2 the same drawing on 104 x 104 pixels, for screens of twice the density.
QImage drawButton(Symbol symbol, int scale = 1);

// The program icon on a transparent ground: a compact disc behind a camera. Drawn on a 48 x 48
// grid and scaled to size x size, so every size of the icon theme comes from the same drawing.
QImage drawProgramIcon(int size = 48);
