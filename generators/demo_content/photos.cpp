/*
 * Turns catalogue entries into numbered JPEG photos and thumbnails. writePhotos creates the two
 * folders, then lets a few threads take entries from a shared counter; for each entry
 * writeOnePhoto paints the scene once, derives both pictures from it, adds the number and writes
 * the files. The random generators are local to each photo and seeded from its number, so threads
 * share only the read-only catalogue and output folder, the counter and the first error message.
 * That error is thrown only after all threads have finished.
 */
#include "photos.h"

#include "content/ContentFolder.h"
#include "content/JpegWriter.h"
#include "painting.h"
#include "rng.h"
#include "scenes.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The resolution note a photo editor would leave.
constexpr content::JpegSettings kJpegSettings{85, false, 72};

void paintSceneOn(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    // Vineyard and Harvest share one painter and differ only in its last argument. A value without
    // a case here would paint nothing and leave the black fill from paintScene under the vignette.
    switch (e.scene) {
    case Scene::Panorama:
        paintPanorama(p, fr, e, rng);
        break;
    case Scene::Vineyard:
        paintVineyardScene(p, fr, e, rng, false);
        break;
    case Scene::Harvest:
        paintVineyardScene(p, fr, e, rng, true);
        break;
    case Scene::Grapes:
        paintGrapesScene(p, fr, e, rng);
        break;
    case Scene::Cellar:
        paintCellarScene(p, fr, e, rng);
        break;
    case Scene::Bottles:
        paintBottlesScene(p, fr, e, rng);
        break;
    case Scene::Tasting:
        paintTastingScene(p, fr, e, rng);
        break;
    case Scene::Farmhouse:
        paintFarmhouseScene(p, fr, e, rng);
        break;
    case Scene::Cypresses:
        paintCypressScene(p, fr, e, rng);
        break;
    case Scene::Olives:
        paintOlives(p, fr, e, rng);
        break;
    }
}

void writeJpegOrThrow(const QImage& image, const QString& path) {
    // The writer gets a bare pointer into rgb, so rgb has to live until the call returns. The row
    // stride is passed separately because QImage pads rows to four bytes: 90 pixels take 270 bytes
    // but occupy 272.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const std::string error = content::writeJpeg(
        QFile::encodeName(path).toStdString(),
        {rgb.constBits(), rgb.width(), rgb.height(), static_cast<std::size_t>(rgb.bytesPerLine())},
        kJpegSettings);
    // An empty string means success; any other text is the reason for the failure.
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}

QString folderName(std::string_view relative) {
    return QString::fromStdString(std::string(content::folderName(relative)));
}

// Where the numbered picture lies in the output folder.
QString numberedPath(const QDir& out, std::string_view prefix, int number) {
    return out.filePath(
        QString::fromStdString(content::withSlashes(content::numberedPictureName(prefix, number))));
}

void writeOnePhoto(const PhotoEntry& e, const QDir& out) {
    const QImage scene = paintScene(e, photoSize(e));
    // The thumbnail is reduced from the scene before grain and badge are added, so its number can
    // be drawn at a readable size of its own. Both sizes have the same proportions (1024:768 and
    // 160:120 are 4:3), so ignoring the aspect ratio distorts nothing.
    QImage thumb = scene.scaled(thumbnailSize(e), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage full = scene;
    // The grain has its own generator, so changes to how many values a scene draws leave the grain
    // as it was.
    Rng grain(static_cast<std::uint64_t>(e.number) * 7919);
    addGrain(full, grain, 3);
    paintNumberBadge(full, e.number, 56.0);
    paintNumberBadge(thumb, e.number, e.portrait ? 16.0 : 18.0);
    writeJpegOrThrow(full, numberedPath(out, content::kPhotoPrefix, e.number));
    writeJpegOrThrow(thumb, numberedPath(out, content::kThumbnailPrefix, e.number));
}

} // namespace

QSize photoSize(const PhotoEntry& entry) {
    return entry.portrait ? QSize(768, 1024) : QSize(1024, 768);
}

QSize thumbnailSize(const PhotoEntry& entry) {
    return entry.portrait ? QSize(90, 120) : QSize(160, 120);
}

QImage paintScene(const PhotoEntry& entry, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    // Seeding from the number alone gives an entry the same random sequence in whatever order the
    // photos are painted.
    Rng rng(static_cast<std::uint64_t>(entry.number));
    paintSceneOn(p, frame, entry, rng);
    paintVignette(p, frame, 90);
    return image;
}

void paintNumberBadge(QImage& image, int number, double textHeight) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Nimbus Sans")});
    font.setBold(true);
    // Digit height is about 0.73 of the pixel size in these faces.
    font.setPixelSize(static_cast<int>(std::lround(textHeight / 0.73)));
    const QString text = QString::number(number);
    const QFontMetricsF metrics(font);
    const QRectF ink = metrics.tightBoundingRect(text);
    const double padX = textHeight * 0.38;
    const double padY = textHeight * 0.3;
    const double margin = std::max(3.0, textHeight * 0.3);
    // The badge is measured from the inked digits, not the font's line height, and placed back
    // from the bottom right corner by the margin. Text height 56 gives a margin of 16.8 and side
    // padding of 21.28.
    const QRectF badge(image.width() - margin - ink.width() - 2 * padX,
                       image.height() - margin - ink.height() - 2 * padY, ink.width() + 2 * padX,
                       ink.height() + 2 * padY);
    const double round = textHeight * 0.25;
    p.setPen(QPen(QColor(236, 214, 160, 220), std::max(1.0, textHeight * 0.05)));
    p.setBrush(QColor(28, 18, 14, 190));
    p.drawRoundedRect(badge, round, round);
    // Filled as an outline, for the reason given at fillText.
    QPainterPath digits;
    // addText expects a baseline origin, while ink is relative to that origin and has a negative
    // top. Subtracting its left and top puts the inked corner exactly at the padding.
    digits.addText(QPointF(badge.left() + padX - ink.left(), badge.top() + padY - ink.top()), font,
                   text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 224));
    p.drawPath(digits);
}

void writePhotos(const QDir& out) {
    if (!out.mkpath(folderName(content::kPhotoPrefix)) ||
        !out.mkpath(folderName(content::kThumbnailPrefix))) {
        throw std::runtime_error("cannot create the photo folders in " + out.path().toStdString());
    }
    const auto catalogue = photoCatalogue();
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::string error;
    // Each photo has its own seed, so the order in which threads take them changes nothing.
    auto work = [&] {
        // The atomic increment hands each index to one thread only. Every thread stops at its
        // first index past the end.
        for (std::size_t i = next++; i < catalogue.size(); i = next++) {
            try {
                writeOnePhoto(catalogue[i], out);
            } catch (const std::exception& e) {
                // An exception leaving a thread function would end the program, so it is turned
                // into text here. The first message is kept, and the remaining photos are still
                // attempted.
                const std::lock_guard lock(errorLock);
                if (error.empty()) {
                    error = e.what();
                }
            }
        }
    };
    // hardware_concurrency may return 0, which the clamp raises to 1. The calling thread works
    // too: with 8 cores the limit is 4, so three threads are started.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::jthread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // Destroying the jthreads joins them. This must come before error is read without the lock,
    // and before the locals that work refers to go away.
    pool.clear();
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}
