#pragma once

#include <QString>

// The title of the program's message boxes and taskbar entry, from the executable's file name:
// its name without folder, cut before the first ".", every character after the first in lower
// case. "START.EXE" gives "Start", "my.show.exe" gives "my".
QString applicationTitle(const QString& executablePath);
