/*
 * Paints a cypress, an olive tree and a farmhouse with QPainter, each standing on a base point and
 * sized from one length, so they can be placed at different scales. Shapes are layered from back
 * to front, which makes the order of the drawing calls part of the picture. Variation comes from
 * the caller's Rng, so adding or removing a draw shifts the values that later code gets from it.
 * The functions leave the painter's pen and brush changed.
 */
#include "landmarks.h"

#include "painting.h"
#include "rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

} // namespace

void paintCypress(QPainter& p, QPointF base, double height, const QColor& body, int side,
                  Rng& rng) {
    const double width = height * rng.uniform(0.15, 0.2);
    const int steps = 24;
    QPainterPath path;
    // The left edge goes into the path on the way up, while the right edge is kept here and
    // appended in reverse, so the outline runs once round the tree without crossing itself.
    std::vector<QPointF> right;
    path.moveTo(base + QPointF(-width * 0.12, 0));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Share of the full width at height t: about 0.41 at the foot, 0.82 at t = 0.44 and
        // practically 0 at t = 1, where both edges meet in a point.
        const double profile = std::pow(std::sin(kPi * (0.1 + 0.9 * t)), 0.75) * (1.0 - 0.4 * t);
        const double jitter = 1.0 + rng.uniform(-0.12, 0.12);
        const double y = base.y() - t * height;
        path.lineTo(base.x() - width * 0.5 * profile * jitter, y);
        right.emplace_back(base.x() + width * 0.5 * profile * (1.0 + rng.uniform(-0.12, 0.12)), y);
    }
    for (auto it = right.rbegin(); it != right.rend(); ++it) {
        path.lineTo(*it);
    }
    path.lineTo(base + QPointF(width * 0.12, 0));
    path.closeSubpath();
    QLinearGradient g(base.x() - width * 0.5, 0, base.x() + width * 0.5, 0);
    const QColor lit = mix(body, QColor(200, 190, 120), 0.25);
    const QColor dark = scaled(body, 0.6);
    // A negative side lights the left edge, any other value the right one.
    g.setColorAt(0.0, side < 0 ? lit : dark);
    g.setColorAt(1.0, side < 0 ? dark : lit);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // Tufts of foliage break the smooth outline.
    if (height > 30) {
        const int tufts = static_cast<int>(height / 6);
        for (int i = 0; i < tufts; ++i) {
            const double t = rng.uniform(0.05, 0.9);
            const double profile =
                std::pow(std::sin(kPi * (0.1 + 0.9 * t)), 0.75) * (1.0 - 0.4 * t);
            // Centres stay within 0.45 of the local width, just inside the nominal edge at 0.5, so
            // the ellipses poke out over the outline without floating free of it.
            const double x = base.x() + rng.uniform(-0.45, 0.45) * width * profile;
            const double y = base.y() - t * height;
            const double lean = (x - base.x()) / (width * 0.5 + 1e-6);
            // Only the sign counts: a tuft left of the axis has negative lean, and with side -1
            // the product is positive, so it takes the lit colour, matching the gradient.
            p.setBrush(withAlpha(lean * side > 0 ? lit : dark, 140));
            p.drawEllipse(QPointF(x, y), width * 0.16, width * 0.1);
        }
    }
}

void paintOliveTree(QPainter& p, QPointF base, double height, const Atmosphere& a, double distance,
                    Rng& rng) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 20, 60));
    p.drawEllipse(base + QPointF(height * 0.05, 0), height * 0.5, height * 0.08);
    const QColor bark = a.land(QColor(92, 82, 70), distance);
    const double w = height * 0.09;
    // A gnarled trunk: two twisted stems that part into branches.
    curvedStroke(p, base + QPointF(-w * 0.3, 0), base + QPointF(-height * 0.12, -height * 0.42),
                 rng.uniform(0.1, 0.3), w, bark);
    curvedStroke(p, base + QPointF(w * 0.3, 0), base + QPointF(height * 0.1, -height * 0.38),
                 rng.uniform(-0.3, -0.1), w * 0.85, scaled(bark, 0.8));
    for (int i = 0; i < 5; ++i) {
        // Branches start between the tips of the two stems, at -0.12 and 0.1 of the height, and
        // end near the crown's centre line at 0.68, so the leaves painted afterwards overlap them.
        const QPointF from = base + QPointF(rng.uniform(-0.12, 0.1) * height, -height * 0.38);
        const QPointF to =
            base + QPointF(rng.uniform(-0.45, 0.45) * height, -height * rng.uniform(0.55, 0.75));
        curvedStroke(p, from, to, rng.uniform(-0.2, 0.2), w * 0.4, bark);
    }
    const QPointF crown = base - QPointF(0, height * 0.68);
    const std::array<QColor, 4> leaves{QColor(111, 125, 85), QColor(143, 156, 114),
                                       QColor(169, 179, 142), QColor(91, 103, 70)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double ang = rng.uniform(0.0, 2.0 * kPi);
        // The square root spreads the leaves evenly over the area. A draw of 0.25 gives radius
        // 0.5, so a quarter of them land in the inner half radius, which holds a quarter of the
        // disc; without it they would crowd the centre.
        const double rad = std::sqrt(rng.unit());
        const double x = std::cos(ang) * rad * height * 0.5;
        const double y = std::sin(ang) * rad * height * 0.28;
        // Leaves higher up and towards the light look silvery.
        const double lightness =
            std::clamp(0.5 - y / (height * 0.56) - x / (height * 1.5), 0.0, 1.0);
        // Since y is negative upwards, the top of the crown (y = -0.28 height, x = 0) has
        // lightness 1 and the bottom 0, and moving left adds more. The light therefore comes from
        // the upper left whatever the caller's scene; the factor 0.4 keeps some leaf colour even
        // at full lightness.
        const QColor c = mix(leaves[static_cast<std::size_t>(rng.below(4))], QColor(200, 206, 180),
                             lightness * 0.4);
        p.setBrush(withAlpha(a.land(c, distance), 220));
        p.drawEllipse(crown + QPointF(x, y), height * rng.uniform(0.05, 0.1),
                      height * rng.uniform(0.04, 0.08));
    }
}

// The base is the bottom centre of the front wall, and nearly all sizes are fractions of w. With w
// = 100 the wall is 42 high, the side wall recedes 30 to the left, the ridge lies 55 above the
// ground and the tower walls end at 72.
void paintFarmhouse(QPainter& p, QPointF base, double w, const HouseLook& look, const Atmosphere& a,
                    double distance, Rng& rng) {
    const double x0 = base.x() - w * 0.5;
    const double x1 = base.x() + w * 0.5;
    const double by = base.y();
    const double H = w * 0.42;
    const double yT = by - H;
    const double dx = w * 0.3;

    // A silhouette is pulled towards dark brown before the atmosphere is applied, so distance
    // still affects it. The window colours bypass this function and keep their full contrast.
    auto colour = [&](const QColor& c) {
        return look.silhouette ? a.land(mix(c, QColor(40, 30, 38), 0.82), distance)
                               : a.land(c, distance);
    };
    const QColor wall = colour(QColor(218, 196, 160));
    const QColor sideWall = colour(QColor(176, 150, 120));
    const QColor roof = colour(QColor(176, 92, 58));
    const QColor roofSide = colour(QColor(150, 78, 50));
    const QColor windowDark = look.silhouette ? QColor(30, 22, 26) : QColor(52, 42, 38);
    const QColor windowLit(255, 206, 120);
    const QColor shutter = colour(QColor(84, 108, 76));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 10, 70));
    p.drawEllipse(QPointF(base.x() - dx * 0.3, by), w * 0.75, w * 0.04);

    auto windowAt = [&](QPointF centre, double ww, double wh, bool arched) {
        // The draw happens only when windowsLit is set, so switching that flag also changes the
        // random values used afterwards, such as those for the wall texture.
        const bool lit = look.windowsLit && rng.chance(0.7);
        if (lit) {
            QRadialGradient glow(centre, ww * 2.5);
            glow.setColorAt(0.0, withAlpha(windowLit, 110));
            glow.setColorAt(1.0, withAlpha(windowLit, 0));
            p.setBrush(glow);
            p.drawEllipse(centre, ww * 2.5, ww * 2.5);
        }
        if (look.detailed && !look.silhouette) {
            p.setBrush(shutter);
            p.drawRect(QRectF(centre.x() - ww * 1.05, centre.y() - wh / 2, ww * 0.5, wh));
            p.drawRect(QRectF(centre.x() + ww * 0.55, centre.y() - wh / 2, ww * 0.5, wh));
            p.setBrush(scaled(wall, 1.1));
            p.drawRect(QRectF(centre.x() - ww * 0.6, centre.y() + wh / 2, ww * 1.2, wh * 0.08));
        }
        p.setBrush(lit ? windowLit : windowDark);
        QPainterPath shape;
        if (arched) {
            shape.moveTo(centre.x() - ww / 2, centre.y() + wh / 2);
            shape.lineTo(centre.x() - ww / 2, centre.y() - wh / 2 + ww / 2);
            // Qt angles start at three o'clock and run anticlockwise, so this goes from the left
            // end over the top to the right. The arch is a half circle of radius ww / 2, which
            // requires wh to be at least that much.
            shape.arcTo(QRectF(centre.x() - ww / 2, centre.y() - wh / 2, ww, ww), 180, -180);
            shape.lineTo(centre.x() + ww / 2, centre.y() + wh / 2);
            shape.closeSubpath();
        } else {
            shape.addRect(QRectF(centre.x() - ww / 2, centre.y() - wh / 2, ww, wh));
        }
        p.drawPath(shape);
    };

    // Barn wing on the right, lower and set back.
    {
        const double ax1 = x1 + w * 0.38;
        const double ah = w * 0.27;
        p.setBrush(scaled(wall, 0.92));
        // Starts 2 units inside the front wall, which is painted later and covers the overlap, so
        // no gap shows at the joint.
        p.drawRect(QRectF(x1 - 2, by - ah, ax1 - x1 + 2, ah));
        QPolygonF wingRoof;
        wingRoof << QPointF(x1 - 2, by - ah - w * 0.07)
                 << QPointF(ax1 + w * 0.02, by - ah + w * 0.005)
                 << QPointF(ax1 + w * 0.02, by - ah + w * 0.02)
                 << QPointF(x1 - 2, by - ah + w * 0.02);
        p.setBrush(roof);
        p.drawPolygon(wingRoof);
        for (int i = 0; i < 2; ++i) {
            const double cx = x1 + w * (0.1 + 0.17 * i);
            windowAt(QPointF(cx, by - ah * 0.38), w * 0.11, ah * 0.62, true);
        }
    }

    // Side wall, receding to the left.
    QPolygonF side;
    side << QPointF(x0, by) << QPointF(x0 - dx, by - w * 0.05) << QPointF(x0 - dx, yT + w * 0.035)
         << QPointF(x0, yT);
    p.setBrush(sideWall);
    p.drawPolygon(side);
    // Front wall.
    const QRectF front(x0, yT, w, H);
    p.setBrush(wall);
    p.drawRect(front);
    if (look.detailed && !look.silhouette) {
        // Patches begin inside the wall but may reach past its right or bottom edge, so they are
        // clipped; restore removes the clip before the roof and tower are drawn outside this
        // rectangle.
        p.save();
        p.setClipRect(front);
        for (int i = 0; i < 420; ++i) {
            const QPointF at(x0 + rng.unit() * w, yT + rng.unit() * H);
            p.setBrush(
                withAlpha(rng.chance(0.5) ? QColor(120, 100, 80) : QColor(250, 236, 210), 50));
            p.drawRoundedRect(
                QRectF(at, QSizeF(w * rng.uniform(0.02, 0.05), w * rng.uniform(0.012, 0.02))), 2,
                2);
        }
        p.restore();
    }
    // Side wall openings, squeezed by perspective.
    for (int i = 0; i < 2; ++i) {
        const double t = 0.3 + 0.4 * i;
        const double sx = x0 - dx * t;
        const double ww = w * 0.03;
        const double top = by - H * 0.72 - w * 0.045 * t;
        // Only the opening nearer the front corner can be lit, and without a random draw, unlike
        // the windows from windowAt.
        p.setBrush(look.windowsLit && i == 0 ? windowLit : windowDark);
        p.drawRect(QRectF(sx - ww / 2, top, ww, w * 0.075));
    }
    // Hip roof.
    const double ov = w * 0.03;
    const double rh = w * 0.13;
    // The eaves sit 1 unit below the wall top, so roof and wall overlap instead of leaving a seam.
    const QPointF eaveL(x0 - ov, yT + 1), eaveR(x1 + ov, yT + 1);
    const QPointF backL(x0 - dx - ov * 0.7, yT + w * 0.04);
    const QPointF ridgeL(x0 - dx * 0.35, yT - rh), ridgeR(x1 - w * 0.16, yT - rh);
    QPolygonF hip;
    hip << eaveL << backL << ridgeL;
    p.setBrush(roofSide);
    p.drawPolygon(hip);
    QPolygonF slope;
    slope << eaveL << eaveR << ridgeR << ridgeL;
    QLinearGradient roofShade(0, yT - rh, 0, yT);
    roofShade.setColorAt(0.0, scaled(roof, 1.1));
    roofShade.setColorAt(1.0, scaled(roof, 0.85));
    p.setBrush(roofShade);
    p.drawPolygon(slope);
    if (w > 60 && !look.silhouette) {
        p.setPen(QPen(withAlpha(scaled(roof, 0.6), 120), std::max(0.6, w * 0.003)));
        // Five tile courses at sixths of the way from eave to ridge. Interpolating both ends makes
        // each line follow the slanted roof edges. Small houses skip them.
        for (int i = 1; i < 6; ++i) {
            const double t = i / 6.0;
            p.drawLine(eaveL + (ridgeL - eaveL) * t, eaveR + (ridgeR - eaveR) * t);
        }
        // Without this reset the shapes that follow would get the tile line as an outline.
        p.setPen(Qt::NoPen);
    }
    // Eave shadow on the wall.
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRect(QRectF(x0, yT, w, w * 0.02));

    // Tower with its pyramid roof, rising from the right half of the roof.
    const double tx0 = base.x() + w * 0.06;
    const double tx1 = base.x() + w * 0.33;
    const double tTop = yT - w * 0.3;
    QPolygonF towerSide;
    towerSide << QPointF(tx0, yT - rh * 0.5) << QPointF(tx0 - dx * 0.3, yT - rh * 0.5 - w * 0.01)
              << QPointF(tx0 - dx * 0.3, tTop + w * 0.012) << QPointF(tx0, tTop);
    p.setBrush(sideWall);
    p.drawPolygon(towerSide);
    p.setBrush(wall);
    // The wall reaches down to half the roof height and is painted over the slope, so the tower
    // seems to grow out of the roof.
    p.drawRect(QRectF(tx0, tTop, tx1 - tx0, yT - rh * 0.5 - tTop + 1));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(QRectF(tx0, tTop, tx1 - tx0, w * 0.015));
    for (int i = 0; i < 3; ++i) {
        // Gives 0.22, 0.50 and 0.78 of the tower's width, symmetrical about its middle.
        const double cx = tx0 + (tx1 - tx0) * (0.22 + 0.28 * i);
        windowAt(QPointF(cx, tTop + w * 0.05), w * 0.035, w * 0.05, true);
    }
    windowAt(QPointF((tx0 + tx1) / 2, tTop + w * 0.16), w * 0.045, w * 0.07, false);
    QPolygonF towerRoofSide;
    // Shifted left of the tower's centre, in the direction the side walls recede, to keep the
    // perspective consistent.
    const QPointF apex((tx0 + tx1) / 2 - dx * 0.12, tTop - w * 0.09);
    towerRoofSide << QPointF(tx0 - ov, tTop + 1) << QPointF(tx0 - dx * 0.3 - ov, tTop + w * 0.012)
                  << apex;
    p.setBrush(roofSide);
    p.drawPolygon(towerRoofSide);
    QPolygonF towerRoof;
    towerRoof << QPointF(tx0 - ov, tTop + 1) << QPointF(tx1 + ov, tTop + 1) << apex;
    p.setBrush(roof);
    p.drawPolygon(towerRoof);

    // Front windows, two floors, and the arched door.
    const std::array<double, 4> columns{0.12, 0.34, 0.62, 0.86};
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const double cx = x0 + w * columns[c];
        windowAt(QPointF(cx, by - H * 0.7), w * 0.055, w * 0.085, false);
        if (c == 2) {
            // The door takes the place of the third column's lower window. Its centre is half its
            // height above the base line, so it stands exactly on the ground.
            windowAt(QPointF(cx, by - w * 0.075), w * 0.09, w * 0.15, true);
        } else {
            windowAt(QPointF(cx, by - H * 0.3), w * 0.055, w * 0.085, false);
        }
    }
}
