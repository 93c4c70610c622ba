#pragma once

#include <QIcon>
#include <QImage>

// The pictures compiled into the program: its buttons and its icon, all PNG.

// The picture at a resource path, read as PNG. A picture read without its format named is first
// offered to every image plug-in, which loads them all, and their libraries, at start-up.
QImage builtInPicture(const char* path);

// The program's icon for its window and the task bar, at every size the program carries.
QIcon programIcon();
