// Fills a program folder with demo content: background picture, photos and thumbnails,
// descriptions and sounds, all drawn and synthesised here from fixed seeds.

#include "background.h"
#include "descriptions.h"
#include "photos.h"
#include "sounds.h"

#include <QDir>
#include <QGuiApplication>
#include <exception>
#include <iostream>
#include <thread>

namespace {

QtMessageHandler defaultHandler = nullptr;

// The offscreen platform looks for a per-user runtime folder that build machines often lack;
// its warning says nothing about the content, so it stays out of the build log.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith(QLatin1String("QStandardPaths:"))) {
        return;
    }
    if (defaultHandler != nullptr) {
        defaultHandler(type, context, message);
    } else {
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << '\n';
    }
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_content <output folder>\n";
        return 2;
    }
    const QString target = QString::fromLocal8Bit(argv[1]);
    // Drawing text needs a GUI application; the offscreen platform lets it run without a
    // display, as on a build server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    defaultHandler = qInstallMessageHandler(quietHandler);
    int appArgc = 1;
    QGuiApplication app(appArgc, argv);

    const QDir out(target);
    if (!out.mkpath(QStringLiteral("."))) {
        std::cerr << "make_demo_content: cannot create " << target.toStdString() << '\n';
        return 1;
    }
    // The sounds need no painting: they are made beside the pictures, on a thread of their own.
    std::exception_ptr soundError;
    std::jthread sounds([&] {
        try {
            writeSounds(out);
            writeDescriptions(out);
        } catch (...) {
            soundError = std::current_exception();
        }
    });
    try {
        writeBackground(out);
        writePhotos(out);
        sounds.join();
        if (soundError) {
            std::rethrow_exception(soundError);
        }
    } catch (const std::exception& e) {
        std::cerr << "make_demo_content: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
