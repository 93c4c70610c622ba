#pragma once

#include <QImage>

// The black drawings that sit on the button tiles.
enum class Symbol { Grapes, Camera, Envelope, Exit, Notes, NotesOff, ArrowBack, ArrowNext };

// A 52 x 52 button picture: the symbol on a rounded yellow tile over a magenta key ground.
QImage drawButton(Symbol symbol);

// The 48 x 48 program icon on a transparent ground: a compact disc behind a camera.
QImage drawProgramIcon();
