/*
 * Colour arithmetic, image filters and small QPainter helpers shared by the painting code. The
 * colour functions return new values, while the drawing functions work directly on the QPainter or
 * QImage they are given. Nothing is kept between calls: randomness comes from the caller's Rng, so
 * every value drawn here shifts what that generator yields next. fillText puts the painter's state
 * back, whereas curvedStroke leaves its pen and empty brush set.
 */
#include "painting.h"

#include "rng.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

QColor mix(const QColor& a, const QColor& b, double t) {
    const double u = 1.0 - t;
    return QColor::fromRgbF(static_cast<float>(a.redF() * u + b.redF() * t),
                            static_cast<float>(a.greenF() * u + b.greenF() * t),
                            static_cast<float>(a.blueF() * u + b.blueF() * t),
                            static_cast<float>(a.alphaF() * u + b.alphaF() * t));
}

QColor scaled(const QColor& c, double factor) {
    // Highlights use factors above 1, so the clamp matters: 0.9 times 1.25 is 1.125 and becomes
    // 1.0. Alpha is passed on unscaled.
    auto channel = [factor](double v) {
        return static_cast<float>(std::clamp(v * factor, 0.0, 1.0));
    };
    return QColor::fromRgbF(channel(c.redF()), channel(c.greenF()), channel(c.blueF()), c.alphaF());
}

QColor withAlpha(QColor c, int alpha) {
    c.setAlpha(std::clamp(alpha, 0, 255));
    return c;
}

QImage softened(const QImage& image, int factor) {
    // With factor 8, 1024 x 768 goes to 128 x 96, then 256 x 192, then back to full size. The
    // lower bound of 1 keeps a small image from shrinking to nothing; factor itself must not be 0.
    const QSize small(std::max(1, image.width() / factor), std::max(1, image.height() / factor));
    QImage blurred = image.scaled(small, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Enlarging in two steps hides the diamond pattern of a single bilinear stretch.
    blurred = blurred.scaled(small * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return blurred.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(image.format());
}

void addGrain(QImage& image, Rng& rng, int amplitude) {
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32 &&
        image.format() != QImage::Format_ARGB32_Premultiplied) {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    // One table of noise read from a random place on each line: as good to the eye as fresh
    // noise for every pixel, and much cheaper.
    constexpr std::size_t kTable = 1 << 16;
    std::vector<int> noise(kTable);
    for (int& n : noise) {
        // Amplitude 3 takes the remainder by 7 and subtracts 3, which gives -3 to 3.
        n = static_cast<int>(rng.next() % static_cast<std::uint64_t>(2 * amplitude + 1)) -
            amplitude;
    }
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const std::size_t start = rng.next() % kTable;
        for (int x = 0; x < image.width(); ++x) {
            // The mask wraps the index, which works because kTable is a power of two. Using one d
            // for all three channels keeps the grain grey.
            const int d = noise[(start + static_cast<std::size_t>(x)) & (kTable - 1)];
            const QRgb px = line[x];
            line[x] = qRgba(std::clamp(qRed(px) + d, 0, 255), std::clamp(qGreen(px) + d, 0, 255),
                            std::clamp(qBlue(px) + d, 0, 255), qAlpha(px));
        }
    }
}

void paintVignette(QPainter& p, const QRectF& frame, int strength) {
    // Half the diagonal puts the corners exactly on the last stop. For 1024 x 768 the radius is
    // 640, so the middle of the left edge lies at 512 / 640 = 0.8, already partly dark.
    const double radius = std::hypot(frame.width(), frame.height()) * 0.5;
    QRadialGradient g(frame.center(), radius);
    g.setColorAt(0.0, QColor(0, 0, 0, 0));
    g.setColorAt(0.55, QColor(0, 0, 0, 0));
    g.setColorAt(1.0, QColor(0, 0, 0, strength));
    p.fillRect(frame, g);
}

void fillText(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
              const QColor& colour) {
    const QFontMetricsF metrics(font);
    const QStringList lines = text.split(QLatin1Char('\n'));
    // The block of lines is centred first, then ascent steps down from its top to the first
    // baseline. Centre 100, height 20, ascent 16 and two lines give baselines 96 and 116.
    double baseline = box.center().y() - metrics.height() * lines.size() / 2.0 + metrics.ascent();
    QPainterPath outline;
    for (const QString& line : lines) {
        outline.addText(QPointF(box.center().x() - metrics.horizontalAdvance(line) / 2.0, baseline),
                        font, line);
        baseline += metrics.height();
    }
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(outline);
    p.restore();
}

void curvedStroke(QPainter& p, QPointF from, QPointF to, double bend, double width,
                  const QColor& colour) {
    const QPointF mid = (from + to) / 2.0;
    const QPointF d = to - from;
    const QPointF normal(-d.y(), d.x());
    QPainterPath path(from);
    // normal is as long as the stroke, so bend scales with it. From (0, 0) to (100, 0) with bend
    // 0.1 the control point is (50, 10).
    path.quadTo(mid + normal * bend, to);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

std::vector<QPointF> tileCopies(QPointF at, double r, int tile) {
    std::vector<QPointF> copies;
    for (const int dx : {-tile, 0, tile}) {
        for (const int dy : {-tile, 0, tile}) {
            const QPointF c = at + QPointF(dx, dy);
            // Only copies that overlap the tile are kept. On a tile of 100, radius 10 at (5, 50)
            // yields itself and (105, 50); at (5, 5) it yields four places.
            if (c.x() + r > 0 && c.x() - r < tile && c.y() + r > 0 && c.y() - r < tile) {
                copies.push_back(c);
            }
        }
    }
    return copies;
}
