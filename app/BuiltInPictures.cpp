#include "app/BuiltInPictures.h"

#include "app/MainWindowDesign.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

namespace {

constexpr qreal doubled = 2.0;

// Read as PNG by name: a picture read without its format named is first offered to every image
// plug-in, which loads them all, and their libraries, at start-up.
QImage readPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The picture read from path and, where the program carries one, its twice-as-large form, for
// the toolkit to choose from by the size and density asked for.
QIcon bothSizes(const QString& path, const QImage& picture) {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(picture));
    QString large = path;
    large.insert(large.lastIndexOf(u'.'), QStringLiteral("@2x"));
    if (QFile::exists(large))
        icon.addPixmap(QPixmap::fromImage(readPng(large)));
    return icon;
}

} // namespace

QImage builtInPicture(const char* path) {
    const QString name = QString::fromLatin1(path);
    const QImage picture = readPng(name);
    if (qGuiApp->devicePixelRatio() <= 1.0)
        return picture;
    QImage chosen = bothSizes(name, picture).pixmap(picture.size(), doubled).toImage();
    // Without a doubled picture the toolkit would smooth this one up, blurring its key colour.
    if (chosen.size() != picture.size() * doubled)
        return picture;
    chosen.setDevicePixelRatio(doubled);
    return chosen;
}

QIcon programIcon() {
    const QString name = QString::fromLatin1(MainWindowDesign::programIcon);
    return bothSizes(name, readPng(name));
}
