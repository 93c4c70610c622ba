#include "app/ApplicationTitle.h"

#include <algorithm>

QString applicationTitle(const QString& executablePath) {
#ifdef _WIN32
    const qsizetype folderEnd =
        std::max(executablePath.lastIndexOf(u'\\'), executablePath.lastIndexOf(u'/'));
#else
    const qsizetype folderEnd = executablePath.lastIndexOf(u'/');
#endif
    QString name = executablePath.mid(folderEnd + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.isEmpty())
        return name;
    return name.left(1) + name.mid(1).toLower();
}
