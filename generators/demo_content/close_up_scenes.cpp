#include "painting.h"
#include "rng.h"
#include "scenes.h"
#include "still_life.h"
#include "vineyard.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A vineyard out of focus, to stand behind a subject close to the lens.
QImage outdoorBackdrop(QSize size, Mood mood, Season season, Rng& rng, int blur) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const PhotoEntry stand{Scene::Vineyard, mood, season, 0, false, ""};
    paintVineyardScene(p, QRectF(QPointF(0, 0), QSizeF(size)), stand, rng, false);
    p.end();
    return softened(img, blur);
}

// Toasted oak of barrels.
QColor oak() {
    return QColor(150, 98, 56);
}

const std::array<QString, 6> kChalkNotes{
    QStringLiteral("Sangiovese 2023"), QStringLiteral("Merlot 2023"),
    QStringLiteral("Riserva 2022"),    QStringLiteral("Canaiolo 2023"),
    QStringLiteral("Rosso 2023"),      QStringLiteral("Sangiovese 2022")};

// Brick vault with barrels stacked on cradles in front of it.
void paintBarrelStack(QPainter& p, const QRectF& fr, Rng& rng, int tiers) {
    const double W = fr.width();
    const double H = fr.height();
    paintBricks(p, fr, QColor(150, 82, 54), std::max(8.0, H * 0.03), rng);
    const double floor = H * 0.84;
    const QRectF recess(W * 0.05, H * 0.18, W * 0.9, floor - H * 0.18);
    QPainterPath niche;
    niche.moveTo(recess.left(), recess.bottom());
    niche.lineTo(recess.left(), recess.top() + recess.width() * 0.25);
    niche.quadTo(recess.left(), recess.top(), recess.center().x(), recess.top());
    niche.quadTo(recess.right(), recess.top(), recess.right(),
                 recess.top() + recess.width() * 0.25);
    niche.lineTo(recess.right(), recess.bottom());
    niche.closeSubpath();
    QLinearGradient deep(0, recess.top(), 0, recess.bottom());
    deep.setColorAt(0.0, QColor(24, 14, 10));
    deep.setColorAt(1.0, QColor(50, 30, 20));
    p.fillPath(niche, deep);
    p.setPen(QPen(QColor(110, 60, 40), H * 0.012));
    p.setBrush(Qt::NoBrush);
    p.drawPath(niche);
    p.setPen(Qt::NoPen);

    // Terracotta floor.
    QLinearGradient tiles(0, floor, 0, H);
    tiles.setColorAt(0.0, QColor(110, 60, 40));
    tiles.setColorAt(1.0, QColor(150, 86, 58));
    p.fillRect(QRectF(0, floor, W, H - floor), tiles);
    p.setPen(QPen(QColor(60, 30, 20, 160), 1.2));
    for (double x = -W; x < 2 * W; x += W * 0.08) {
        p.drawLine(QPointF(W * 0.5 + (x - W * 0.5) * 0.45, floor), QPointF(x, H));
    }
    for (double y = floor + 4, step = 4; y < H; step *= 1.45, y += step) {
        p.drawLine(QPointF(0, y), QPointF(W, y));
    }
    p.setPen(Qt::NoPen);

    const int perRow = tiers == 3 ? 3 : 4;
    const double r = recess.width() / (perRow * 2.0 + 0.4);
    int note = rng.below(static_cast<int>(kChalkNotes.size()));
    for (int t = 0; t < tiers; ++t) {
        const bool nested = tiers == 2 && t == 1;
        const int count = nested ? perRow - 1 : perRow;
        const double cy = floor - r * 1.12 - t * (nested ? r * 1.72 : r * 2.12);
        // The cradle the barrels rest on.
        p.setBrush(QColor(70, 44, 28));
        if (!nested) {
            p.drawRect(
                QRectF(recess.left() + r * 0.1, cy + r * 0.86, recess.width() - r * 0.2, r * 0.24));
        }
        for (int i = 0; i < count; ++i) {
            const double cx = recess.left() + r * (1.2 + 2.0 * i + (nested ? 1.0 : 0.0));
            const QString chalk =
                rng.chance(0.6) ? kChalkNotes[static_cast<std::size_t>(note++ % 6)] : QString();
            paintBarrelHead(p, QPointF(cx, cy), r * 0.98, scaled(oak(), rng.uniform(0.85, 1.1)),
                            rng, chalk);
        }
    }
    // The lamp hanging from the vault.
    paintGlow(p, QPointF(W * 0.5, H * 0.1), W * 0.7, QColor(255, 190, 110), 110);
    p.setBrush(QColor(30, 24, 20));
    p.drawRect(QRectF(W * 0.5 - 1, 0, 2, H * 0.07));
    QPainterPath shade;
    shade.moveTo(W * 0.5 - H * 0.05, H * 0.11);
    shade.lineTo(W * 0.5 - H * 0.015, H * 0.07);
    shade.lineTo(W * 0.5 + H * 0.015, H * 0.07);
    shade.lineTo(W * 0.5 + H * 0.05, H * 0.11);
    shade.closeSubpath();
    p.fillPath(shade, QColor(40, 34, 28));
    p.setBrush(QColor(255, 236, 190));
    p.drawEllipse(QPointF(W * 0.5, H * 0.112), H * 0.02, H * 0.008);
}

void paintCellarCorridor(QPainter& p, const QRectF& fr, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    const double f = W * 0.55;
    const QPointF vp(W * 0.5, H * 0.46);
    const double eye = 1.5;
    auto project = [&](double x, double y, double z) {
        return QPointF(vp.x() + x * f / z, vp.y() + (eye - y) * f / z);
    };
    const double half = 1.7;
    const double spring = 2.0;
    p.fillRect(fr, QColor(30, 18, 12));
    // Floor.
    QPolygonF floor;
    floor << project(-half, 0, 0.5) << project(half, 0, 0.5) << project(half, 0, 60)
          << project(-half, 0, 60);
    QLinearGradient tile(0, vp.y(), 0, H);
    tile.setColorAt(0.0, QColor(60, 34, 24));
    tile.setColorAt(1.0, QColor(150, 88, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(tile);
    p.drawPolygon(floor);
    p.setPen(QPen(QColor(40, 20, 14, 150), 1.0));
    for (double x = -half; x <= half; x += 0.42) {
        p.drawLine(project(x, 0, 0.5), project(x, 0, 60));
    }
    for (double z = 0.6; z < 40; z += 0.42) {
        p.drawLine(project(-half, 0, z), project(half, 0, z));
    }
    // Walls and vault, lit by lamps along the ceiling.
    for (const double side : {-1.0, 1.0}) {
        QPolygonF wall;
        wall << project(side * half, 0, 0.5) << project(side * half, spring, 0.5)
             << project(side * half, spring, 60) << project(side * half, 0, 60);
        QLinearGradient g(project(side * half, 1, 0.5), project(side * half, 1, 40));
        g.setColorAt(0.0, QColor(120, 78, 48));
        g.setColorAt(1.0, QColor(40, 24, 16));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawPolygon(wall);
    }
    for (double z = 40.0; z >= 0.8; z -= 1.6) {
        const QPointF l = project(-half, spring, z);
        const QPointF r = project(half, spring, z);
        const double rad = (r.x() - l.x()) / 2;
        QPainterPath arch(l);
        arch.arcTo(QRectF(l.x(), l.y() - rad, 2 * rad, 2 * rad), 180, -180);
        const double light = std::clamp(1.0 - z / 40.0, 0.15, 1.0);
        p.setPen(QPen(scaled(QColor(160, 96, 62), light), std::max(1.0, 0.22 * f / z)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arch);
    }
    // The lit doorway at the far end.
    paintGlow(p, project(0, 1.0, 40), W * 0.08, QColor(255, 200, 120), 200);

    struct Cask {
        double side, z, y;
    };
    std::vector<Cask> casks;
    for (double z = 1.6; z < 30.0; z += 0.78) {
        for (const double side : {-1.0, 1.0}) {
            casks.push_back({side, z, 0.42});
            casks.push_back({side, z, 1.2});
        }
    }
    std::sort(casks.begin(), casks.end(), [](const Cask& a, const Cask& b) { return a.z > b.z; });
    const double radius = 0.36;
    for (const Cask& c : casks) {
        const double xHead = c.side * 0.7;
        const double xBack = c.side * (half - 0.05);
        const QPointF head = project(xHead, c.y, c.z);
        const QPointF back = project(xBack, c.y, c.z);
        const double ry = radius * f / c.z;
        const double rx = std::abs(project(xHead, c.y, c.z + radius).x() -
                                   project(xHead, c.y, c.z - radius).x()) /
                          2;
        if (head.y() - ry > H || std::abs(head.x() - vp.x()) > W) {
            continue;
        }
        const double light = std::clamp(1.1 - c.z / 30.0, 0.2, 1.0);
        const QColor wood = scaled(oak(), rng.uniform(0.85, 1.1));
        QLinearGradient body(0, head.y() - ry, 0, head.y() + ry);
        body.setColorAt(0.0, scaled(wood, 0.5 * light));
        body.setColorAt(0.35, scaled(wood, 1.05 * light));
        body.setColorAt(1.0, scaled(wood, 0.35 * light));
        p.setPen(Qt::NoPen);
        p.setBrush(body);
        p.drawRect(QRectF(QPointF(std::min(head.x(), back.x()), head.y() - ry * 1.04),
                          QPointF(std::max(head.x(), back.x()), head.y() + ry * 1.04)));
        p.setPen(QPen(QColor(30, 28, 26), std::max(0.8, 0.03 * f / c.z)));
        for (const double t : {0.12, 0.3, 0.7}) {
            const double x = head.x() + (back.x() - head.x()) * t;
            p.drawLine(QPointF(x, head.y() - ry * 1.04), QPointF(x, head.y() + ry * 1.04));
        }
        QRadialGradient g(head - QPointF(rx * 0.3, ry * 0.3), ry * 1.3);
        g.setColorAt(0.0, scaled(wood, 1.15 * light));
        g.setColorAt(1.0, scaled(wood, 0.55 * light));
        p.setPen(QPen(QColor(30, 22, 18), std::max(0.8, 0.04 * f / c.z)));
        p.setBrush(g);
        p.drawEllipse(head, rx, ry);
    }
    for (double z = 3.0; z < 30.0; z += 6.0) {
        paintGlow(p, project(0, spring + 1.3, z), 2.5 * f / z, QColor(255, 200, 130), 110);
    }
}

void paintBigCasks(QPainter& p, const QRectF& fr, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    // Tufa: warm porous rock.
    p.fillRect(fr, QColor(150, 122, 82));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 260; ++i) {
        const QPointF at(rng.unit() * W, rng.unit() * H);
        const double r = rng.uniform(8.0, 50.0) * W / 1024.0;
        p.setBrush(withAlpha(rng.chance(0.5) ? QColor(90, 70, 44) : QColor(196, 170, 120), 50));
        p.drawEllipse(at, r, r * rng.uniform(0.5, 1.0));
    }
    const double floor = H * 0.86;
    p.fillRect(QRectF(0, floor, W, H - floor), QColor(96, 78, 58));
    for (int i = 0; i < 2; ++i) {
        const QPointF centre(W * (0.28 + 0.44 * i), H * 0.48);
        p.save();
        p.translate(centre);
        p.scale(1.0, 1.22);
        paintBarrelHead(p, QPointF(0, 0), H * 0.3, scaled(oak(), 0.95 + 0.1 * i), rng,
                        i == 0 ? QStringLiteral("Sangiovese 2022")
                               : QStringLiteral("Riserva 2021"));
        p.restore();
        // Oval door for cleaning, and the brass tap.
        const QRectF door(centre.x() - W * 0.035, centre.y() + H * 0.18, W * 0.07, H * 0.1);
        p.setPen(QPen(QColor(40, 36, 32), std::max(1.5, W * 0.004)));
        p.setBrush(scaled(oak(), 0.8));
        p.drawRoundedRect(door, W * 0.02, W * 0.02);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(196, 160, 80));
        p.drawEllipse(QPointF(centre.x() + W * 0.07, centre.y() + H * 0.27), W * 0.01, W * 0.01);
        // Stone cradle.
        p.setBrush(QColor(120, 100, 76));
        p.drawRect(QRectF(centre.x() - W * 0.16, floor - H * 0.06, W * 0.32, H * 0.07));
    }
    paintGlow(p, QPointF(W * 0.5, H * 0.05), W * 0.6, QColor(255, 196, 120), 90);
}

// A bunch of black grapes lying on its side on a table, stalk to the left.
void paintLyingBunch(QPainter& p, QPointF stalk, double length, double berry, Rng& rng) {
    p.save();
    p.translate(stalk);
    p.rotate(-76);
    paintGrapeBunch(p, QPointF(0, 0), length, berry, QColor(58, 34, 74), rng);
    p.restore();
}

void paintDarkBackdrop(QPainter& p, const QRectF& fr, Rng& rng) {
    QRadialGradient g(QPointF(fr.width() * 0.45, fr.height() * 0.35), fr.width() * 0.8);
    g.setColorAt(0.0, QColor(92, 56, 34));
    g.setColorAt(1.0, QColor(20, 12, 8));
    p.fillRect(fr, g);
    paintBokeh(p, fr, QColor(255, 190, 110), 26, std::min(fr.width(), fr.height()) * 0.06, rng);
}

// The wall of barrels, softened, as the backdrop of a still life.
QImage cellarBackdrop(QSize size, Rng& rng) {
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paintBarrelStack(p, QRectF(QPointF(0, 0), QSizeF(size)), rng, 2);
    p.end();
    return softened(img, 6);
}

void paintTableTop(QPainter& p, const QRectF& fr, double top, Rng& rng) {
    paintPlanks(p, QRectF(0, top, fr.width(), fr.height() - top), QColor(122, 80, 46), rng);
    QLinearGradient edge(0, top, 0, top + fr.height() * 0.05);
    edge.setColorAt(0.0, QColor(0, 0, 0, 120));
    edge.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, top, fr.width(), fr.height() * 0.05), edge);
}

} // namespace

void paintGrapesScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    // The vineyard behind, well out of focus.
    const QImage backdrop =
        outdoorBackdrop((fr.size() / 2).toSize(), e.mood, Season::Summer, rng, 8);
    p.drawImage(fr, backdrop);
    p.fillRect(fr, QColor(20, 40, 10, 40));
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(Season::Summer);
    if (e.mood == Mood::Evening) {
        paintGlow(p, QPointF(W * 0.7, H * 0.3), W * 0.6, a.sun, 160);
    }

    // The cane the bunches hang from.
    const double caneY = H * 0.12;
    QPainterPath cane(QPointF(-W * 0.05, caneY));
    cane.cubicTo(W * 0.3, caneY - H * 0.06, W * 0.6, caneY + H * 0.07, W * 1.05, caneY - H * 0.02);
    p.setPen(QPen(QColor(92, 66, 44), H * 0.026, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cane);
    p.setPen(QPen(QColor(150, 116, 80, 160), H * 0.007, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cane.translated(0, -H * 0.006));

    const double size = std::min(W, H);
    // Leaves behind the fruit.
    for (int i = 0; i < 6; ++i) {
        const QPointF at =
            cane.pointAtPercent(rng.uniform(0.0, 1.0)) + QPointF(0, rng.uniform(0.0, 0.25) * H);
        const QColor leaf = a.land(scaled(f.leaf(rng), rng.uniform(0.8, 1.05)), 0.0);
        paintVineLeaf(p, at, size * rng.uniform(0.16, 0.24), rng.uniform(-60, 60) + 180, leaf);
    }
    QColor grape(58, 34, 74);
    double unripe = 0.0;
    if (e.variant == 2) {
        grape = QColor(200, 188, 96);
    } else if (e.variant == 1) {
        unripe = 0.45;
    }
    const bool bloom = e.variant != 2;
    if (e.portrait) {
        paintGrapeBunch(p, QPointF(W * 0.5, caneY + H * 0.02), H * 0.66, H * 0.026, grape, rng,
                        bloom, unripe);
    } else {
        paintGrapeBunch(p, QPointF(W * 0.74, caneY + H * 0.03), H * 0.48, H * 0.024,
                        scaled(grape, 0.85), rng, bloom, unripe);
        paintGrapeBunch(p, QPointF(W * 0.4, caneY + H * 0.01), H * 0.7, H * 0.032, grape, rng,
                        bloom, unripe);
    }
    // Tendrils curling from the cane.
    p.setPen(QPen(QColor(130, 150, 70), std::max(1.0, size * 0.004), Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const QPointF from = cane.pointAtPercent(rng.uniform(0.1, 0.9));
        QPainterPath curl(from);
        double ang = rng.uniform(0.0, 6.28);
        double r = size * 0.05;
        QPointF at = from;
        for (int k = 0; k < 60; ++k) {
            ang += 0.22;
            r *= 0.97;
            at += QPointF(std::cos(ang), std::sin(ang)) * r * 0.22;
            curl.lineTo(at);
        }
        p.drawPath(curl);
    }
    // One leaf in front, half out of the frame.
    paintVineLeaf(p, QPointF(rng.chance(0.5) ? W * 0.02 : W * 0.98, H * 0.85), size * 0.26,
                  rng.uniform(-30, 30), a.land(scaled(f.leafMid, 0.9), 0.0));
    if (e.mood == Mood::Evening) {
        paintGlow(p, QPointF(W * 0.7, H * 0.3), W * 0.35, a.sun, 70);
    }
}

void paintCellarScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    switch (e.variant) {
    case 1:
        paintCellarCorridor(p, fr, rng);
        break;
    case 2:
        paintBigCasks(p, fr, rng);
        break;
    default:
        paintBarrelStack(p, fr, rng, e.portrait ? 3 : 2);
        if (e.variant == 3) {
            // A tasting glass on an upright barrel in front.
            const double W = fr.width();
            const double H = fr.height();
            const QRectF top(W * 0.6, H * 0.76, W * 0.42, H * 0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(scaled(oak(), 0.6));
            p.drawRect(QRectF(top.left(), top.center().y(), top.width(), H - top.center().y()));
            QRadialGradient wood(top.center(), top.width() * 0.6);
            wood.setColorAt(0.0, scaled(oak(), 1.2));
            wood.setColorAt(1.0, scaled(oak(), 0.7));
            p.setBrush(wood);
            p.drawEllipse(top);
            p.setPen(QPen(QColor(36, 32, 30), H * 0.01));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(top);
            paintWineGlass(p, QPointF(top.center().x() + W * 0.05, top.center().y() + H * 0.01),
                           H * 0.28, wineColour(Wine::Rosso), 0.35);
            paintBottle(p, QPointF(top.center().x() - W * 0.08, top.center().y() + H * 0.02),
                        H * 0.42, Wine::Rosso);
        }
        break;
    }
}

void paintBottlesScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    switch (e.variant) {
    case 0: {
        paintDarkBackdrop(p, fr, rng);
        const double table = H * 0.72;
        paintTableTop(p, fr, table, rng);
        paintLyingBunch(p, QPointF(W * 0.1, H * 0.8), H * 0.2, H * 0.016, rng);
        paintBottle(p, QPointF(W * 0.5, H * 0.86), H * 0.66, Wine::Rosso);
        paintWineGlass(p, QPointF(W * 0.79, H * 0.9), H * 0.34, wineColour(Wine::Rosso), 0.4);
        break;
    }
    case 1: {
        p.drawImage(fr, cellarBackdrop(fr.size().toSize() / 2, rng));
        p.fillRect(fr, QColor(0, 0, 0, 70));
        const double table = H * 0.7;
        paintTableTop(p, fr, table, rng);
        const std::array<Wine, 4> wines{Wine::Rosso, Wine::Riserva, Wine::Bianco, Wine::Rosato};
        for (std::size_t i = 0; i < wines.size(); ++i) {
            paintBottle(p, QPointF(W * (0.2 + 0.2 * i), H * 0.9), H * 0.62, wines[i]);
        }
        paintGlow(p, QPointF(W * 0.5, H * 0.2), W * 0.5, QColor(255, 200, 130), 60);
        break;
    }
    case 2: {
        // Bottles lying in the rack, seen from their bottoms.
        paintBricks(p, fr, QColor(140, 78, 52), std::max(8.0, H * 0.028), rng);
        const int cols = 4;
        const int rows = 3;
        const double cellW = W * 0.92 / cols;
        const double cellH = H * 0.9 / rows;
        for (int cy = 0; cy < rows; ++cy) {
            for (int cx = 0; cx < cols; ++cx) {
                const QRectF cell(W * 0.04 + cx * cellW + cellW * 0.06,
                                  H * 0.05 + cy * cellH + cellH * 0.06, cellW * 0.88, cellH * 0.88);
                p.fillRect(cell, QColor(16, 10, 8));
                p.save();
                p.setClipRect(cell);
                const double r = cell.width() / 7.2;
                for (double y = cell.bottom() - r; y > cell.top() - r; y -= r * 1.75) {
                    const int row = static_cast<int>((cell.bottom() - y) / (r * 1.75));
                    for (double x = cell.left() + r * (row % 2 == 0 ? 1.05 : 2.05);
                         x < cell.right(); x += r * 2.05) {
                        const QPointF c(x, y);
                        QRadialGradient glass(c + QPointF(-r * 0.3, -r * 0.3), r * 1.2);
                        glass.setColorAt(0.0, QColor(70, 96, 60));
                        glass.setColorAt(0.7, QColor(26, 40, 24));
                        glass.setColorAt(1.0, QColor(8, 12, 8));
                        p.setPen(Qt::NoPen);
                        p.setBrush(glass);
                        p.drawEllipse(c, r, r);
                        // The punt: the hollow in the bottom, ringed with light.
                        p.setBrush(Qt::NoBrush);
                        p.setPen(QPen(QColor(150, 180, 130, 150), std::max(0.8, r * 0.08)));
                        p.drawEllipse(c, r * 0.55, r * 0.55);
                        p.setPen(Qt::NoPen);
                        p.setBrush(QColor(230, 240, 220, 120));
                        p.drawEllipse(c + QPointF(-r * 0.45, -r * 0.5), r * 0.12, r * 0.08);
                        p.setBrush(QColor(200, 190, 170, 35)); // dust
                        p.drawEllipse(c, r, r);
                    }
                }
                p.restore();
            }
        }
        paintGlow(p, QPointF(W * 0.3, H * 0.15), W * 0.6, QColor(255, 196, 120), 80);
        break;
    }
    case 3: {
        p.drawImage(fr, outdoorBackdrop(fr.size().toSize() / 2, e.mood, Season::Summer, rng, 5));
        // A stone wall as the table.
        const double top = H * 0.72;
        p.fillRect(QRectF(0, top, W, H - top), QColor(170, 156, 130));
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 160; ++i) {
            p.setBrush(
                withAlpha(rng.chance(0.5) ? QColor(120, 108, 90) : QColor(210, 200, 180), 80));
            p.drawRoundedRect(QRectF(rng.unit() * W, top + rng.unit() * (H - top),
                                     W * rng.uniform(0.03, 0.09), H * rng.uniform(0.02, 0.05)),
                              4, 4);
        }
        p.fillRect(QRectF(0, top, W, H * 0.015), QColor(220, 210, 190));
        const std::array<Wine, 3> wines{Wine::Rosso, Wine::Bianco, Wine::Rosato};
        for (std::size_t i = 0; i < wines.size(); ++i) {
            paintBottle(p, QPointF(W * (0.3 + 0.2 * i), H * 0.86), H * 0.6, wines[i]);
        }
        paintWineGlass(p, QPointF(W * 0.84, H * 0.9), H * 0.32, wineColour(Wine::Rosato), 0.4);
        break;
    }
    default: {
        // The magnum in front of its wooden case.
        paintDarkBackdrop(p, fr, rng);
        const double table = H * 0.78;
        paintTableTop(p, fr, table, rng);
        const QRectF box(W * 0.08, H * 0.36, W * 0.84, H * 0.46);
        paintPlanks(p, box, QColor(176, 128, 78), rng);
        p.setPen(QPen(QColor(60, 36, 20), std::max(2.0, W * 0.006)));
        p.setBrush(Qt::NoBrush);
        p.drawRect(box);
        QFont brand;
        brand.setFamilies({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
        brand.setPixelSize(static_cast<int>(H * 0.028));
        brand.setLetterSpacing(QFont::PercentageSpacing, 110);
        fillText(p, QRectF(box.left(), box.top() + H * 0.04, box.width() * 0.5, H * 0.12), brand,
                 QStringLiteral("TENUTA\nCOLLE VENTOSO"), QColor(70, 36, 20, 200));
        paintBottle(p, QPointF(W * 0.68, H * 0.92), H * 0.8, Wine::Riserva, 1.3);
        break;
    }
    }
}

void paintTastingScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    switch (e.variant) {
    case 0: {
        p.drawImage(fr, cellarBackdrop(fr.size().toSize() / 2, rng));
        p.fillRect(fr, QColor(0, 0, 0, 60));
        paintBokeh(p, QRectF(0, 0, W, H * 0.6), QColor(255, 190, 110), 14, H * 0.05, rng);
        paintTableTop(p, fr, H * 0.66, rng);
        // A board of cheese beside the wine.
        const QRectF board(W * 0.05, H * 0.76, W * 0.28, H * 0.1);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(176, 128, 80));
        p.drawRoundedRect(board, H * 0.02, H * 0.02);
        for (int i = 0; i < 4; ++i) {
            QPolygonF wedge;
            const double x = board.left() + board.width() * (0.12 + 0.2 * i);
            wedge << QPointF(x, board.top() + H * 0.05)
                  << QPointF(x + W * 0.05, board.top() + H * 0.05)
                  << QPointF(x + W * 0.02, board.top() - H * 0.005);
            p.setBrush(QColor(238, 206, 120));
            p.drawPolygon(wedge);
        }
        paintLyingBunch(p, QPointF(W * 0.2, H * 0.8), H * 0.16, H * 0.016, rng);
        paintBottle(p, QPointF(W * 0.46, H * 0.82), H * 0.6, Wine::Rosso);
        paintWineGlass(p, QPointF(W * 0.66, H * 0.86), H * 0.38, wineColour(Wine::Rosso), 0.4);
        paintWineGlass(p, QPointF(W * 0.82, H * 0.9), H * 0.38, wineColour(Wine::Rosso), 0.35);
        break;
    }
    case 1: {
        const PhotoEntry view{Scene::Panorama, Mood::Evening, Season::Summer, 0, false, ""};
        QImage backdrop(fr.size().toSize() / 2, QImage::Format_RGB32);
        {
            QPainter bp(&backdrop);
            bp.setRenderHint(QPainter::Antialiasing);
            paintPanorama(bp, QRectF(QPointF(0, 0), QSizeF(backdrop.size())), view, rng);
        }
        p.drawImage(fr, softened(backdrop, 3));
        // The terrace balustrade.
        const double rail = H * 0.56;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(150, 112, 90));
        p.drawRect(QRectF(0, rail, W, H * 0.03));
        for (double x = W * 0.02; x < W; x += W * 0.06) {
            p.setBrush(QColor(126, 92, 74));
            p.drawRoundedRect(QRectF(x, rail + H * 0.03, W * 0.03, H * 0.12), W * 0.01, W * 0.01);
        }
        paintTableTop(p, fr, H * 0.7, rng);
        paintBottle(p, QPointF(W * 0.3, H * 0.86), H * 0.56, Wine::Rosso);
        paintBottle(p, QPointF(W * 0.44, H * 0.84), H * 0.54, Wine::Rosato);
        paintWineGlass(p, QPointF(W * 0.64, H * 0.9), H * 0.36, wineColour(Wine::Rosso), 0.4);
        paintWineGlass(p, QPointF(W * 0.8, H * 0.88), H * 0.36, wineColour(Wine::Rosato), 0.45);
        paintGlow(p, QPointF(W * 0.68, H * 0.4), W * 0.5, QColor(255, 190, 120), 70);
        break;
    }
    case 2: {
        QImage backdrop(fr.size().toSize() / 2, QImage::Format_RGB32);
        {
            QPainter bp(&backdrop);
            bp.setRenderHint(QPainter::Antialiasing);
            const QRectF small(QPointF(0, 0), QSizeF(backdrop.size()));
            paintDarkBackdrop(bp, small, rng);
            paintBottle(bp, QPointF(small.width() * 0.18, small.height() * 0.86),
                        small.height() * 0.7, Wine::Riserva);
        }
        p.drawImage(fr, softened(backdrop, 4));
        paintTableTop(p, fr, H * 0.8, rng);
        paintWineGlass(p, QPointF(W * 0.56, H * 0.93), H * 0.62, wineColour(Wine::Riserva), 0.4);
        break;
    }
    default: {
        paintDarkBackdrop(p, fr, rng);
        paintTableTop(p, fr, H * 0.62, rng);
        // White plate of biscuits.
        const QRectF plate(W * 0.08, H * 0.72, W * 0.42, H * 0.16);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawEllipse(plate.translated(W * 0.01, H * 0.015));
        p.setBrush(QColor(244, 240, 232));
        p.drawEllipse(plate);
        p.setBrush(QColor(226, 220, 210));
        p.drawEllipse(plate.adjusted(plate.width() * 0.12, plate.height() * 0.15,
                                     -plate.width() * 0.12, -plate.height() * 0.15));
        for (int i = 0; i < 6; ++i) {
            paintCantuccio(p,
                           QPointF(plate.left() + plate.width() * (0.2 + 0.12 * i),
                                   plate.center().y() - H * 0.01 + (i % 2) * H * 0.02),
                           W * 0.09, rng.uniform(-25, 25), rng);
        }
        paintBottle(p, QPointF(W * 0.6, H * 0.8), H * 0.58, Wine::VinSanto, 0.8);
        paintWineGlass(p, QPointF(W * 0.76, H * 0.86), H * 0.28, wineColour(Wine::VinSanto), 0.5,
                       true);
        paintWineGlass(p, QPointF(W * 0.89, H * 0.84), H * 0.28, wineColour(Wine::VinSanto), 0.45,
                       true);
        break;
    }
    }
}
