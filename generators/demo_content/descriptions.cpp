#include "descriptions.h"

#include "content/ContentPaths.h"

#include <QDir>
#include <QFile>
#include <array>
#include <stdexcept>

namespace {

// Windows-1252 differs from Latin-1 only in 80..9F, where it holds typographic signs instead of
// control codes; zero marks the five unassigned places.
constexpr std::array<char16_t, 32> kHighPlane{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char encodeChar(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return static_cast<char>(u);
    }
    for (std::size_t i = 0; i < kHighPlane.size(); ++i) {
        if (kHighPlane[i] != 0 && kHighPlane[i] == u) {
            return static_cast<char>(0x80 + i);
        }
    }
    throw std::invalid_argument("character U+" + QString::number(u, 16).toUpper().toStdString() +
                                " has no Windows-1252 code");
}

} // namespace

QByteArray toWindows1252(const QString& text) {
    QByteArray bytes;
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
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}
