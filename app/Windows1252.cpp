/*
 * Maps each byte to exactly one QChar, so the lengths match.
 */
#include "app/Windows1252.h"

#include "content/Windows1252.h"

QString fromWindows1252(std::string_view bytes) {
    // Can start uninitialized because the loop writes every character.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(content::windows1252Character(std::uint8_t(byte)));
    return text;
}
