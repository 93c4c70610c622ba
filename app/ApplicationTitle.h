#pragma once

#include <QString>
#include <string_view>

// The title of the program's message boxes and taskbar entry, from the executable's file name:
// its name without folder, cut before the first ".", every character after the first in lower
// case. "START.EXE" gives "Start", "my.show.exe" gives "my".
QString applicationTitle(const QString& executablePath);

// A file name's bytes as text: UTF-8 when they are UTF-8, else Windows-1252, the code page the
// content is written in, so that every byte shows as some character and no name comes out empty.
QString fileNameText(std::string_view bytes);
