#pragma once

#include "tests/sound/SoundTestSupport.h"

#include <QByteArray>
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QSize>
#include <QString>
#include <string>

// A content folder made by a test: by default complete but for the pictures, each case adding,
// replacing or removing what it is about.
class TestContentFolder {
public:
    // The program folder, with its trailing separator.
    std::string programFolder() const { return folder_.path(""); }
    QString path(const QString& relative) const {
        return QString::fromStdString(folder_.path(relative.toStdString()));
    }

    void write(const QString& relative, const QByteArray& bytes) const {
        folder_.writeBytes(relative.toStdString(), std::string_view(bytes.data(), bytes.size()));
    }

    void writePicture(const QString& relative, const QImage& picture, const char* format) const {
        folder_.makeFolder(QFileInfo(relative).path().toStdString());
        picture.save(path(relative), format);
    }

    void writeBackground(QSize size, QColor colour) const {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(colour);
        writePicture("Immagini/Sfondo.bmp", picture, "BMP");
    }

    void writeDescriptions(const QByteArray& bytes = "Prima\r\nSeconda\r\n") const {
        write("Descrizioni.dat", bytes);
    }

    // The music, the hover cue and the click cue, as short tones.
    void writeSounds() const {
        folder_.writeTone("Suoni/Sfondo.wav",
                          Tone{kWav16, 48000, 2, std::chrono::milliseconds(600)});
        folder_.writeTone("Suoni/Mouse.wav", Tone{kWav16, 48000, 1, std::chrono::milliseconds(50)});
        folder_.writeTone("Suoni/Click.mp3", Tone{kMp3, 44100, 1, std::chrono::milliseconds(200)});
    }

    // Everything the window reads at start.
    void writeStartFiles(QColor background = Qt::darkGreen) const {
        writeBackground({1024, 700}, background);
        writeDescriptions();
        writeSounds();
    }

private:
    SoundFolder folder_;
};
