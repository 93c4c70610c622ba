#pragma once

#include <QByteArray>
#include <QImage>
#include <stdexcept>
#include <string>

// A file that does not start with a bitmap file header.
class InvalidGraphicError : public std::runtime_error {
public:
    InvalidGraphicError() : std::runtime_error("Bitmap image is not valid") {}
};

// A file too short for what its header promises.
class StreamReadError : public std::runtime_error {
public:
    StreamReadError() : std::runtime_error("Stream read error") {}
};

// Reads a Windows bitmap file. A zero-byte file is an empty picture (a null image); any layout
// the platform's bitmap reader knows is accepted. Throws content::FileOpenError,
// StreamReadError or InvalidGraphicError.
QImage loadBitmapFile(const std::string& path);

// Decodes the bytes of a bitmap file as loadBitmapFile does; throws StreamReadError or
// InvalidGraphicError.
QImage decodeBitmapBytes(QByteArray bytes);
