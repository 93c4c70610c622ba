#pragma once

#include <QString>
#include <string_view>

// Description bytes as text: the content files are written in Windows-1252.
QString fromWindows1252(std::string_view bytes);
