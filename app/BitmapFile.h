#pragma once

#include "content/BitmapReader.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>
#include <string>

// Reads a Windows bitmap file of any layout into an opaque Format_RGB32 picture. A zero-byte
// file is an empty picture (a null image). Throws content::FileOpenError,
// content::StreamReadError or content::InvalidGraphicError.
QImage loadBitmapFile(const std::string& path);

// As above, telling what the picture no longer shows: an alpha channel, colours past the palette.
QImage loadBitmapFile(const std::string& path, content::BitmapNotes& notes);

// Decodes the bytes of a bitmap file as loadBitmapFile does; throws content::StreamReadError or
// content::InvalidGraphicError.
QImage decodeBitmapBytes(const QByteArray& bytes,
                         std::int64_t pixelLimit = content::bitmapPixelLimit);
