/*
 * Paints whole landscapes from the sky forward to the foreground, so that nearer layers cover the
 * foot of those behind them. The scene functions turn a photo entry into an atmosphere and a
 * foliage palette, stack ridges under the sky, read heights back from those ridges to stand houses
 * and trees on them, and may lay sunlight over the result. Their positions are fractions of the
 * frame's width and height counted from zero, so the frame is expected to start at the origin. One
 * random generator runs through each scene: an added, dropped or reordered draw changes what is
 * drawn from it afterwards.
 */
#include "landmarks.h"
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

// Where the sun of the atmosphere stands in a frame whose sky ends at horizonY.
QPointF sunPoint(const QRectF& fr, const Atmosphere& a, double horizonY) {
    // The vertical place is a fraction of the sky's height, not of the frame's: 0 is the top edge,
    // 1 the horizon, and 1.1 lies a tenth of the sky's height below it.
    return {fr.left() + a.sunAt.x() * fr.width(), fr.top() + a.sunAt.y() * (horizonY - fr.top())};
}

// A few cypresses around a house or along a ridge.
void cypressGroup(QPainter& p, QPointF base, double height, int count, double spread,
                  const Atmosphere& a, double distance, Rng& rng) {
    const QColor body = a.land(QColor(40, 66, 36), distance);
    for (int i = 0; i < count; ++i) {
        // Offsets are centred on the base: two trees stand at -0.5 and 0.5 spreads, three at -1, 0
        // and 1. The jitter of 0.2 spreads leaves neighbours at least 0.6 spreads apart. All share
        // the base's height, so a wide group does not follow a sloping ridge.
        const double x =
            base.x() + (i - (count - 1) / 2.0) * spread + rng.uniform(-0.2, 0.2) * spread;
        paintCypress(p, QPointF(x, base.y()), height * rng.uniform(0.8, 1.15), body, -1, rng);
    }
}

// A white gravel road going away from the eye, lined with cypresses.
void paintAvenue(QPainter& p, QPointF nearEnd, QPointF bend, QPointF farEnd, double nearWidth,
                 double cypressHeight, bool trees, const Atmosphere& a, Rng& rng) {
    const double zNear = 1.0;
    const double zFar = 14.0;
    // Maps a depth to a point on the quadratic curve from nearEnd to farEnd, with bend as its
    // control point, and to a size factor. The curve parameter follows 1/z, as perspective does:
    // depth 1 gives 0, depth 2 already gives 0.5 / 0.929 = 0.54, and depth 14 gives 1. Road,
    // tracks and trees all use it, which keeps them aligned.
    auto along = [&](double z) {
        const double t = (1.0 / zNear - 1.0 / z) / (1.0 / zNear - 1.0 / zFar);
        const double u = 1.0 - t;
        return std::pair{u * u * nearEnd + 2 * u * t * bend + t * t * farEnd, zNear / z};
    };
    QPolygonF left;
    QPolygonF right;
    // Growing the depth by 4% a step puts short steps near the eye, where the road is widest. The
    // last depth is about 13.8, so the outline stops just short of farEnd.
    for (double z = zNear; z <= zFar; z *= 1.04) {
        const auto [pt, scale] = along(z);
        left << pt - QPointF(nearWidth * scale / 2, 0);
        right << pt + QPointF(nearWidth * scale / 2, 0);
    }
    QPolygonF road = left;
    // The right edge is added backwards, from far to near, so the outline runs up one side and
    // down the other. In forward order the polygon would cross itself.
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        road << *it;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(a.land(QColor(226, 212, 180), 0.1));
    p.drawPolygon(road);
    // Wheel tracks, a little darker.
    p.setPen(QPen(a.land(QColor(196, 178, 146), 0.1), std::max(1.0, nearWidth * 0.02)));
    for (const double side : {-0.25, 0.25}) {
        QPolygonF track;
        for (double z = zNear; z <= zFar; z *= 1.04) {
            const auto [pt, scale] = along(z);
            track << pt + QPointF(side * nearWidth * scale, 0);
        }
        p.drawPolyline(track);
    }
    p.setPen(Qt::NoPen);
    if (!trees) {
        return;
    }
    const QColor body = QColor(38, 66, 34);
    // Far to near, so closer trees cover those behind. The depth runs from 14 down to 1.4 in 15
    // pairs; the nearest pair is drawn at 1 / 1.4 = 0.71 of cypressHeight.
    for (double z = zFar; z >= zNear * 1.1; z -= 0.9) {
        const auto [pt, scale] = along(z);
        // The haze amount grows with depth and is capped at 0.5, which it reaches at depth 9.
        const double d = std::clamp((z - 1.0) / 16.0, 0.0, 0.5);
        for (const double side : {-1.0, 1.0}) {
            // The road's edge lies at 0.5 widths from its middle, so the trunks stand 0.35 widths
            // outside it at every depth.
            const QPointF base = pt + QPointF(side * nearWidth * scale * 0.85, 0);
            paintCypress(p, base, cypressHeight * scale * rng.uniform(0.9, 1.1), a.land(body, d),
                         -1, rng);
        }
    }
}

// Grass ground below a ridge, with tufts near the eye.
void paintMeadow(QPainter& p, const QRectF& fr, const Ridge& edge, const VineyardView& view,
                 const QColor& grass, const QColor& dry, const Atmosphere& a, Rng& rng) {
    const QPainterPath area = edge.area(fr);
    // The clip keeps both the gradient and the tufts below the ridge line, since blades grow
    // upwards from their roots and could reach past it. Restoring the painter at the end lifts the
    // clip for whatever is painted next.
    p.save();
    p.setClipPath(area, Qt::IntersectClip);
    QLinearGradient g(0, area.boundingRect().top(), 0, fr.bottom());
    g.setColorAt(0.0, a.land(mix(grass, dry, 0.4), 0.45));
    g.setColorAt(1.0, a.land(scaled(grass, 0.85), 0.0));
    p.fillRect(fr, g);
    for (int i = 0; i < 700; ++i) {
        // Squaring the random number crowds the tufts towards the eye: half of them fall within
        // depth 8.5, although the range goes on to 31. Roots outside the frame are skipped, so
        // fewer than 700 may be drawn.
        const double z = 1.0 + std::pow(rng.unit(), 2.0) * 30.0;
        const QPointF root = view.project(view.lateral + rng.uniform(-10.0, 10.0), 0, z);
        if (!fr.contains(root)) {
            continue;
        }
        const double len = 0.12 * view.scaleAt(z) * rng.uniform(0.4, 1.4);
        p.setPen(QPen(a.land(scaled(rng.chance(0.5) ? grass : dry, rng.uniform(0.75, 1.2)), 0.0),
                      std::max(0.8, 0.01 * view.scaleAt(z))));
        p.drawLine(root, root + QPointF(rng.uniform(-0.4, 0.4) * len, -len));
    }
    p.restore();
}

// Starts from the summer palette whatever the season of the photo, and replaces just the light
// leaf colour and the grass; the other colours stay those of summer.
Foliage harvestFoliage() {
    Foliage f = foliageFor(Season::Summer);
    f.leafLight = QColor(204, 186, 84);
    f.grass = QColor(140, 146, 78);
    return f;
}

} // namespace

// Four ridges step down from one randomly chosen horizon, and the first number in each hill's
// settings falls from 0.92 to 0.12 as they come closer. In mist, fog is painted between the
// layers: each bank lies over the ridges already there and is overlapped by the next one, so its
// place in the order matters.
void paintPanorama(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    const bool snow = e.variant == 2;
    const bool mist = e.mood == Mood::Mist;
    const double horizon = H * rng.uniform(0.38, 0.45);
    // The sky reaches a little below the far ridge's base height. The same height is given to
    // sunPoint at the end, so beams and glow are measured against the same sky.
    paintSky(p, fr, horizon + H * 0.05, a, rng);

    const Ridge far(rng, horizon, H * 0.04, W * 0.8);
    paintHill(p, fr, far, {0.92, false, 0.5, snow}, a, f, rng);
    if (mist) {
        paintFog(p, fr, horizon + H * 0.05, H * 0.06, a.haze, 235);
    }
    const Ridge mid(rng, horizon + H * 0.07, H * 0.05, W * 0.6);
    paintHill(p, fr, mid, {0.7, true, 0.45, snow}, a, f, rng);
    if (mist) {
        paintFog(p, fr, horizon + H * 0.15, H * 0.07, a.haze, 225);
    }
    const Ridge third(rng, horizon + H * 0.21, H * 0.07, W * 0.9);
    paintHill(p, fr, third, {0.45, true, 0.75, snow}, a, f, rng);

    // The estate on the third ridge: house, cypresses and the road down.
    const double hx = third.peakIn(W * 0.25, W * 0.75);
    // The foot of the house sits slightly below the ridge line, so the walls meet the slope
    // instead of balancing on its edge.
    const double hy = third.at(hx) + H * 0.015;
    const double houseWidth = W * 0.075;
    p.save();
    // Road and roadside trees are cut off at the ridge line. The clip has to be gone before the
    // house and its cypresses are painted, because they rise above that line into the background.
    p.setClipPath(third.area(fr));
    QPainterPath road(QPointF(hx - houseWidth * 0.2, hy + 2));
    road.cubicTo(hx - W * 0.02, hy + H * 0.08, hx - W * 0.16, hy + H * 0.06, hx - W * 0.2, H * 1.0);
    p.setPen(QPen(a.land(QColor(226, 212, 180), 0.4), std::max(1.5, W * 0.004)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    // Starting at 1 and ending at 13 leaves both ends of the road without trees. Going down from
    // the house, the pairs grow from about 0.03 to 0.08 of the frame height and move apart, and
    // the later, nearer ones cover the earlier.
    for (int i = 1; i < 14; ++i) {
        const double t = i / 14.0;
        const QPointF pt = road.pointAtPercent(t);
        for (const double side : {-1.0, 1.0}) {
            paintCypress(p, pt + QPointF(side * W * (0.004 + 0.008 * t), 0), H * (0.025 + 0.06 * t),
                         a.land(QColor(40, 66, 36), 0.4), -1, rng);
        }
    }
    p.restore();
    cypressGroup(p, QPointF(hx - houseWidth * 0.9, hy - 1), H * 0.07, 2, houseWidth * 0.25, a, 0.42,
                 rng);
    paintFarmhouse(p, QPointF(hx, hy), houseWidth,
                   {e.mood == Mood::Evening && e.variant == 0, false, false}, a, 0.42, rng);
    cypressGroup(p, QPointF(hx + houseWidth * 1.05, hy + 2), H * 0.06, 2, houseWidth * 0.2, a, 0.4,
                 rng);
    if (mist) {
        paintFog(p, fr, horizon + H * 0.3, H * 0.08, a.haze, 160);
    }

    const Ridge near(rng, horizon + H * 0.43, H * 0.06, W * 1.2);
    paintHill(p, fr, near, {0.12, true, 1.6, snow}, a, f, rng);
    // Tall cypresses at one side frame the view.
    const bool left = rng.chance(0.5);
    const double fx = left ? W * 0.06 : W * 0.93;
    cypressGroup(p, QPointF(fx, near.at(fx) + H * 0.12), H * 0.42, 2, W * 0.05, a, 0.05, rng);

    if (e.mood == Mood::Storm) {
        paintSunBeams(p, fr, sunPoint(fr, a, horizon + H * 0.05), a.sun, rng);
    }
    if (e.mood == Mood::Evening || e.mood == Mood::Morning) {
        paintGlow(p, sunPoint(fr, a, horizon + H * 0.05), W * 0.4, a.sun, 70);
    }
}

// The harvest flag replaces the seasonal palette, lowers the range of eye heights, forces grapes
// on and adds crates between the rows. Without it, grapes appear in summer only.
void paintVineyardScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng,
                        bool harvest) {
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = harvest ? harvestFoliage() : foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    paintSky(p, fr, H * 0.45, a, rng);
    const Ridge far(rng, H * 0.36, H * 0.035, W * 0.7);
    paintHill(p, fr, far, {0.88, false, 0.5}, a, f, rng);
    const Ridge mid(rng, H * 0.41, H * 0.04, W * 0.8);
    paintHill(p, fr, mid, {0.6, true, 0.5}, a, f, rng);
    if (rng.chance(0.6)) {
        const double hx = mid.peakIn(W * 0.15, W * 0.85);
        cypressGroup(p, QPointF(hx - W * 0.05, mid.at(hx) + H * 0.01), H * 0.05, 3, W * 0.008, a,
                     0.6, rng);
        paintFarmhouse(p, QPointF(hx, mid.at(hx) + H * 0.012), W * 0.05, {}, a, 0.6, rng);
    }
    const Ridge edge(rng, H * 0.5, H * 0.025, W * 1.2);
    // Rows straight ahead or turned a little; the vanishing point stays inside the frame.
    const double skew =
        rng.chance(0.4) ? 0.0 : rng.uniform(0.3, 0.7) * (rng.chance(0.5) ? 1.0 : -1.0);
    // Turning the rows moves the vanishing point the opposite way, by up to 0.7 * 0.3 = 0.21 of
    // the width. From a start between 0.42 and 0.58 it therefore stays between 0.21 and 0.79.
    VineyardView view(fr, H * 0.43, W * rng.uniform(0.42, 0.58) - skew * W * 0.3);
    view.skew = skew;
    view.eye = harvest ? rng.uniform(1.9, 2.3) : rng.uniform(2.0, 2.5);
    view.grapes = harvest || (e.season == Season::Summer);
    view.grapeColour = QColor(58, 36, 72);
    view.paint(p, edge, a, f, rng);

    if (harvest) {
        const std::array<QColor, 3> crates{QColor(196, 62, 44), QColor(220, 132, 40),
                                           QColor(70, 120, 70)};
        const QColor crate = crates[static_cast<std::size_t>(rng.below(3))];
        const int count = 3 + rng.below(4);
        // Crates are placed from far to near so that closer ones overlap. Dividing the depth evens
        // out their spacing on the picture: starting at 20 and dividing by 1.8 gives 20, 11.1, 6.2
        // and 3.4, and the next, 1.9, ends the loop even if count asks for more.
        double z = rng.uniform(18.0, 28.0);
        for (int i = 0; i < count && z > 2.6; ++i) {
            const double x = view.lateral + rng.uniform(-0.45, 0.45);
            paintCrate(p, view, x, z,
                       rng.chance(0.75) ? crate : crates[static_cast<std::size_t>(rng.below(3))],
                       view.grapeColour, rng);
            z /= rng.uniform(1.5, 2.1);
        }
    }
    if (e.mood == Mood::Evening || e.mood == Mood::Morning) {
        paintGlow(p, sunPoint(fr, a, H * 0.45), W * 0.45, a.sun, e.mood == Mood::Evening ? 90 : 50);
    }
}

// Variant 2 paints a line of trees above a vineyard and returns early. The others share a grove on
// a meadow, and variant 1 adds picking nets under its nearer trees.
void paintOlives(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    paintSky(p, fr, H * 0.45, a, rng);
    const Ridge far(rng, H * 0.37, H * 0.035, W * 0.7);
    paintHill(p, fr, far, {0.88, false, 0.5}, a, f, rng);
    const Ridge mid(rng, H * 0.43, H * 0.04, W * 0.8);
    paintHill(p, fr, mid, {0.6, true, 0.5}, a, f, rng);

    if (e.variant == 2) {
        // Olive trees along the upper field, vines in front.
        const Ridge upper(rng, H * 0.5, H * 0.03, W);
        paintHill(p, fr, upper, {0.35, false, 1.0}, a, f, rng);
        // The uneven step gives between 11 and 17 trees across the frame. Each reads the ridge
        // height at its own position, so the line follows the slope; the vineyard painted
        // afterwards lies in front.
        for (double x = W * 0.02; x < W; x += W * rng.uniform(0.06, 0.09)) {
            paintOliveTree(p, QPointF(x, upper.at(x) + H * 0.035), H * 0.13, a, 0.3, rng);
        }
        const Ridge edge(rng, H * 0.6, H * 0.02, W * 1.2);
        VineyardView view(fr, H * 0.5, W * 0.62);
        view.paint(p, edge, a, f, rng);
        return;
    }

    const Ridge edge(rng, H * 0.5, H * 0.02, W * 1.2);
    VineyardView view(fr, H * 0.44, W * 0.5);
    view.lateral = 0.0;
    view.eye = 1.7;
    paintMeadow(p, fr, edge, view, f.grass, f.grassDry, a, rng);
    struct Tree {
        double x, z;
    };
    std::vector<Tree> trees;
    // Lays out 11 rows of 6 trees, 7 units apart both ways. Every second row is shifted by 3.5,
    // half the spacing, so trees stand opposite gaps. The jitter in depth is at most 1.2, so the
    // closest tree is still at least 3.8 units from the eye.
    for (double z = 5.0; z < 80.0; z += 7.0) {
        for (double x = -20.0; x <= 20.0; x += 7.0) {
            trees.push_back({x + (static_cast<int>(z / 7.0) % 2) * 3.5 + rng.uniform(-0.8, 0.8),
                             z + rng.uniform(-1.2, 1.2)});
        }
    }
    // The rows were added near to far, while painting needs the farthest first. Walking the list
    // backwards would not do, because the jitter also mixes the depths within a row.
    std::sort(trees.begin(), trees.end(), [](const Tree& l, const Tree& r) { return l.z > r.z; });
    for (const Tree& t : trees) {
        const QPointF base = view.project(t.x, 0, t.z);
        const double height = 4.2 * view.scaleAt(t.z);
        // A tree may stand up to its own height outside the left or right edge, since its crown
        // can still reach into the frame. Trees whose foot would fall above the meadow's edge are
        // dropped, as they would appear to stand on the hills behind.
        if (base.x() < -height || base.x() > W + height || base.y() < edge.at(base.x())) {
            continue;
        }
        if (e.variant == 1 && t.z < 40.0) {
            // Nets spread under the tree for the olive picking.
            const QColor net = rng.chance(0.5) ? QColor(60, 130, 70) : QColor(210, 110, 50);
            const double rx = height * 0.7;
            const double ry = height * 0.12;
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(a.land(net, 0.1), 200));
            p.drawEllipse(base, rx, ry);
            p.setPen(QPen(withAlpha(scaled(net, 1.3), 110), std::max(0.5, height * 0.004)));
            // Draws the net's threads as upright chords of the ellipse. At k = 0.6 the half-length
            // is 0.8 of ry, so each thread ends on the rim; the lower limit of zero keeps rounding
            // near the ends from reaching the square root as a negative number.
            for (double k = -1.0; k <= 1.0; k += 0.12) {
                p.drawLine(base + QPointF(k * rx, -ry * std::sqrt(std::max(0.0, 1 - k * k))),
                           base + QPointF(k * rx, ry * std::sqrt(std::max(0.0, 1 - k * k))));
            }
        }
        paintOliveTree(p, base, height, a, std::clamp(t.z / 120.0, 0.0, 0.5), rng);
    }
}

// The atmosphere is a changeable copy here, because variant 2 replaces parts of it. That must
// happen before the sky is painted, or sky and land would be lit differently. Fields not replaced
// keep the values of the photo's mood.
void paintFarmhouseScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    Atmosphere a = atmosphereFor(e.mood);
    if (e.variant == 2) {
        // Blue hour: the sun has set, the sky deepens.
        a.skyTop = QColor(22, 30, 70);
        a.skyMid = QColor(70, 70, 120);
        a.skyHorizon = QColor(230, 140, 96);
        a.sunVisible = false;
        a.sunAt = QPointF(0.75, 1.1);
        a.brightness = 0.55;
        a.tint = QColor(70, 80, 140);
        a.tintAmount = 0.25;
        a.clouds = Atmosphere::Clouds::None;
    }
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    paintSky(p, fr, H * 0.5, a, rng);
    const Ridge far(rng, H * 0.42, H * 0.035, W * 0.7);
    paintHill(p, fr, far, {0.85, false, 0.5}, a, f, rng);
    const Ridge mid(rng, H * 0.48, H * 0.03, W * 0.8);
    paintHill(p, fr, mid, {0.6, true, 0.6}, a, f, rng);

    if (e.variant == 3) {
        // Seen from the young vineyard below the house.
        const Ridge hill(rng, H * 0.5, H * 0.02, W * 1.4);
        paintHill(p, fr, hill, {0.3, false, 1.0}, a, f, rng);
        const double hx = W * 0.62;
        // Both cypress groups use the hill's height under the house rather than under themselves,
        // so they stay level with it when the ridge slopes.
        cypressGroup(p, QPointF(hx - W * 0.16, hill.at(hx) + H * 0.1), H * 0.2, 3, W * 0.02, a,
                     0.25, rng);
        paintFarmhouse(p, QPointF(hx, hill.at(hx) + H * 0.1), W * 0.2, {false, false, true}, a,
                       0.25, rng);
        cypressGroup(p, QPointF(hx + W * 0.22, hill.at(hx) + H * 0.11), H * 0.18, 2, W * 0.02, a,
                     0.25, rng);
        const Ridge edge(rng, H * 0.66, H * 0.015, W * 1.4);
        VineyardView view(fr, H * 0.56, W * 0.35);
        view.youngVines = 1.0;
        view.paint(p, edge, a, f, rng);
        paintGlow(p, sunPoint(fr, a, H * 0.5), W * 0.4, a.sun, 50);
        return;
    }

    const Ridge yard(rng, H * 0.72, H * 0.01, W * 2.0);
    const double hx = W * rng.uniform(0.45, 0.55);
    const double base = H * 0.74;
    paintHill(p, fr, Ridge(rng, H * 0.6, H * 0.02, W * 1.5), {0.25, false, 1.0}, a, f, rng);
    cypressGroup(p, QPointF(hx - W * 0.3, base + H * 0.01), H * 0.5, 2, W * 0.045, a, 0.08, rng);
    HouseLook look;
    look.detailed = true;
    look.windowsLit = e.variant == 2;
    paintFarmhouse(p, QPointF(hx, base), W * 0.36, look, a, 0.05, rng);
    cypressGroup(p, QPointF(hx + W * 0.4, base + H * 0.015), H * 0.55, 2, W * 0.05, a, 0.05, rng);

    // Gravel yard, then grass or lavender towards the eye.
    p.setPen(Qt::NoPen);
    QLinearGradient gravel(0, base, 0, H);
    gravel.setColorAt(0.0, a.land(QColor(200, 186, 156), 0.05));
    gravel.setColorAt(1.0, a.land(QColor(170, 154, 124), 0.0));
    p.setBrush(gravel);
    // Painted after the house and its cypresses, the gravel hides what reaches below its upper
    // edge. The tree feet were set a little lower than the house for this, so their trunks meet
    // the ground without a gap.
    p.drawRect(QRectF(0, base - 1, W, H - base + 1));
    VineyardView view(fr, H * 0.6, hx);
    view.lateral = 0.0;
    view.eye = 1.6;
    if (e.variant == 1) {
        // Lavender rows running towards the house.
        for (double x = -7.0; x <= 7.0; x += 1.6) {
            // Rows start at -7 and follow every 1.6 units; the one at -0.6 falls in this gap and
            // is left out, keeping a path open towards the house.
            if (std::abs(x) < 1.0) {
                continue;
            }
            // Each row is painted from far to near, with steps that shrink by 6% so the bushes
            // stay close together as they grow larger.
            for (double z = 16.0; z > 1.8; z /= 1.06) {
                const QPointF at = view.project(x, 0.2, z);
                // Bushes too close to the foot of the house are skipped. The margin of 40 around
                // the frame keeps those whose middle lies just outside but whose blossoms still
                // show.
                if (at.y() < base + 4 || !fr.adjusted(-40, -40, 40, 40).contains(at)) {
                    continue;
                }
                const double r = 0.35 * view.scaleAt(z);
                for (int k = 0; k < 3; ++k) {
                    const QColor c = mix(QColor(120, 90, 170), QColor(170, 140, 210), rng.unit());
                    p.setBrush(a.land(c, 0.0));
                    p.drawEllipse(
                        at + QPointF(rng.uniform(-0.3, 0.3) * r, rng.uniform(-0.5, 0.1) * r),
                        r * 0.7, r * 0.5);
                }
            }
        }
    } else {
        for (int i = 0; i < 500; ++i) {
            const double z = 1.5 + rng.unit() * 8.0;
            const QPointF at = view.project(rng.uniform(-6.0, 6.0), 0, z);
            if (at.y() < base + 2) {
                continue;
            }
            p.setBrush(
                withAlpha(rng.chance(0.5) ? QColor(150, 136, 110) : QColor(226, 214, 190), 150));
            const double r = 0.03 * view.scaleAt(z);
            p.drawEllipse(at, r, r * 0.6);
        }
    }
    // The blue hour gets no glow even in an evening photo, since its sun already stands below the
    // horizon.
    if (e.mood == Mood::Evening && e.variant != 2) {
        paintGlow(p, sunPoint(fr, a, H * 0.5), W * 0.5, a.sun, 60);
    }
}

void paintCypressScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    if (e.variant == 1) {
        // One tree on the skyline against the evening sun.
        const double horizon = H * 0.56;
        paintSky(p, fr, horizon, a, rng);
        const Ridge far(rng, horizon - H * 0.03, H * 0.03, W * 0.7);
        paintHill(p, fr, far, {0.85, false, 0.5}, a, f, rng);
        const Ridge crest(rng, horizon + H * 0.07, H * 0.05, W * 1.6);
        paintHill(p, fr, crest, {0.3, true, 1.2}, a, f, rng);
        const double cx = W * 0.6;
        paintCypress(p, QPointF(cx, crest.at(cx) + H * 0.01), H * 0.46,
                     a.land(QColor(34, 54, 32), 0.1), -1, rng);
        // The small companion tree takes the crest's height at its own position, as the ground may
        // differ from that under the tall one. It is about a quarter as high, which gives the
        // skyline a sense of scale.
        paintCypress(p, QPointF(cx + W * 0.05, crest.at(cx + W * 0.05) + H * 0.005), H * 0.12,
                     a.land(QColor(34, 54, 32), 0.15), -1, rng);
        const Ridge near(rng, H * 0.86, H * 0.03, W * 1.3);
        paintHill(p, fr, near, {0.05, false, 1.0}, a, f, rng);
        paintGlow(p, sunPoint(fr, a, horizon), W * 0.5, a.sun, 90);
        return;
    }
    const bool portrait = e.portrait;
    const double horizon = H * (portrait ? 0.3 : 0.4);
    paintSky(p, fr, horizon + H * 0.04, a, rng);
    const Ridge far(rng, horizon, H * 0.025, W * 0.8);
    paintHill(p, fr, far, {0.85, false, 0.5}, a, f, rng);
    const Ridge mid(rng, horizon + H * 0.05, H * 0.035, W * 0.8);
    paintHill(p, fr, mid, {0.55, true, 0.6}, a, f, rng);
    const double hx = portrait ? W * 0.55 : W * 0.72;
    const Ridge slope(rng, horizon + H * 0.09, H * 0.02, W * 1.5);
    paintHill(p, fr, slope, {0.2, true, 1.3}, a, f, rng);
    paintFarmhouse(p, QPointF(hx, slope.at(hx) + H * 0.02), W * (portrait ? 0.16 : 0.09),
                   {false, false, true}, a, 0.3, rng);
    // The road ends just below the foot of the house, so the avenue, painted after the house,
    // meets it without running over the walls.
    const QPointF farEnd(hx - W * 0.04, slope.at(hx) + H * 0.024);
    if (portrait) {
        // The near end lies 2% below the frame, which hides the road's cut edge. The control point
        // swings the upright picture's road out to the right, and the wide picture's to the left.
        paintAvenue(p, QPointF(W * 0.45, H * 1.02), QPointF(W * 0.8, H * 0.55), farEnd, W * 0.42,
                    H * 1.1, true, a, rng);
    } else {
        paintAvenue(p, QPointF(W * 0.36, H * 1.02), QPointF(W * 0.3, H * 0.55), farEnd, W * 0.26,
                    H * 1.15, true, a, rng);
    }
}
