#include "app/BuiltInPictures.h"

#include "app/MainWindowDesign.h"

#include <QFile>
#include <QImageReader>
#include <QPixmap>

QImage builtInPicture(const char* path) {
    QImageReader reader(QString::fromLatin1(path), "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(builtInPicture(MainWindowDesign::programIcon)));
    // A picture of twice the size, where there is one, for screens of twice the density.
    QString doubled = QString::fromLatin1(MainWindowDesign::programIcon);
    doubled.insert(doubled.lastIndexOf(u'.'), QStringLiteral("@2x"));
    if (QFile::exists(doubled))
        icon.addPixmap(QPixmap::fromImage(builtInPicture(doubled.toLatin1().constData())));
    return icon;
}
