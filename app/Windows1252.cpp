/*
 * Decodes exactly the view's length, so the bytes need no terminating null.
 */
#include "app/Windows1252.h"

#include <QStringDecoder>

QString fromWindows1252(std::string_view bytes) {
    QStringDecoder decoder("windows-1252");
    return decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}
