#pragma once

#include "catalogue.h"

#include <QByteArray>
#include <QString>
#include <span>

class QDir;

// Encodes text in Windows-1252; throws std::invalid_argument for a character the code page
// does not have.
QByteArray toWindows1252(const QString& text);

// The bytes of the descriptions file: one Windows-1252 line per entry, each ended by CR LF.
QByteArray descriptionsFile(std::span<const PhotoEntry> entries);

// Writes the descriptions file into out; throws std::runtime_error when it cannot.
void writeDescriptions(const QDir& out);
