#pragma once

#include <QBitmap>
#include <QCursor>

// The cross-hair's pixels: a one-pixel cross through the hot spot over the whole 32 x 32 cursor
// and a small square outline around it.
QBitmap crosshairShape();

// The image views' pointer: the cross-hair with its hot spot at column 16, row 15, drawn by
// inverting the screen where the platform can.
QCursor crosshairCursor();
