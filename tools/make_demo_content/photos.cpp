/*
 * Paints the numbered demo photos and writes each one as a large JPEG and a thumbnail. writePhotos
 * shares the catalogue among threads. For each entry paintScene seeds an Rng from the photo
 * number, dispatches by scene kind to one painter function, and adds a vignette. Outdoor painters
 * work from the back forwards, sky first and light last; close-ups lay sharp objects over a
 * softened half-size backdrop. One Rng runs through a whole picture, so an extra random draw
 * anywhere changes everything painted after it. Scenes place things as fractions of width and
 * height, so frames must start at (0, 0).
 */
#include "photos.h"

#include "jpeg_writer.h"
#include "landscape.h"
#include "painting.h"
#include "rng.h"
#include "still_life.h"

#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// Used for the full pictures and the thumbnails alike, since both go through writeJpegOrThrow.
constexpr int kJpegQuality = 85;

// Turns the relative sun position into pixels: the y fraction runs from the top of the frame (0)
// to horizonY (1), and a value above 1 lies below the horizon. With a 1024 x 768 frame, horizonY
// 384 and sunAt (0.75, 1.1) the result is (768, 422.4). Pass the same horizonY that paintSky got,
// or glow and beams will not line up with the sun in the sky.
QPointF sunPoint(const QRectF& fr, const Atmosphere& a, double horizonY) {
    return {fr.left() + a.sunAt.x() * fr.width(), fr.top() + a.sunAt.y() * (horizonY - fr.top())};
}

// A few cypresses around a house or along a ridge.
void cypressGroup(QPainter& p, QPointF base, double height, int count, double spread,
                  const Atmosphere& a, double distance, Rng& rng) {
    // The colour is worked out once, so the trees of a group differ in height and position but not
    // in tone.
    const QColor body = a.land(QColor(40, 66, 36), distance);
    for (int i = 0; i < count; ++i) {
        // Centres the row on base.x: three trees with spread 10 get offsets -10, 0 and 10, two
        // trees get -5 and 5, each then moved by up to a fifth of the spread. All of them share
        // base.y, so a wide group on a steep slope would not follow the ground.
        const double x =
            base.x() + (i - (count - 1) / 2.0) * spread + rng.uniform(-0.2, 0.2) * spread;
        paintCypress(p, QPointF(x, base.y()), height * rng.uniform(0.8, 1.15), body, -1, rng);
    }
}

// A white gravel road going away from the eye, lined with cypresses.
void paintAvenue(QPainter& p, QPointF nearEnd, QPointF bend, QPointF farEnd, double nearWidth,
                 double cypressHeight, bool trees, const Atmosphere& a, Rng& rng) {
    // Depths are relative. At zNear the road has its full width, and at depth z everything shrinks
    // to zNear / z, so the far end is 1/14 as wide as the near end.
    const double zNear = 1.0;
    const double zFar = 14.0;
    // Gives the point on the road and the size factor at depth z. Here t is linear in 1/z, as
    // screen positions are in perspective, and drives a quadratic curve from nearEnd past bend to
    // farEnd. At z = 2, t is 0.5 / 0.929 = 0.54 and the scale 0.5: half the screen length of the
    // road is used up by the first doubling of depth.
    auto along = [&](double z) {
        const double t = (1.0 / zNear - 1.0 / z) / (1.0 / zNear - 1.0 / zFar);
        const double u = 1.0 - t;
        return std::pair{u * u * nearEnd + 2 * u * t * bend + t * t * farEnd, zNear / z};
    };
    QPolygonF left;
    QPolygonF right;
    // Growing z by a factor instead of a fixed step puts many samples near the eye, where the road
    // is wide and its curve easily shows corners.
    for (double z = zNear; z <= zFar; z *= 1.04) {
        const auto [pt, scale] = along(z);
        left << pt - QPointF(nearWidth * scale / 2, 0);
        right << pt + QPointF(nearWidth * scale / 2, 0);
    }
    // The outline goes up the left edge and comes back down the right one. Adding the right edge
    // in the same direction as the left would make the polygon cross itself.
    QPolygonF road = left;
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        road << *it;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(a.land(QColor(226, 212, 180), 0.1));
    p.drawPolygon(road);
    // Wheel tracks, a little darker.
    p.setPen(QPen(a.land(QColor(196, 178, 146), 0.1), std::max(1.0, nearWidth * 0.02)));
    // The road edges lie at 0.5 of the width from the middle, so tracks at 0.25 run halfway
    // between the middle and each edge and narrow with the road.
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
    // From far to near, so that closer trees cover those behind them. The loop ends a little
    // before zNear, which keeps trees from standing right at the eye.
    for (double z = zFar; z >= zNear * 1.1; z -= 0.9) {
        const auto [pt, scale] = along(z);
        // The haze grows with depth but stops at 0.5, reached at z = 9, so that the last trees
        // still stand out from the hills behind them.
        const double d = std::clamp((z - 1.0) / 16.0, 0.0, 0.5);
        for (const double side : {-1.0, 1.0}) {
            // At 0.85 of the road width from the middle the trunks stand 0.35 of a width outside
            // the gravel, at every depth.
            const QPointF base = pt + QPointF(side * nearWidth * scale * 0.85, 0);
            paintCypress(p, base, cypressHeight * scale * rng.uniform(0.9, 1.1), a.land(body, d),
                         -1, rng);
        }
    }
}

// Grass ground below a ridge, with tufts near the eye.
void paintMeadow(QPainter& p, const QRectF& fr, const Ridge& edge, const VineyardView& view,
                 const QColor& grass, const QColor& dry, const Atmosphere& a, Rng& rng) {
    // The clip keeps the gradient and the tufts below the crest, although fillRect is given the
    // whole frame. The save and restore around it matter: a clip left behind would cut off
    // whatever the caller paints next, such as tree crowns that rise above the edge.
    const QPainterPath area = edge.area(fr);
    p.save();
    p.setClipPath(area, Qt::IntersectClip);
    QLinearGradient g(0, area.boundingRect().top(), 0, fr.bottom());
    g.setColorAt(0.0, a.land(mix(grass, dry, 0.4), 0.45));
    g.setColorAt(1.0, a.land(scaled(grass, 0.85), 0.0));
    p.fillRect(fr, g);
    for (int i = 0; i < 700; ++i) {
        // Squaring the random number crowds the tufts towards the eye: half of them land within
        // 8.5 m (0.5 squared times 30, plus 1), where single blades can be seen.
        const double z = 1.0 + std::pow(rng.unit(), 2.0) * 30.0;
        const QPointF root = view.project(view.lateral + rng.uniform(-10.0, 10.0), 0, z);
        if (!fr.contains(root)) {
            continue;
        }
        // Blade length and pen width are given in metres and converted by the scale at that depth.
        // The pen has a lower limit of 0.8 pixels so that distant tufts do not vanish.
        const double len = 0.12 * view.scaleAt(z) * rng.uniform(0.4, 1.4);
        p.setPen(QPen(a.land(scaled(rng.chance(0.5) ? grass : dry, rng.uniform(0.75, 1.2)), 0.0),
                      std::max(0.8, 0.01 * view.scaleAt(z))));
        p.drawLine(root, root + QPointF(rng.uniform(-0.4, 0.4) * len, -len));
    }
    p.restore();
}

// --- Outdoor scenes -------------------------------------------------------------------------

void paintPanorama(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    // The estate is fitted in after the third ridge and before the nearest one, so the near hill
    // can cover the lower part of the road. Variant 2 is the winter view, with snow on all four
    // hills; variant 0 in the evening shows the house against the light.
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    const bool snow = e.variant == 2;
    const bool mist = e.mood == Mood::Mist;
    const double horizon = H * rng.uniform(0.38, 0.45);
    // The sky reaches 5% of the height below the nominal horizon, so no gap opens where the far
    // ridge dips. The sun calls at the end repeat this same horizon + H * 0.05.
    paintSky(p, fr, horizon + H * 0.05, a, rng);

    const Ridge far(rng, horizon, H * 0.04, W * 0.8);
    paintHill(p, fr, far, {0.92, false, 0.5, snow}, a, f, rng);
    // Each fog band is painted before the next, closer hill, which then covers its lower part.
    // This makes the mist seem to lie in the valleys between the ridges.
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
    // Screen y grows downwards, so the added 1.5% of the height (about 11 pixels of 768) sinks the
    // foot of the house a little into the hill and hides any slope under its wall.
    const double hy = third.at(hx) + H * 0.015;
    const double houseWidth = W * 0.075;
    p.save();
    // Only the road and its trees are clipped to the third hill, so they cannot stick out above
    // its crest. The clip is removed again before the house is painted, because the house must
    // rise above that same crest.
    p.setClipPath(third.area(fr));
    QPainterPath road(QPointF(hx - houseWidth * 0.2, hy + 2));
    road.cubicTo(hx - W * 0.02, hy + H * 0.08, hx - W * 0.16, hy + H * 0.06, hx - W * 0.2, H * 1.0);
    p.setPen(QPen(a.land(QColor(226, 212, 180), 0.4), std::max(1.5, W * 0.004)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(road);
    for (int i = 1; i < 14; ++i) {
        // Runs from 1/14 to 13/14, leaving out both ends of the road. Trees grow and move apart
        // with t because the road comes towards the eye: the height goes from about 3% of the
        // frame at the house to about 8% at the bottom.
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
    // The three flags are silhouette, windowsLit and detailed. One group of cypresses is painted
    // before the house and one after it, so the second may overlap the wall.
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
    // The trees are rooted well below the near crest and reach 42% of the frame height, so they
    // cut across all the hills behind and give the picture depth.
    const double fx = left ? W * 0.06 : W * 0.93;
    cypressGroup(p, QPointF(fx, near.at(fx) + H * 0.12), H * 0.42, 2, W * 0.05, a, 0.05, rng);

    // Light comes last, so that it falls on the land and the trees as well as on the sky.
    if (e.mood == Mood::Storm) {
        paintSunBeams(p, fr, sunPoint(fr, a, horizon + H * 0.05), a.sun, rng);
    }
    if (e.mood == Mood::Evening || e.mood == Mood::Morning) {
        paintGlow(p, sunPoint(fr, a, horizon + H * 0.05), W * 0.4, a.sun, 70);
    }
}

// Summer foliage with yellowing light leaves and drier grass; the other colours stay as they are
// in summer. Harvest pictures use this in place of their entry's season.
Foliage harvestFoliage() {
    Foliage f = foliageFor(Season::Summer);
    f.leafLight = QColor(204, 186, 84);
    f.grass = QColor(140, 146, 78);
    return f;
}

// Serves both the vineyard and the harvest pictures. With harvest set, the season of the entry is
// ignored, grapes are always shown, the eye is a little lower and crates stand between the rows.
// Of the entry only mood and season are read, which lets outdoorBackdrop call it with a made-up
// entry.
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
    // Turned rows move the vanishing point sideways, against the skew. At skew 0.7 it is shifted
    // left by 0.21 of the width and falls between 0.21 and 0.37; at -0.7 it falls between 0.63 and
    // 0.79.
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
        // Crates go from far to near, so closer ones cover farther ones. Dividing the depth makes
        // each crate 1.5 to 2.1 times as large on screen as the one before. The depth limit may
        // end the row before count does: from z = 20 with a ratio of 2 the depths are 20, 10 and
        // 5, and 2.5 is too close.
        double z = rng.uniform(18.0, 28.0);
        for (int i = 0; i < count && z > 2.6; ++i) {
            // Staying within 0.45 m of the eye's own position across the rows keeps the crates in
            // the aisle, clear of the vines.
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

    // Variant 2 puts a line of olives above a vineyard and returns early. The other variants share
    // a grove on a meadow, and variant 1 adds the picking nets.
    if (e.variant == 2) {
        // Olive trees along the upper field, vines in front.
        const Ridge upper(rng, H * 0.5, H * 0.03, W);
        paintHill(p, fr, upper, {0.35, false, 1.0}, a, f, rng);
        // The random step gives uneven gaps. Each tree reads the crest at its own x, so the line
        // follows the hill, rooted a little below the skyline. The vineyard painted afterwards
        // covers the foot of the slope.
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
    // With lateral at 0 the x coordinates of the trees count from the eye itself, so the grid from
    // -20 to 20 m spreads to both sides of it.
    view.lateral = 0.0;
    view.eye = 1.7;
    paintMeadow(p, fr, edge, view, f.grass, f.grassDry, a, rng);
    struct Tree {
        double x, z;
    };
    std::vector<Tree> trees;
    // Builds a grid with 7 m between trees, every other row shifted by half that distance. The row
    // parity comes from z / 7 cut to a whole number: 5 gives 0, 12 gives 1, 19 gives 2. Small
    // random offsets then hide the regularity.
    for (double z = 5.0; z < 80.0; z += 7.0) {
        for (double x = -20.0; x <= 20.0; x += 7.0) {
            trees.push_back({x + (static_cast<int>(z / 7.0) % 2) * 3.5 + rng.uniform(-0.8, 0.8),
                             z + rng.uniform(-1.2, 1.2)});
        }
    }
    // The grid was filled from near to far, and the random offsets mix the depths within a row.
    // Sorting by falling z makes nearer crowns cover those behind.
    std::sort(trees.begin(), trees.end(), [](const Tree& l, const Tree& r) { return l.z > r.z; });
    for (const Tree& t : trees) {
        const QPointF base = view.project(t.x, 0, t.z);
        const double height = 4.2 * view.scaleAt(t.z);
        // Drops trees that lie a full tree height outside the sides, as their crown cannot reach
        // the frame, and trees whose foot would be above the meadow's edge, where the ground has
        // already ended.
        if (base.x() < -height || base.x() > W + height || base.y() < edge.at(base.x())) {
            continue;
        }
        // The net is drawn before its own tree, so that the trunk stands on it, and only within 40
        // m, where the mesh is still worth drawing.
        if (e.variant == 1 && t.z < 40.0) {
            // Nets spread under the tree for the olive picking.
            const QColor net = rng.chance(0.5) ? QColor(60, 130, 70) : QColor(210, 110, 50);
            const double rx = height * 0.7;
            const double ry = height * 0.12;
            p.setPen(Qt::NoPen);
            p.setBrush(withAlpha(a.land(net, 0.1), 200));
            p.drawEllipse(base, rx, ry);
            p.setPen(QPen(withAlpha(scaled(net, 1.3), 110), std::max(0.5, height * 0.004)));
            // Vertical threads are cut to the ellipse: at k of the half width the half height is
            // ry * sqrt(1 - k * k), for example 0.8 ry at k = 0.6. The max with 0 keeps a rounding
            // error near the rim from giving the root of a negative number.
            for (double k = -1.0; k <= 1.0; k += 0.12) {
                p.drawLine(base + QPointF(k * rx, -ry * std::sqrt(std::max(0.0, 1 - k * k))),
                           base + QPointF(k * rx, ry * std::sqrt(std::max(0.0, 1 - k * k))));
            }
        }
        paintOliveTree(p, base, height, a, std::clamp(t.z / 120.0, 0.0, 0.5), rng);
    }
}

void paintFarmhouseScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    // This is a copy that can be changed. Variant 2 must adjust it before anything is painted,
    // since sky, hills, house and yard all take their colours from it.
    Atmosphere a = atmosphereFor(e.mood);
    if (e.variant == 2) {
        // Blue hour: the sun has set, the sky deepens.
        a.skyTop = QColor(22, 30, 70);
        a.skyMid = QColor(70, 70, 120);
        a.skyHorizon = QColor(230, 140, 96);
        a.sunVisible = false;
        // A y fraction above 1 puts the sun below the horizon, in keeping with the hidden disc.
        // The glow at the end of the function is left out for this variant too.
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

    // A distant view of the house with its own hill and vineyard. It returns before the yard is
    // built, and adds its glow whatever the mood.
    if (e.variant == 3) {
        // Seen from the young vineyard below the house.
        const Ridge hill(rng, H * 0.5, H * 0.02, W * 1.4);
        paintHill(p, fr, hill, {0.3, false, 1.0}, a, f, rng);
        // House and trees all take their ground level from the crest at hx, so they stand on one
        // line even where the hill slopes. The vineyard edge, lower in the frame, is painted over
        // the ground in front.
        const double hx = W * 0.62;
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
    // Ground line of the house. The gravel starts one pixel above it so that no strip of hill
    // shows under the wall, and plants and pebbles are tested against it to stay off the house.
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
    p.drawRect(QRectF(0, base - 1, W, H - base + 1));
    // The view's vanishing point is the middle of the house and the eye stands at x = 0, so rows
    // painted with it run towards the front wall.
    VineyardView view(fr, H * 0.6, hx);
    view.lateral = 0.0;
    view.eye = 1.6;
    if (e.variant == 1) {
        // Lavender rows running towards the house.
        for (double x = -7.0; x <= 7.0; x += 1.6) {
            // Leaves the middle free as a path to the house: of the rows starting at -7 m, the one
            // at -0.6 m is skipped.
            if (std::abs(x) < 1.0) {
                continue;
            }
            // Plants are painted from far to near. Dividing by 1.06 keeps the gap between
            // neighbours in proportion to their size, so a row looks equally dense at all depths.
            for (double z = 16.0; z > 1.8; z /= 1.06) {
                const QPointF at = view.project(x, 0.2, z);
                // Skips plants that would land on the house or well outside the frame. The 40
                // pixel margin keeps those whose blossoms still reach in from the side.
                if (at.y() < base + 4 || !fr.adjusted(-40, -40, 40, 40).contains(at)) {
                    continue;
                }
                const double r = 0.35 * view.scaleAt(z);
                // Three overlapping blots, each with its own shade and a small offset that leans
                // upwards, make one bush.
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
        // Without lavender the yard gets scattered pebbles, dark and light ones mixed. They are
        // flattened to 0.6 of their width because the ground is seen at a low angle.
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
    if (e.mood == Mood::Evening && e.variant != 2) {
        paintGlow(p, sunPoint(fr, a, H * 0.5), W * 0.5, a.sun, 60);
    }
}

void paintCypressScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(e.season);
    const double W = fr.width();
    const double H = fr.height();
    // Variant 1 is a single tall tree on the skyline, with a small one beside it for scale, and
    // returns early. The other variants show an avenue leading up to the farmhouse, arranged
    // differently for upright and wide pictures.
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
        paintCypress(p, QPointF(cx + W * 0.05, crest.at(cx + W * 0.05) + H * 0.005), H * 0.12,
                     a.land(QColor(34, 54, 32), 0.15), -1, rng);
        // A last dark hill closes the foreground; the glow follows it so that the evening light
        // lies over everything.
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
    // The road ends just below the foot of the house, 0.024 against 0.02 of the height under the
    // crest, so that it seems to arrive at the wall. House first, avenue second: the trees may
    // then stand in front of it.
    const QPointF farEnd(hx - W * 0.04, slope.at(hx) + H * 0.024);
    if (portrait) {
        // The near end lies 2% below the frame, so the road runs off the bottom edge. The tree
        // height is the one at depth 1; at the far end of the avenue it is divided by 14, from 1.1
        // to about 0.08 of the frame height.
        paintAvenue(p, QPointF(W * 0.45, H * 1.02), QPointF(W * 0.8, H * 0.55), farEnd, W * 0.42,
                    H * 1.1, true, a, rng);
    } else {
        paintAvenue(p, QPointF(W * 0.36, H * 1.02), QPointF(W * 0.3, H * 0.55), farEnd, W * 0.26,
                    H * 1.15, true, a, rng);
    }
}

// --- Close-ups and interiors ----------------------------------------------------------------

QImage outdoorBackdrop(QSize size, Mood mood, Season season, Rng& rng, int blur) {
    // Nothing clears this image first: the sky and the land of the vineyard scene cover it
    // completely. A scene that left gaps would need a fill here.
    QImage img(size, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // The number in this entry is not used as a seed. The random draws come from the caller's
    // generator, so backdrops differ from photo to photo.
    const PhotoEntry stand{0, Scene::Vineyard, mood, season, 0, false, ""};
    paintVineyardScene(p, QRectF(QPointF(0, 0), QSizeF(size)), stand, rng, false);
    // The painter has to let go of the image before softened reads it.
    p.end();
    return softened(img, blur);
}

void paintGrapesScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    // The vineyard behind, well out of focus.
    const QImage backdrop =
        outdoorBackdrop((fr.size() / 2).toSize(), e.mood, Season::Summer, rng, 8);
    p.drawImage(fr, backdrop);
    // A thin dark green veil lowers the contrast of the backdrop, so that the fruit stands out.
    p.fillRect(fr, QColor(20, 40, 10, 40));
    const Atmosphere a = atmosphereFor(e.mood);
    const Foliage f = foliageFor(Season::Summer);
    if (e.mood == Mood::Evening) {
        paintGlow(p, QPointF(W * 0.7, H * 0.3), W * 0.6, a.sun, 160);
    }

    // The cane the bunches hang from.
    const double caneY = H * 0.12;
    // The cane starts and ends 5% outside the frame, which hides its round ends. The same curve,
    // shifted up a little and drawn with a thin light pen, becomes the highlight on its upper
    // side.
    QPainterPath cane(QPointF(-W * 0.05, caneY));
    cane.cubicTo(W * 0.3, caneY - H * 0.06, W * 0.6, caneY + H * 0.07, W * 1.05, caneY - H * 0.02);
    p.setPen(QPen(QColor(92, 66, 44), H * 0.026, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(cane);
    p.setPen(QPen(QColor(150, 116, 80, 160), H * 0.007, Qt::SolidLine, Qt::RoundCap));
    p.drawPath(cane.translated(0, -H * 0.006));

    // Leaves and tendrils are measured by the shorter side, so they keep their proportions in
    // upright and wide pictures.
    const double size = std::min(W, H);
    // Leaves behind the fruit.
    for (int i = 0; i < 6; ++i) {
        const QPointF at =
            cane.pointAtPercent(rng.uniform(0.0, 1.0)) + QPointF(0, rng.uniform(0.0, 0.25) * H);
        const QColor leaf = a.land(scaled(f.leaf(rng), rng.uniform(0.8, 1.05)), 0.0);
        // An angle of 0 has the tip up, so adding 180 lets these leaves hang, tilted by up to 60
        // degrees either way. The leaf painted in front later has no such turn and points upwards.
        paintVineLeaf(p, at, size * rng.uniform(0.16, 0.24), rng.uniform(-60, 60) + 180, leaf);
    }
    // Variant 2 shows pale grapes without bloom, variant 1 dark grapes with 45% of the berries
    // still green; any other variant is fully ripe and dark.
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
        // The rear bunch comes first and is darker and smaller, so the main one can overlap it and
        // look closer.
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
        // Each step turns by 0.22 radians and shortens the stride by 3%, which winds the line into
        // a spiral: 60 steps make about two full turns, and the stride falls to about 16% of its
        // start.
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
    // The second, weaker glow of the evening pictures. The first one lit only the backdrop; this
    // one spills over the fruit and the leaves.
    if (e.mood == Mood::Evening) {
        paintGlow(p, QPointF(W * 0.7, H * 0.3), W * 0.35, a.sun, 70);
    }
}

// Base colour of the barrels and casks. Callers scale it for light and for small differences
// between pieces, so a change here shifts them all together.
QColor oak() {
    return QColor(150, 98, 56);
}

// paintBarrelStack wraps its index with a literal 6, so that number and the length of this array
// must change together; a shorter array would be read past its end.
const std::array<QString, 6> kChalkNotes{
    QStringLiteral("Sangiovese 2023"), QStringLiteral("Merlot 2023"),
    QStringLiteral("Riserva 2022"),    QStringLiteral("Canaiolo 2023"),
    QStringLiteral("Rosso 2023"),      QStringLiteral("Sangiovese 2022")};

// Brick vault with barrels stacked on cradles in front of it.
void paintBarrelStack(QPainter& p, const QRectF& fr, Rng& rng, int tiers) {
    // Expects 2 or 3 tiers. With 2, four barrels carry three more in the hollows between them;
    // with 3, each tier has three barrels directly above the ones below, on a cradle of its own.
    // The bricks fill the whole frame, which cellarBackdrop depends on.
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
    // The joints fan out from back to front: a joint at x on the bottom edge meets the back of the
    // floor at 0.45 of its distance from the middle, so x = W starts at 0.725 W. The range extends
    // a full width past both sides so that the corners are covered too.
    for (double x = -W; x < 2 * W; x += W * 0.08) {
        p.drawLine(QPointF(W * 0.5 + (x - W * 0.5) * 0.45, floor), QPointF(x, H));
    }
    // The gap between the cross joints grows by 1.45 each time, which imitates perspective: they
    // lie 4, 9.8 and 18.2 pixels below the back of the floor, and so on.
    for (double y = floor + 4, step = 4; y < H; step *= 1.45, y += step) {
        p.drawLine(QPointF(0, y), QPointF(W, y));
    }
    p.setPen(Qt::NoPen);

    const int perRow = tiers == 3 ? 3 : 4;
    // Chosen so that a full row fits the niche. With four barrels the width is 8.4 radii: the
    // centres lie at 1.2, 3.2, 5.2 and 7.2, which leaves 0.2 of a radius free at each end.
    const double r = recess.width() / (perRow * 2.0 + 0.4);
    int note = rng.below(static_cast<int>(kChalkNotes.size()));
    for (int t = 0; t < tiers; ++t) {
        const bool nested = tiers == 2 && t == 1;
        const int count = nested ? perRow - 1 : perRow;
        // Circles nested in the hollows of the row below lie about 1.73 radii higher (the square
        // root of 3), hence 1.72. Barrels directly above each other need 2 radii plus room for the
        // cradle, hence 2.12.
        const double cy = floor - r * 1.12 - t * (nested ? r * 1.72 : r * 2.12);
        // The cradle the barrels rest on.
        p.setBrush(QColor(70, 44, 28));
        if (!nested) {
            p.drawRect(
                QRectF(recess.left() + r * 0.1, cy + r * 0.86, recess.width() - r * 0.2, r * 0.24));
        }
        for (int i = 0; i < count; ++i) {
            const double cx = recess.left() + r * (1.2 + 2.0 * i + (nested ? 1.0 : 0.0));
            // About 60% of the barrels get a note. The index moves on only when one is used, so
            // successive labelled barrels show different texts, starting at a random one.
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
    // Perspective in metres: x from the middle of the corridor, y up from the floor, z away from
    // the eye, which is 1.5 m high. In a 1024 x 768 frame f is 563, and the floor edge at x = 1.7,
    // z = 10 lands at about (608, 438). Depth must stay above 0, so the nearest surfaces start at
    // 0.5.
    auto project = [&](double x, double y, double z) {
        return QPointF(vp.x() + x * f / z, vp.y() + (eye - y) * f / z);
    };
    // Half the width of the corridor, and below it the height at which the vault springs from the
    // walls. The vault is a half circle on that width, so its crown is 2.0 + 1.7 = 3.7 m high.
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
        // The arc starts at 180 degrees, which is exactly the point l where the path begins, so no
        // extra line appears. The negative sweep takes it over the top to the right wall.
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
    // Two layers on each side. With a radius of 0.36 the centres at 0.42 and 1.2 m leave a small
    // gap between the layers, and the step of 0.78 does the same between neighbours along the
    // wall.
    for (double z = 1.6; z < 30.0; z += 0.78) {
        for (const double side : {-1.0, 1.0}) {
            casks.push_back({side, z, 0.42});
            casks.push_back({side, z, 1.2});
        }
    }
    // Far casks first, so nearer ones cover them. The order among casks of equal depth does not
    // matter, because they do not overlap on screen.
    std::sort(casks.begin(), casks.end(), [](const Cask& a, const Cask& b) { return a.z > b.z; });
    const double radius = 0.36;
    for (const Cask& c : casks) {
        // Each cask lies across the corridor: its head faces the aisle 0.7 m from the middle, and
        // its back nearly touches the wall.
        const double xHead = c.side * 0.7;
        const double xBack = c.side * (half - 0.05);
        const QPointF head = project(xHead, c.y, c.z);
        const QPointF back = project(xBack, c.y, c.z);
        const double ry = radius * f / c.z;
        // The head is seen almost from the side, so its ellipse is narrow. Half the distance
        // between the projected near and far points of the rim gives the width: at z = 3 in a 1024
        // pixel wide frame rx is about 16 and ry about 68.
        const double rx = std::abs(project(xHead, c.y, c.z + radius).x() -
                                   project(xHead, c.y, c.z - radius).x()) /
                          2;
        // Skips heads that are wholly below the frame or more than a frame width from the middle.
        // Close to the eye the projected coordinates grow quickly.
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
        // The body is a plain rectangle from head to back. Its gradient, dark at top and bottom
        // and bright at about a third of the height, makes it look round; the head is painted last
        // and covers its end.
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
    // The lamps hang 3.3 m high, just under the crown of the vault. Their radius shrinks with
    // depth like everything else, and coming last they brighten casks and walls alike.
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
        // The sizes are meant for a frame 1024 pixels wide and are scaled to the actual width.
        const double r = rng.uniform(8.0, 50.0) * W / 1024.0;
        p.setBrush(withAlpha(rng.chance(0.5) ? QColor(90, 70, 44) : QColor(196, 170, 120), 50));
        p.drawEllipse(at, r, r * rng.uniform(0.5, 1.0));
    }
    const double floor = H * 0.86;
    p.fillRect(QRectF(0, floor, W, H - floor), QColor(96, 78, 58));
    for (int i = 0; i < 2; ++i) {
        const QPointF centre(W * (0.28 + 0.44 * i), H * 0.48);
        // The stretch by 1.22 turns the round barrel head into an upright oval, 0.3 of the height
        // across its half width and 0.366 from centre to top. Painting at (0, 0) after the
        // translate makes it stretch around its own centre. The restore comes before the door and
        // the tap, which must keep their shape.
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
        // The cradle is painted after the cask and reaches from above its lowest point to just
        // below the floor line, so the cask appears to sit in it.
        p.drawRect(QRectF(centre.x() - W * 0.16, floor - H * 0.06, W * 0.32, H * 0.07));
    }
    paintGlow(p, QPointF(W * 0.5, H * 0.05), W * 0.6, QColor(255, 196, 120), 90);
}

void paintCellarScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    switch (e.variant) {
    case 1:
        paintCellarCorridor(p, fr, rng);
        break;
    case 2:
        paintBigCasks(p, fr, rng);
        break;
    // Variants 0 and 3 both show the barrel wall, with three tiers when the picture is upright.
    // Variant 3 adds the table barrel on top of it.
    default:
        paintBarrelStack(p, fr, rng, e.portrait ? 3 : 2);
        if (e.variant == 3) {
            // A tasting glass on an upright barrel in front.
            const double W = fr.width();
            const double H = fr.height();
            const QRectF top(W * 0.6, H * 0.76, W * 0.42, H * 0.1);
            p.setPen(Qt::NoPen);
            p.setBrush(scaled(oak(), 0.6));
            // The side of the barrel starts at the middle of its top ellipse, so the ellipse
            // painted next covers the straight upper edge. The barrel runs slightly past the right
            // side of the frame.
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

// A bunch of black grapes lying on its side on a table, stalk to the left.
void paintLyingBunch(QPainter& p, QPointF stalk, double length, double berry, Rng& rng) {
    p.save();
    // Moving the origin to the stalk first makes the bunch turn around it. The bunch normally
    // hangs straight down; after -76 degrees a length of 100 ends about 97 to the right and 24
    // below the stalk.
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
    // A shadow along the back edge, fading over 5% of the height, separates the table from the
    // backdrop.
    QLinearGradient edge(0, top, 0, top + fr.height() * 0.05);
    edge.setColorAt(0.0, QColor(0, 0, 0, 120));
    edge.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, top, fr.width(), fr.height() * 0.05), edge);
}

void paintBottlesScene(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    const double W = fr.width();
    const double H = fr.height();
    // Objects on a table are painted in the order of their foot line, highest first, because a
    // lower foot line means closer to the viewer. In variant 0 these are 0.8, 0.86 and 0.9 of the
    // height. Keep to that order when adding something.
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
                // The loops below deliberately run past the cell, so bottles at the top and sides
                // are cut off by this clip. The save and restore pair limits it to one
                // compartment.
                p.setClipRect(cell);
                const double r = cell.width() / 7.2;
                for (double y = cell.bottom() - r; y > cell.top() - r; y -= r * 1.75) {
                    // Row number from the bottom. The first centre is one radius up, and 1 / 1.75
                    // gives 0.57; the next gives 1.57. The fraction stays well away from whole
                    // numbers, so rounding errors cannot change the row. Odd rows start one radius
                    // further right and settle into the gaps.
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
        // Here the backdrop takes the mood of the entry, but always summer vines.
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
        // A light strip along the upper edge, painted after the stones so that it stays unbroken.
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
        // The families are tried in this order, so the second is used where the first is not
        // installed. The size is set in pixels, which makes the lettering scale with the picture
        // and not with the screen resolution.
        brand.setFamilies({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
        brand.setPixelSize(static_cast<int>(H * 0.028));
        brand.setLetterSpacing(QFont::PercentageSpacing, 110);
        fillText(p, QRectF(box.left(), box.top() + H * 0.04, box.width() * 0.5, H * 0.12), brand,
                 QStringLiteral("TENUTA\nCOLLE VENTOSO"), QColor(70, 36, 20, 200));
        // Comes after the case and its lettering, and may therefore cover parts of both.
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
        // Lights only in the upper 60% of the frame; the table top covers any that reach below its
        // edge.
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
        // An evening panorama of variant 0, which brings the backlit farmhouse and the glow. It is
        // painted in full at half size and then blurred only lightly, so that the landscape can
        // still be recognised.
        const PhotoEntry view{0, Scene::Panorama, Mood::Evening, Season::Summer, 0, false, ""};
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
            // The bottle is part of the backdrop and gets blurred with it; only the glass in front
            // is sharp, as with a lens focused close by.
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
            // The biscuits lie in two staggered rows: even ones 1% of the height above the middle
            // of the plate, odd ones 1% below, each turned by up to 25 degrees.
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

void paintSceneOn(QPainter& p, const QRectF& fr, const PhotoEntry& e, Rng& rng) {
    // There is no default case, which lets compilers warn when a new scene kind has no painter.
    // Such an entry would come out as the black fill of paintScene with a vignette.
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

// writeJpeg reports failure through a text that is empty on success. Turning it into an exception
// stops the current photo and carries the message to the handler in writePhotos.
void writeJpegOrThrow(const QImage& image, const QString& path) {
    const QString error = writeJpeg(image, path, kJpegQuality);
    if (!error.isEmpty()) {
        throw std::runtime_error(error.toStdString());
    }
}

// The photo number seeds the picture and names both files, so it must be unique in the catalogue:
// two entries with the same number would write the same paths, perhaps from two threads at once.
void writeOnePhoto(const PhotoEntry& e, const QDir& out) {
    const QImage scene = paintScene(e, photoSize(e));
    // The thumbnail is made before grain and badge are added. Scaled down with the picture, a
    // badge of 56 pixels would shrink to about 9; painted separately it keeps 16 or 18. Both sizes
    // have the same proportions, so ignoring the aspect ratio distorts nothing.
    QImage thumb = scene.scaled(thumbnailSize(e), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage full = scene;
    // A generator of its own, seeded by the number too, so the grain is repeatable and does not
    // depend on how many random numbers the scene used.
    Rng grain(static_cast<std::uint64_t>(e.number) * 7919);
    addGrain(full, grain, 3);
    // Comes after the grain, which keeps the digits free of noise.
    paintNumberBadge(full, e.number, 56.0);
    paintNumberBadge(thumb, e.number, e.portrait ? 16.0 : 18.0);
    const QString name = QStringLiteral("Immagine %1.jpg").arg(e.number);
    writeJpegOrThrow(full, out.filePath(QStringLiteral("Foto/") + name));
    writeJpegOrThrow(thumb, out.filePath(QStringLiteral("Ombre/") + name));
}

} // namespace

// The ratio of 4:3, or 3:4 when upright, must match thumbnailSize, because the thumbnail is
// stretched to its size without a check.
QSize photoSize(const PhotoEntry& entry) {
    return entry.portrait ? QSize(768, 1024) : QSize(1024, 768);
}

QSize thumbnailSize(const PhotoEntry& entry) {
    return entry.portrait ? QSize(90, 120) : QSize(160, 120);
}

// The same entry at the same size always gives the same picture, as the only seed is the photo
// number. Grain and badge are not included; writeOnePhoto adds those.
QImage paintScene(const PhotoEntry& entry, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The frame starts at (0, 0), as the scene painters expect: they use fractions of width and
    // height directly as coordinates.
    const QRectF frame(QPointF(0, 0), QSizeF(size));
    Rng rng(static_cast<std::uint64_t>(entry.number));
    paintSceneOn(p, frame, entry, rng);
    paintVignette(p, frame, 90);
    return image;
}

// Draws the number in the lower right corner of the image itself, sized by the wanted digit height
// in pixels. Like all text painting in Qt it needs a running QGuiApplication.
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
    // The box around the visible digits, measured from the start of the baseline, so its top is
    // negative. The badge is built around it and becomes wider for longer numbers.
    const QRectF ink = metrics.tightBoundingRect(text);
    const double padX = textHeight * 0.38;
    const double padY = textHeight * 0.3;
    // At least 3 pixels, so that the badge of a small image does not stick to the edge.
    const double margin = std::max(3.0, textHeight * 0.3);
    const QRectF badge(image.width() - margin - ink.width() - 2 * padX,
                       image.height() - margin - ink.height() - 2 * padY, ink.width() + 2 * padX,
                       ink.height() + 2 * padY);
    const double round = textHeight * 0.25;
    p.setPen(QPen(QColor(236, 214, 160, 220), std::max(1.0, textHeight * 0.05)));
    p.setBrush(QColor(28, 18, 14, 190));
    p.drawRoundedRect(badge, round, round);
    // Filled as an outline, for the reason given at fillText.
    QPainterPath digits;
    // Subtracting the offsets of the ink box moves the start of the baseline so that the visible
    // digits, not the font's line box, sit exactly inside the padding on all sides.
    digits.addText(QPointF(badge.left() + padX - ink.left(), badge.top() + padY - ink.top()), font,
                   text);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 246, 224));
    p.drawPath(digits);
}

// Creates the two folders and writes every photo of the catalogue, using up to four threads.
// Throws if a folder cannot be made, or after all the work if any photo failed, with the message
// of the first failure recorded.
void writePhotos(const QDir& out) {
    if (!out.mkpath(QStringLiteral("Foto")) || !out.mkpath(QStringLiteral("Ombre"))) {
        throw std::runtime_error("cannot create the photo folders in " + out.path().toStdString());
    }
    const auto catalogue = photoCatalogue();
    // The state shared by the threads is declared before the pool. If an exception leaves this
    // function, the pool is destroyed first and waits for its threads while these variables still
    // exist.
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::string error;
    // Each photo has its own seed, so the order in which threads take them changes nothing.
    auto work = [&] {
        // The atomic counter hands out each index exactly once. A thread that gets an index past
        // the end stops.
        for (std::size_t i = next++; i < catalogue.size(); i = next++) {
            try {
                writeOnePhoto(catalogue[i], out);
            } catch (const std::exception& e) {
                const std::lock_guard lock(errorLock);
                if (error.empty()) {
                    error = e.what();
                }
            }
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the clamp turns this into 1.
    // The upper limit also bounds how many full-size images are in memory at once.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::jthread> pool;
    // Starts at 1 because the calling thread works as well: with four threads, three are created
    // here and the fourth is the call to work below.
    for (unsigned t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // Destroying the jthreads waits for them to finish. Only after that may error be read without
    // the lock.
    pool.clear();
    if (!error.empty()) {
        throw std::runtime_error(error);
    }
}
