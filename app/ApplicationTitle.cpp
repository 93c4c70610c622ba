/*
 * Cuts an executable's path down to a title, and decodes file-name bytes whose encoding is not
 * known beforehand. Neither function keeps state between calls.
 */
#include "app/ApplicationTitle.h"

#include "app/Windows1252.h"

#include <QStringDecoder>
#include <algorithm>

QString applicationTitle(const QString& executablePath) {
#ifdef _WIN32
    const qsizetype folderEnd =
        std::max(executablePath.lastIndexOf(u'\\'), executablePath.lastIndexOf(u'/'));
#else
    const qsizetype folderEnd = executablePath.lastIndexOf(u'/');
#endif
    // Without a separator folderEnd is -1, so mid(0) keeps the whole path.
    QString name = executablePath.mid(folderEnd + 1);
    const qsizetype dot = name.indexOf(u'.');
    // A name that begins with the dot is cut to nothing and returned empty below.
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}

QString fileNameText(std::string_view bytes) {
    // Stateless: a sequence cut short at the end is an error, not left for more bytes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    if (!utf8.hasError())
        return text;
    return fromWindows1252(bytes);
}
