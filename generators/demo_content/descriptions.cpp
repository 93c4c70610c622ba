/*
 * Turns the photo catalogue into the single-byte text file of descriptions. writeDescriptions asks
 * descriptionsFile for the complete bytes, which in turn encodes each entry through toWindows1252,
 * so one unsupported character stops the run with an exception instead of being replaced.
 */
#include "descriptions.h"

#include "content/ContentPaths.h"
#include "content/Windows1252.h"

#include <QDir>
#include <QFile>
#include <optional>
#include <stdexcept>

namespace {

char encodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (const std::optional<std::uint8_t> byte = content::windows1252Byte(u)) {
        return static_cast<char>(*byte);
    }
    throw std::invalid_argument("character U+" + QString::number(u, 16).toUpper().toStdString() +
                                " has no Windows-1252 code");
}

} // namespace

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
    // Each UTF-16 unit yields one byte or throws, so this size is exact.
    bytes.reserve(text.size());
    for (const QChar c : text) {
        bytes.append(encodeChar(c));
    }
    return bytes;
}

QByteArray descriptionsFile(std::span<const PhotoEntry> entries) {
    QByteArray bytes;
    for (const PhotoEntry& e : entries) {
        bytes += toWindows1252(QString::fromUtf8(e.text));
        bytes += "\r\n";
    }
    return bytes;
}

void writeDescriptions(const QDir& out) {
    const QString path =
        out.filePath(QString::fromStdString(std::string(content::kDescriptionsFile)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        throw std::runtime_error("cannot create " + path.toStdString());
    }
    const QByteArray bytes = descriptionsFile(photoCatalogue());
    // QFile buffers writes, so a full disk may only show at the flush; the destructor's close
    // could not report it.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}
