#include "background.h"

#include "content/ContentPaths.h"
#include "landmarks.h"
#include "landscape.h"
#include "painting.h"
#include "rng.h"
#include "vineyard.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <stdexcept>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 700;
// The picture buttons sit in one row from y 496 to 548; the band frames them.
constexpr double kBandTop = 482.0;
constexpr double kBandBottom = 562.0;

QFont titleFont(int pixels, bool italic) {
    QFont f;
    f.setFamilies({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
    f.setPixelSize(pixels);
    f.setItalic(italic);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Text with a soft shadow, made of a few faint offset copies.
void shadowedText(QPainter& p, const QRectF& box, const QString& text, const QColor& colour) {
    for (int dx = -2; dx <= 2; ++dx) {
        for (int dy = -1; dy <= 3; ++dy) {
            p.setPen(QColor(10, 6, 14, 26));
            p.drawText(box.translated(dx, dy + 1), Qt::AlignHCenter | Qt::AlignVCenter, text);
        }
    }
    p.setPen(colour);
    p.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, text);
}

// A hairline that fades out towards both ends.
void fadingLine(QPainter& p, double x0, double x1, double y, const QColor& colour) {
    QLinearGradient g(x0, 0, x1, 0);
    g.setColorAt(0.0, withAlpha(colour, 0));
    g.setColorAt(0.2, colour);
    g.setColorAt(0.8, colour);
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.fillRect(QRectF(x0, y, x1 - x0, 1.0), g);
}

void paintLandscape(QPainter& p, const QRectF& frame, Rng& rng) {
    Atmosphere a = atmosphereFor(Mood::Evening);
    a.sunAt = QPointF(0.72, 0.93);
    const Foliage f = foliageFor(Season::Summer);
    const double horizon = 380.0;
    paintSky(p, frame, horizon, a, rng);

    const Ridge far(rng, 350.0, 14.0, 700.0);
    paintHill(p, frame, far, {0.9, false, 0.5}, a, f, rng);
    const Ridge mid(rng, 378.0, 16.0, 640.0);
    paintHill(p, frame, mid, {0.66, true, 0.45}, a, f, rng);

    // The estate's hill, with the farmhouse on its top and the cypress road.
    const Ridge estate(rng, 405.0, 24.0, 900.0);
    paintHill(p, frame, estate, {0.42, true, 0.8}, a, f, rng);
    const double hx = estate.peakIn(190.0, 380.0);
    const double hy = estate.at(hx) + 6.0;
    p.save();
    p.setClipPath(estate.area(frame));
    QPainterPath road(QPointF(hx + 8, hy + 2));
    road.cubicTo(hx + 40, hy + 30, hx + 120, hy + 20, hx + 170, 470.0);
    p.setPen(QPen(a.land(QColor(222, 206, 170), 0.38), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    for (int i = 1; i < 12; ++i) {
        const double t = i / 12.0;
        const QPointF pt = road.pointAtPercent(t);
        paintCypress(p, pt + QPointF(-4, 0), 16 + 22 * t, a.land(QColor(36, 58, 34), 0.38), -1,
                     rng);
    }
    p.restore();
    for (int i = 0; i < 3; ++i) {
        paintCypress(p, QPointF(hx - 46 + i * 8, hy + 1), 34 + 6 * i,
                     a.land(QColor(36, 58, 34), 0.4), -1, rng);
    }
    paintFarmhouse(p, QPointF(hx, hy), 74.0, {true, true, false}, a, 0.3, rng);
    paintCypress(p, QPointF(hx + 56, hy + 3), 44, a.land(QColor(36, 58, 34), 0.4), -1, rng);

    // The vineyard in front, rows running up towards the sunset.
    const Ridge edge(rng, 446.0, 9.0, 1300.0);
    VineyardView view(frame, 392.0, 640.0);
    view.eye = 3.4;
    view.grapes = true;
    view.paint(p, edge, a, f, rng);
    paintGlow(p, QPointF(a.sunAt.x() * frame.width(), a.sunAt.y() * horizon), 460.0, a.sun, 90);
}

void paintButtonBand(QPainter& p) {
    QLinearGradient band(0, kBandTop - 16, 0, kBandBottom + 16);
    const double span = kBandBottom - kBandTop + 32;
    band.setColorAt(0.0, QColor(14, 8, 6, 0));
    band.setColorAt(16 / span, QColor(14, 8, 6, 150));
    band.setColorAt(1.0 - 16 / span, QColor(14, 8, 6, 160));
    band.setColorAt(1.0, QColor(14, 8, 6, 0));
    p.fillRect(QRectF(0, kBandTop - 16, kWidth, span), band);
    const QColor gold(222, 188, 120, 170);
    fadingLine(p, 40, kWidth - 40, kBandTop, gold);
    fadingLine(p, 40, kWidth - 40, kBandBottom, gold);
}

void paintTitle(QPainter& p) {
    // A darker sky behind the name keeps it readable.
    QLinearGradient veil(0, 0, 0, 170);
    veil.setColorAt(0.0, QColor(12, 10, 30, 120));
    veil.setColorAt(1.0, QColor(12, 10, 30, 0));
    p.fillRect(QRectF(0, 0, kWidth, 170), veil);

    const QColor cream(248, 234, 198);
    const QColor gold(226, 196, 132);
    QFont name = titleFont(60, false);
    name.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(name);
    shadowedText(p, QRectF(0, 34, kWidth, 76), QStringLiteral("Tenuta Colle Ventoso"), cream);

    // Ornament: two fading lines with a small diamond between them.
    const double y = 118.0;
    fadingLine(p, 340, 496, y, gold);
    fadingLine(p, 528, 684, y, gold);
    QPolygonF diamond;
    diamond << QPointF(512, y - 5) << QPointF(517, y + 0.5) << QPointF(512, y + 6)
            << QPointF(507, y + 0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(gold);
    p.drawPolygon(diamond);

    QFont motto = titleFont(22, true);
    motto.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(motto);
    shadowedText(p, QRectF(0, 126, kWidth, 32), QStringLiteral("Vini di collina"), gold);
}

} // namespace

QImage paintBackground() {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::black);
    Rng rng(20241);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        const QRectF frame(0, 0, kWidth, kHeight);
        paintLandscape(p, frame, rng);
        paintVignette(p, frame, 110);
    }
    addGrain(image, rng, 2);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    paintButtonBand(p);
    paintTitle(p);
    return image;
}

void writeBackground(const QDir& out) {
    const QString folder =
        QString::fromStdString(std::string(content::folderName(content::kBackgroundPicture)));
    if (!out.mkpath(folder)) {
        throw std::runtime_error("cannot create " + out.filePath(folder).toStdString());
    }
    const QString path =
        out.filePath(QString::fromStdString(content::withSlashes(content::kBackgroundPicture)));
    // A 24-bit picture keeps the file in the plainest bitmap layout every reader accepts.
    if (!paintBackground().convertToFormat(QImage::Format_RGB888).save(path, "BMP")) {
        throw std::runtime_error("cannot write " + path.toStdString());
    }
}
