#pragma once

#include <QIcon>
#include <QImage>

// The pictures compiled into the program: its buttons and its icon, each a PNG with, beside it,
// one of twice the size ("name@2x.png") for screens denser than the design.

// The picture at a resource path for the screens the program runs on: on a screen denser than
// the design, the twice-as-large one, marked as of twice the density so that it takes the same
// place; otherwise, or where there is none, the picture itself.
QImage builtInPicture(const char* path);

// The program's icon for its window and the task bar, at every size the program carries.
QIcon programIcon();
