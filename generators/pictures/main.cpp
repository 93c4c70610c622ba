// Draws the button pictures and the program icon into the folder named on the command line, or,
// with --icon-theme, the program icon in the sizes of a desktop icon theme.

#include "IndexedImage.h"
#include "Pictures.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <cstdio>

namespace {

struct Button {
    const char* fileName;
    Symbol symbol;
};

constexpr Button buttons[] = {
    {"company.png", Symbol::Grapes}, {"album.png", Symbol::Camera},
    {"info.png", Symbol::Envelope},  {"exit.png", Symbol::Exit},
    {"audio_on.png", Symbol::Notes}, {"audio_off.png", Symbol::NotesOff},
    {"back.png", Symbol::ArrowBack}, {"next.png", Symbol::ArrowNext},
};

// Antialiasing only ever blends the tile, the ink and the key, so a larger miss means a colour
// crept into a drawing that the fixed palette cannot show.
constexpr int tolerableError = 6;

// The sizes that desktop menus and launchers ask the icon theme for.
constexpr int themeSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool save(const QImage& image, const QDir& folder, const char* fileName) {
    const QString path = folder.filePath(QString::fromLatin1(fileName));
    QImageWriter writer(path, "png");
    if (!writer.write(image)) {
        std::fprintf(stderr, "make_pictures: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

// The file name of a picture at a scale: "name@2x.png" for twice the size.
QByteArray scaledName(const char* fileName, int scale) {
    QByteArray name(fileName);
    if (scale != 1)
        name.insert(name.lastIndexOf('.'), "@" + QByteArray::number(scale) + "x");
    return name;
}

// Writes <folder>/<size>x<size>/apps/<name>.png for each theme size.
bool saveIconTheme(const QDir& folder, const QString& name) {
    for (const int size : themeSizes) {
        const QString apps = QStringLiteral("%1x%1/apps").arg(size);
        if (!folder.mkpath(apps)) {
            std::fprintf(stderr, "make_pictures: cannot create %s\n",
                         qPrintable(folder.filePath(apps)));
            return false;
        }
        const QByteArray fileName = QStringLiteral("%1/%2.png").arg(apps, name).toLatin1();
        if (!save(drawProgramIcon(size), folder, fileName.constData()))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    // Runs headless during the build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], "--icon-theme") == 0)
        return saveIconTheme(QDir(QString::fromLocal8Bit(argv[2])), QString::fromLocal8Bit(argv[3]))
                   ? 0
                   : 1;
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n"
                             "       make_pictures --icon-theme <theme folder> <icon name>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
        return 1;
    }

    // Each picture also at twice the size, named as the toolkit looks for it on a screen of
    // twice the density.
    const QList<QRgb> palette = buttonPalette();
    for (const Button& button : buttons) {
        for (const int scale : {1, 2}) {
            const QByteArray fileName = scaledName(button.fileName, scale);
            int error = 0;
            const QImage picture = toIndexed(drawButton(button.symbol, scale), palette, &error);
            if (error > tolerableError) {
                std::fprintf(stderr, "make_pictures: %s strays %d from its palette\n",
                             fileName.constData(), error);
                return 1;
            }
            if (!save(picture, folder, fileName.constData()))
                return 1;
        }
    }

    for (const int scale : {1, 2}) {
        const QImage icon = drawProgramIcon(48 * scale);
        if (!save(toIndexed(icon, adaptivePalette(icon, 256)), folder,
                  scaledName("icon.png", scale).constData()))
            return 1;
    }
    return 0;
}
