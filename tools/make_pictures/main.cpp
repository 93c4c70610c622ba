// Draws the button pictures and the program icon into the folder named on the command line.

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

} // namespace

int main(int argc, char* argv[]) {
    // Runs headless during the build.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_pictures <output folder>\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "make_pictures: cannot create %s\n", argv[1]);
        return 1;
    }

    const QList<QRgb> palette = buttonPalette();
    for (const Button& button : buttons) {
        int error = 0;
        const QImage picture = toIndexed(drawButton(button.symbol), palette, &error);
        if (error > tolerableError) {
            std::fprintf(stderr, "make_pictures: %s strays %d from its palette\n", button.fileName,
                         error);
            return 1;
        }
        if (!save(picture, folder, button.fileName))
            return 1;
    }

    const QImage icon = drawProgramIcon();
    if (!save(toIndexed(icon, adaptivePalette(icon, 256)), folder, "icon.png"))
        return 1;
    return 0;
}
