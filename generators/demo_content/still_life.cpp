/*
 * Paints close-up subjects and surfaces (bottles, glasses, barrel heads, planks, bricks, crates,
 * biscuits and blurred lights) straight onto the caller's QPainter. Solid objects are built from
 * back to front, with shadow first, then body and contents, then highlights, so the order of the
 * statements is the order of depth. Each painter brackets its work with save and restore, so pens,
 * brushes, clips and transforms do not leak to the caller. The looks of the wines are fixed in two
 * switches, while natural variation comes from the caller's Rng, whose draws also shift everything
 * painted later with the same generator.
 */
#include "still_life.h"

#include "painting.h"
#include "rng.h"
#include "vineyard.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Everything that differs from wine to wine in paintBottle except the label colours, which are
// chosen there. lookOf fills the fields by position, so their order must match its initialisers.
struct BottleLook {
    QColor glass;
    QColor content; // what shows through the glass
    QColor capsule;
    QString name;
    QString year;
    // Decides whether content is painted at all: dark glass is filled with the glass colour alone.
    bool clearGlass = false;
};

BottleLook lookOf(Wine wine) {
    switch (wine) {
    case Wine::Rosso:
        return {
            QColor(34, 52, 30), QColor(40, 10, 16), QColor(126, 24, 40), "Rosso", "2021", false};
    case Wine::Riserva:
        return {
            QColor(28, 40, 26), QColor(34, 8, 12), QColor(40, 36, 34), "Riserva", "2019", false};
    case Wine::Bianco:
        return {QColor(150, 170, 110),
                QColor(222, 204, 120),
                QColor(196, 164, 80),
                "Bianco",
                "2023",
                true};
    case Wine::Rosato:
        return {QColor(236, 226, 220),
                QColor(232, 128, 124),
                QColor(220, 210, 200),
                "Rosato",
                "2023",
                true};
    case Wine::VinSanto:
        return {QColor(220, 210, 190),
                QColor(176, 96, 30),
                QColor(150, 60, 30),
                "Vin Santo",
                "2016",
                true};
    }
    // Reached only for a value outside the listed wines; the result then has invalid colours and
    // empty texts. A new wine needs a case here and in wineColour.
    return {};
}

QFont serif(double pixels, bool italic = false) {
    QFont f;
    f.setFamilies({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
    // Small bottles ask for fractions of a pixel, for example 0.017 of a height of 20, and Qt
    // accepts only pixel sizes above zero.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    f.setItalic(italic);
    return f;
}

// Builds the silhouette around base, the middle of the bottom edge, with y growing downwards. With
// base y 100 and h 100 the shoulder is at 38, the neck starts at 26, the lip at 3.5 and the top is
// 0. The outline runs up the left side and down the right with mirrored points, so a change on one
// side needs its twin on the other.
QPainterPath bottleShape(QPointF base, double h, double body, double neck) {
    const double cx = base.x();
    const double by = base.y();
    const double rb = body * 0.08;
    const double shoulder = by - 0.62 * h;
    const double neckStart = by - 0.74 * h;
    const double lipBottom = by - 0.965 * h;
    const double top = by - h;
    const double lip = neck * 0.12;
    QPainterPath path;
    path.moveTo(cx - body / 2 + rb, by);
    path.quadTo(cx - body / 2, by, cx - body / 2, by - rb);
    path.lineTo(cx - body / 2, shoulder);
    // Both control points lie straight above the shoulder and straight below the neck, so the
    // curve leaves and arrives vertically and joins the straight sides without a kink.
    path.cubicTo(cx - body / 2, shoulder - 0.08 * h, cx - neck / 2, neckStart + 0.03 * h,
                 cx - neck / 2, neckStart);
    path.lineTo(cx - neck / 2, lipBottom);
    path.lineTo(cx - neck / 2 - lip, lipBottom);
    path.lineTo(cx - neck / 2 - lip, top);
    path.lineTo(cx + neck / 2 + lip, top);
    path.lineTo(cx + neck / 2 + lip, lipBottom);
    path.lineTo(cx + neck / 2, lipBottom);
    path.lineTo(cx + neck / 2, neckStart);
    path.cubicTo(cx + neck / 2, neckStart + 0.03 * h, cx + body / 2, shoulder - 0.08 * h,
                 cx + body / 2, shoulder);
    path.lineTo(cx + body / 2, by - rb);
    path.quadTo(cx + body / 2, by, cx + body / 2 - rb, by);
    path.closeSubpath();
    return path;
}

// Horizontal shading that makes a flat shape read as a cylinder.
QLinearGradient cylinder(double left, double right, const QColor& c) {
    // The gradient is in painter coordinates, so left and right must be the real edges of the
    // shape being filled. The light stop at 0.18 puts the light on the left, and the slight rise
    // at the right edge suggests reflected light. Beyond the ends the edge colours continue.
    QLinearGradient g(left, 0, right, 0);
    g.setColorAt(0.0, scaled(c, 0.45));
    g.setColorAt(0.18, scaled(c, 1.25));
    g.setColorAt(0.45, c);
    g.setColorAt(0.85, scaled(c, 0.55));
    g.setColorAt(1.0, scaled(c, 0.75));
    return g;
}

} // namespace

// The colour of the wine in an open glass. It is separate from the content colour in lookOf, which
// is seen through the bottle: Rosso and Riserva share one red here but have two much darker ones
// there.
QColor wineColour(Wine wine) {
    switch (wine) {
    case Wine::Rosso:
    case Wine::Riserva:
        return QColor(122, 14, 32);
    case Wine::Bianco:
        return QColor(232, 212, 120);
    case Wine::Rosato:
        return QColor(238, 130, 120);
    case Wine::VinSanto:
        return QColor(190, 110, 30);
    }
    return {};
}

// Works in fractions of h measured upwards from base, so one set of proportions serves every size.
// width stretches the bottle sideways without making it taller.
void paintBottle(QPainter& p, QPointF base, double h, Wine wine, double width) {
    const BottleLook look = lookOf(wine);
    const double body = 0.26 * h * width;
    // The square root lets the neck widen more slowly than the body: width 1.44 makes the body
    // 1.44 times as wide but the neck only 1.2 times.
    const double neck = 0.095 * h * std::sqrt(width);
    const QPainterPath shape = bottleShape(base, h, body, neck);
    const double left = base.x() - body / 2;
    const double right = base.x() + body / 2;

    p.save();
    p.setPen(Qt::NoPen);
    // Contact shadow.
    QRadialGradient shadow(base, body * 0.8);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 110));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    // The shadow is painted before any clip is set, because it spreads beyond the silhouette to
    // 0.8 of the body width on each side.
    p.setBrush(shadow);
    p.drawEllipse(base, body * 0.8, body * 0.12);

    if (look.clearGlass) {
        p.fillPath(shape, cylinder(left, right, mix(look.glass, QColor(255, 255, 255), 0.2)));
        // The wine inside, up to the neck.
        p.save();
        p.setClipPath(shape);
        // The wine is a slightly smaller bottle raised by 1% of h. The rim left between the two
        // outlines shows as the thickness of the glass.
        QPainterPath inner =
            bottleShape(base - QPointF(0, h * 0.01), h * 0.98, body * 0.9, neck * 0.7);
        // Intersecting keeps the wine within both outlines. The inner save and restore drop this
        // narrower clip again before the capsule and label are painted.
        p.setClipPath(inner, Qt::IntersectClip);
        p.fillRect(QRectF(left, base.y() - 0.8 * h, body, 0.8 * h),
                   cylinder(left, right, look.content));
        p.restore();
    } else {
        p.fillPath(shape, cylinder(left, right, look.glass));
    }

    // From here on plain rectangles as wide as the body are enough, since the silhouette trims
    // them. The capsule strip, for instance, is cut down to the neck and lip.
    p.setClipPath(shape);
    // Foil capsule over the cork.
    const QRectF capsule(left, base.y() - h, body, 0.17 * h);
    // The shading spans the neck instead of the body, just past the lip on both sides. Using left
    // and right would leave the visible part almost flat.
    p.fillRect(capsule, cylinder(base.x() - neck * 0.6, base.x() + neck * 0.6, look.capsule));
    p.fillRect(QRectF(left, capsule.bottom() - h * 0.006, body, h * 0.006), QColor(0, 0, 0, 90));

    // Label wrapped around the body.
    const QRectF label(left, base.y() - 0.5 * h, body, 0.3 * h);
    const QColor paper = wine == Wine::Riserva ? QColor(36, 32, 30) : QColor(244, 234, 208);
    const QColor ink = wine == Wine::Riserva ? QColor(214, 182, 110) : QColor(92, 28, 36);
    QLinearGradient paperShade(left, 0, right, 0);
    // Dark edges and a bright stop at a quarter of the width follow the light on the glass, so the
    // flat rectangle appears to bend round the bottle.
    paperShade.setColorAt(0.0, scaled(paper, 0.55));
    paperShade.setColorAt(0.25, paper);
    paperShade.setColorAt(0.6, scaled(paper, 0.95));
    paperShade.setColorAt(1.0, scaled(paper, 0.5));
    p.fillRect(label, paperShade);
    const QColor gold(190, 152, 78);
    // The floor of one pixel keeps the gold rules visible on bottles lower than 250 pixels, where
    // 0.004 of h falls below 1.
    p.fillRect(QRectF(left, label.top() + h * 0.008, body, std::max(1.0, h * 0.004)), gold);
    p.fillRect(QRectF(left, label.bottom() - h * 0.012, body, std::max(1.0, h * 0.004)), gold);
    QFont small = serif(h * 0.017);
    small.setLetterSpacing(QFont::PercentageSpacing, 110);
    fillText(p, QRectF(left, label.top() + h * 0.018, body, h * 0.03), small,
             QStringLiteral("COLLE VENTOSO"), ink);
    // Emblem: the windy hill.
    const double ey = label.top() + h * 0.1;
    QPainterPath hill;
    hill.moveTo(base.x() - body * 0.2, ey);
    hill.quadTo(base.x() - body * 0.05, ey - h * 0.035, base.x() + body * 0.2, ey);
    p.setPen(QPen(ink, std::max(0.8, h * 0.003)));
    p.setBrush(Qt::NoBrush);
    p.drawPath(hill);
    // Two gusts above the hill, the second higher and shorter: they reach 0.26 and 0.20 of the
    // body width to the left, and 0.26 and 0.18 to the right.
    for (int i = 0; i < 2; ++i) {
        const double y = ey - h * (0.038 + 0.01 * i);
        QPainterPath wind;
        wind.moveTo(base.x() - body * (0.26 - 0.06 * i), y);
        wind.quadTo(base.x(), y - h * 0.006, base.x() + body * (0.26 - 0.08 * i), y + h * 0.003);
        p.drawPath(wind);
    }
    // Names longer than seven characters get a smaller size to fit the label: Riserva has 7 and
    // keeps 0.05, Vin Santo has 9 with its space and gets 0.04.
    fillText(p, QRectF(left, label.top() + h * 0.11, body, h * 0.08),
             serif(h * (look.name.size() > 7 ? 0.04 : 0.05), true), look.name, ink);
    fillText(p, QRectF(left, label.top() + h * 0.2, body, h * 0.05), serif(h * 0.022), look.year,
             ink);
    // The emblem left an ink pen set, which would otherwise outline the reflections below.
    p.setPen(Qt::NoPen);

    // Reflections on the glass.
    QLinearGradient gleam(0, base.y() - 0.7 * h, 0, base.y());
    gleam.setColorAt(0.0, QColor(255, 255, 255, 0));
    gleam.setColorAt(0.2, QColor(255, 255, 255, 120));
    gleam.setColorAt(1.0, QColor(255, 255, 255, 30));
    p.setBrush(gleam);
    p.drawRoundedRect(QRectF(left + body * 0.16, base.y() - 0.66 * h, body * 0.07, 0.6 * h),
                      body * 0.03, body * 0.03);
    p.setBrush(QColor(255, 255, 255, 60));
    p.drawRoundedRect(QRectF(right - body * 0.12, base.y() - 0.6 * h, body * 0.03, 0.5 * h), 2, 2);
    p.setBrush(QColor(255, 255, 255, 90));
    // This streak runs from 0.92 to 0.76 of h, so it crosses the lower edge of the capsule and
    // ties foil and glass together under one light.
    p.drawRect(QRectF(base.x() - neck * 0.3, base.y() - 0.92 * h, neck * 0.12, 0.16 * h));
    p.restore();
}

// Builds a glass of height g standing on base. small shortens the stem and narrows the bowl
// relative to g, and fill is the share of the usable bowl height that holds wine, from 0 to 1.
void paintWineGlass(QPainter& p, QPointF base, double g, const QColor& wine, double fill,
                    bool small) {
    const double cx = base.x();
    const double by = base.y();
    const double stemTop = by - (small ? 0.3 : 0.42) * g;
    // The rim is at by - g. With by and g both 100 and small false, the stem ends at 58 and the
    // bowl is 58 high.
    const double bowlHeight = stemTop - (by - g);
    const double widest = (small ? 0.2 : 0.23) * g;
    const double rim = (small ? 0.15 : 0.165) * g;
    QPainterPath bowl;
    bowl.moveTo(cx - 0.02 * g, stemTop);
    // The control points lie outside the intended width because a cubic curve is only pulled
    // towards them and does not reach them.
    bowl.cubicTo(cx - widest * 1.1, stemTop - 0.06 * g, cx - widest * 1.05,
                 stemTop - bowlHeight * 0.55, cx - rim, by - g);
    bowl.lineTo(cx + rim, by - g);
    bowl.cubicTo(cx + widest * 1.05, stemTop - bowlHeight * 0.55, cx + widest * 1.1,
                 stemTop - 0.06 * g, cx + 0.02 * g, stemTop);
    bowl.closeSubpath();

    p.save();
    p.setPen(Qt::NoPen);
    QRadialGradient shadow(base, g * 0.25);
    shadow.setColorAt(0.0, QColor(0, 0, 0, 90));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    p.setBrush(shadow);
    p.drawEllipse(base, g * 0.25, g * 0.04);

    // Foot and stem.
    p.setBrush(QColor(255, 255, 255, 50));
    p.setPen(QPen(QColor(255, 255, 255, 110), std::max(0.8, g * 0.005)));
    p.drawEllipse(base + QPointF(0, -g * 0.01), g * 0.17, g * 0.025);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 80));
    p.drawRect(QRectF(cx - g * 0.011, stemTop, g * 0.022, by - stemTop - g * 0.01));
    p.setBrush(QColor(255, 255, 255, 150));
    p.drawRect(QRectF(cx - g * 0.006, stemTop, g * 0.005, by - stemTop - g * 0.015));

    // Glass body, then the wine inside it.
    p.setBrush(QColor(255, 255, 255, 26));
    p.drawPath(bowl);
    // A full glass stops at 92% of the bowl, short of the rim. For a bowl height of 58, fill 0.4
    // raises the level 21.3 above the stem.
    const double level = stemTop - fill * bowlHeight * 0.92;
    p.save();
    // The clip lets the wine, its glow and its surface be drawn as simple oversized shapes that
    // end exactly at the glass.
    p.setClipPath(bowl);
    QLinearGradient body(cx - widest, 0, cx + widest, 0);
    body.setColorAt(0.0, scaled(wine, 0.35));
    body.setColorAt(0.35, scaled(wine, 1.15));
    body.setColorAt(0.55, wine);
    body.setColorAt(1.0, scaled(wine, 0.3));
    p.fillRect(QRectF(cx - widest * 1.2, level, widest * 2.4, stemTop - level + 2), body);
    // Light passing through the wine, as on a tablecloth.
    QRadialGradient through(QPointF(cx + widest * 0.2, stemTop - (stemTop - level) * 0.3),
                            widest * 0.6);
    // The glow fades to the same wine colour with alpha 0, not to transparent black, so its edge
    // does not turn grey.
    through.setColorAt(0.0, withAlpha(mix(wine, QColor(255, 230, 200), 0.45), 150));
    through.setColorAt(1.0, withAlpha(wine, 0));
    p.setBrush(through);
    p.drawEllipse(QPointF(cx + widest * 0.2, stemTop - (stemTop - level) * 0.3), widest * 0.6,
                  (stemTop - level) * 0.5);
    // The surface of the wine, seen slightly from above.
    p.setBrush(mix(wine, QColor(255, 255, 255), 0.18));
    p.drawEllipse(QPointF(cx, level), widest * 0.98, g * 0.022);
    p.restore();

    // The outline comes after the wine and outside the bowl clip; under the clip the outer half of
    // its stroke would be cut off.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 110), std::max(0.8, g * 0.006)));
    p.drawPath(bowl);
    p.setPen(QPen(QColor(255, 255, 255, 140), std::max(0.8, g * 0.005)));
    p.drawEllipse(QPointF(cx, by - g), rim, g * 0.018);
    // Window reflections on the bowl.
    p.setPen(
        QPen(QColor(255, 255, 255, 170), std::max(1.0, g * 0.018), Qt::SolidLine, Qt::RoundCap));
    QPainterPath gleam;
    gleam.moveTo(cx - widest * 0.7, by - g * 0.93);
    gleam.quadTo(cx - widest * 0.95, stemTop - bowlHeight * 0.45, cx - widest * 0.65,
                 stemTop - bowlHeight * 0.15);
    p.drawPath(gleam);
    p.setPen(QPen(QColor(255, 255, 255, 90), std::max(0.8, g * 0.01), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx + widest * 0.72, by - g * 0.9),
               QPointF(cx + widest * 0.8, stemTop - bowlHeight * 0.5));
    p.restore();
}

// Paints a barrel end of outer radius r, from the dark surround inwards and then back out to the
// hoop. chalk may be empty, which skips the lettering without changing how many random values are
// drawn.
void paintBarrelHead(QPainter& p, QPointF centre, double r, const QColor& wood, Rng& rng,
                     const QString& chalk) {
    p.save();
    p.setPen(Qt::NoPen);
    // Body edge and shadow around the head.
    p.setBrush(QColor(20, 12, 8));
    p.drawEllipse(centre, r * 1.02, r * 1.02);
    QRadialGradient chime(centre - QPointF(r * 0.3, r * 0.35), r * 1.3);
    chime.setColorAt(0.0, scaled(wood, 1.1));
    chime.setColorAt(1.0, scaled(wood, 0.45));
    p.setBrush(chime);
    p.drawEllipse(centre, r, r);
    // The head itself, made of boards.
    const double head = r * 0.88;
    QPainterPath disc;
    disc.addEllipse(centre, head, head);
    // Boards and grain are drawn as full-height strips, and this disc of 0.88 r rounds them off.
    p.setClipPath(disc);
    const int boards = 6;
    for (int i = 0; i < boards; ++i) {
        const double x = centre.x() - head + 2 * head * i / boards;
        p.setBrush(scaled(wood, rng.uniform(0.85, 1.12)));
        // Each board is one pixel wider than its share, so no gap shows between neighbours; the
        // next board covers the excess. With r 100 the boards are 29.3 wide before that.
        p.drawRect(QRectF(x, centre.y() - head, 2 * head / boards + 1, 2 * head));
        p.setPen(QPen(withAlpha(scaled(wood, 0.55), 70), std::max(0.5, r * 0.006)));
        for (int k = 0; k < 5; ++k) {
            // Starting between 10% and 90% of the board's width keeps the grain away from the
            // joints.
            const double gx = x + rng.uniform(0.1, 0.9) * 2 * head / boards;
            QPainterPath grain(QPointF(gx, centre.y() - head));
            grain.cubicTo(gx + rng.uniform(-4, 4), centre.y() - head * 0.3, gx + rng.uniform(-4, 4),
                          centre.y() + head * 0.3, gx + rng.uniform(-3, 3), centre.y() + head);
            p.setBrush(Qt::NoBrush);
            p.drawPath(grain);
        }
        p.setPen(QPen(QColor(30, 18, 10, 160), std::max(0.6, r * 0.01)));
        p.drawLine(QPointF(x, centre.y() - head), QPointF(x, centre.y() + head));
        // Without this the next board's rectangle would be outlined with the joint pen.
        p.setPen(Qt::NoPen);
    }
    // Warm light at the upper left fades out at half the radius and turns to shade towards the
    // lower right. It lies over the finished boards, so they read as one surface.
    QRadialGradient light(centre - QPointF(r * 0.35, r * 0.45), r * 1.6);
    light.setColorAt(0.0, QColor(255, 230, 180, 70));
    light.setColorAt(0.5, QColor(0, 0, 0, 0));
    light.setColorAt(1.0, QColor(0, 0, 0, 120));
    p.fillRect(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), light);
    if (!chalk.isEmpty()) {
        QFont hand;
        hand.setFamilies({QStringLiteral("Z003"), QStringLiteral("DejaVu Serif")});
        hand.setPixelSize(std::max(1, static_cast<int>(r * 0.26)));
        // Chalk notes are written to fit the head.
        while (hand.pixelSize() > 4 && QFontMetricsF(hand).horizontalAdvance(chalk) > head * 1.6) {
            hand.setPixelSize(hand.pixelSize() - 1);
        }
        fillText(p, QRectF(centre.x() - head, centre.y() - r * 0.45, 2 * head, r * 0.6), hand,
                 chalk, QColor(238, 234, 222, 210));
    }
    // The hoop is centred on 0.95 r, outside the disc of 0.88 r, and would vanish if the clip
    // stayed on.
    p.setClipping(false);
    // Bung hole with its wooden stopper.
    p.setBrush(QColor(60, 36, 22));
    p.drawEllipse(centre + QPointF(0, r * 0.55), r * 0.07, r * 0.07);
    // Iron hoop at the edge of the head.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(40, 38, 36), r * 0.05));
    p.drawEllipse(centre, r * 0.95, r * 0.95);
    p.setPen(QPen(QColor(150, 140, 130, 120), r * 0.012));
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock, so the glint
    // runs from 60 to 140 degrees, over the top and towards the light.
    p.drawArc(QRectF(centre.x() - r * 0.96, centre.y() - r * 0.96, r * 1.92, r * 1.92), 60 * 16,
              80 * 16);
    p.restore();
}

// Lays planks from the top of area, the far side, down to the bottom. Each is a quarter deeper
// than the one before, so the surface seems to come towards the viewer.
void paintPlanks(QPainter& p, const QRectF& area, const QColor& wood, Rng& rng) {
    p.save();
    p.setClipRect(area);
    double y = area.top();
    // Starting at 6% of the height and growing by 1.25, eight planks cover any area; the last
    // overshoots and is trimmed by the clip. An area without height paints nothing.
    double h = area.height() * 0.06;
    while (y < area.bottom()) {
        const QColor c = scaled(wood, rng.uniform(0.85, 1.1));
        QLinearGradient g(0, y, 0, y + h);
        g.setColorAt(0.0, scaled(c, 1.08));
        g.setColorAt(1.0, scaled(c, 0.85));
        p.fillRect(QRectF(area.left(), y, area.width(), h), g);
        p.setPen(QPen(withAlpha(scaled(c, 0.6), 90), 1.0));
        for (int k = 0; k < 6; ++k) {
            const double gy = y + rng.uniform(0.1, 0.9) * h;
            QPainterPath grain(QPointF(area.left(), gy));
            for (double x = area.left(); x < area.right(); x += area.width() / 6) {
                grain.quadTo(x + area.width() / 12, gy + rng.uniform(-0.12, 0.12) * h,
                             x + area.width() / 6, gy + rng.uniform(-0.06, 0.06) * h);
            }
            p.drawPath(grain);
        }
        // The dark joint at the lower edge goes on after the grain, so grain lines do not run
        // across it. It is at least one pixel high.
        p.fillRect(QRectF(area.left(), y + h - std::max(1.0, h * 0.05), area.width(),
                          std::max(1.0, h * 0.05)),
                   QColor(20, 10, 5, 150));
        y += h;
        h *= 1.25; // nearer planks look wider
    }
    p.restore();
}

// Paints a running bond wall. bh is the height of one course including its joint; it must be
// positive, or the loops would never advance, and above 2 for the bricks to have any face.
void paintBricks(QPainter& p, const QRectF& area, const QColor& brick, double bh, Rng& rng) {
    p.save();
    p.setClipRect(area);
    // This darker ground is the mortar. Bricks are inset by one pixel on every side, so it shows
    // as joints two pixels wide.
    p.fillRect(area, scaled(brick, 0.55));
    p.setPen(Qt::NoPen);
    const double bw = bh * 2.6;
    int row = 0;
    for (double y = area.top(); y < area.bottom(); y += bh, ++row) {
        // Odd rows begin half a brick further left, outside the area, which staggers the joints
        // without leaving a gap at the edge. With bh 10 a brick is 26 long and the shift is 13.
        const double shift = (row % 2) * bw * 0.5;
        for (double x = area.left() - shift; x < area.right(); x += bw) {
            p.setBrush(scaled(brick, rng.uniform(0.75, 1.15)));
            p.drawRect(QRectF(x + 1, y + 1, bw - 2, bh - 2));
        }
    }
    p.restore();
}

// Places a crate in the view's space: x is its middle, z its near face, and heights are measured
// from the ground at 0. Every corner goes through view.project, so position and size on screen
// follow from the view. The drawing order is what hides surfaces: shadow, side, inside, berries,
// then the front.
void paintCrate(QPainter& p, const VineyardView& view, double x, double z, const QColor& crate,
                const QColor& grapes, Rng& rng) {
    const double hw = 0.27;
    const double h = 0.3;
    const double d = 0.38;
    p.save();
    p.setPen(Qt::NoPen);
    QPolygonF shadow;
    shadow << view.project(x - hw - 0.05, 0, z - 0.05) << view.project(x + hw + 0.15, 0, z - 0.05)
           << view.project(x + hw + 0.15, 0, z + d + 0.1)
           << view.project(x - hw - 0.05, 0, z + d + 0.1);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPolygon(shadow);
    // The side turned towards the eye.
    const double sideX = x - hw > view.lateral ? x - hw : x + hw;
    QPolygonF sideFace;
    sideFace << view.project(sideX, 0, z) << view.project(sideX, h, z)
             << view.project(sideX, h, z + d) << view.project(sideX, 0, z + d);
    p.setBrush(scaled(crate, 0.7));
    p.drawPolygon(sideFace);
    // Grapes heaped above the rim, far berries first.
    std::vector<std::pair<double, QPointF>> berries;
    // The radius in pixels is taken once, at the near face, and varied per berry below.
    const double r = 0.028 * view.scaleAt(z);
    for (int i = 0; i < 90; ++i) {
        const double bx = x + rng.uniform(-hw * 0.95, hw * 0.95);
        const double bz = z + rng.uniform(0.02, d * 0.95);
        // The heap is a dome: 0.07 high in the middle, falling to zero at the walls. Halfway to a
        // side wall the factor is 1 - 0.25, which gives 0.0525.
        const double heap = 0.07 * (1.0 - std::pow((bx - x) / hw, 2.0)) *
                            (1.0 - std::pow((bz - z - d / 2) / (d / 2), 2.0));
        berries.emplace_back(bz, view.project(bx, h + heap + rng.uniform(-0.02, 0.02), bz));
    }
    // Berries are collected before any is drawn because nearer ones must overlap those behind.
    // Size and colour are drawn later, so they are given out in this sorted order.
    std::sort(berries.begin(), berries.end(),
              [](const auto& l, const auto& r2) { return l.first > r2.first; });
    const QPointF rimFarL = view.project(x - hw, h, z + d);
    const QPointF rimFarR = view.project(x + hw, h, z + d);
    QPolygonF inside;
    inside << view.project(x - hw, h, z) << view.project(x + hw, h, z) << rimFarR << rimFarL;
    p.setBrush(QColor(30, 14, 24));
    // The dark opening goes under the berries, so gaps between them look deep.
    p.drawPolygon(inside);
    for (const auto& [depth, at] : berries) {
        const double rr = r * rng.uniform(0.85, 1.15);
        const QColor c = scaled(grapes, rng.uniform(0.7, 1.1));
        if (rr < 4.0) {
            // Small berries: a dark rim and a lit face read as round without a gradient.
            p.setBrush(scaled(c, 0.5));
            p.drawEllipse(at, rr, rr);
            p.setBrush(c);
            p.drawEllipse(at - QPointF(rr * 0.15, rr * 0.15), rr * 0.75, rr * 0.75);
            continue;
        }
        QRadialGradient g(at - QPointF(rr * 0.35, rr * 0.4), rr * 1.3);
        g.setColorAt(0.0, mix(c, QColor(255, 255, 255), 0.3));
        g.setColorAt(0.4, c);
        g.setColorAt(1.0, scaled(c, 0.4));
        p.setBrush(g);
        p.drawEllipse(at, rr, rr);
    }
    // Front face with its slats and handle hole.
    const QPointF fl = view.project(x - hw, 0, z);
    const QPointF fr = view.project(x + hw, h, z);
    // Both corners are at the same depth, so the face is drawn as an upright rectangle. Coming
    // last, it covers the lower part of the nearest berries and makes them sit inside the crate.
    const QRectF front(QPointF(fl.x(), fr.y()), QPointF(fr.x(), fl.y()));
    QLinearGradient g(0, front.top(), 0, front.bottom());
    g.setColorAt(0.0, scaled(crate, 1.1));
    g.setColorAt(1.0, scaled(crate, 0.75));
    p.setBrush(g);
    p.drawRect(front);
    p.setBrush(scaled(crate, 0.55));
    // Slat gaps at one, two and three quarters of the height. The handle hole ends at 23%, just
    // above the first.
    for (int i = 1; i < 4; ++i) {
        p.drawRect(QRectF(front.left() + front.width() * 0.05,
                          front.top() + front.height() * i / 4.0, front.width() * 0.9,
                          std::max(1.0, front.height() * 0.05)));
    }
    p.setBrush(QColor(20, 10, 10));
    p.drawRoundedRect(QRectF(front.center().x() - front.width() * 0.14,
                             front.top() + front.height() * 0.1, front.width() * 0.28,
                             front.height() * 0.13),
                      front.height() * 0.06, front.height() * 0.06);
    p.restore();
}

// Draws one slice around the origin after moving and turning the painter, so every coordinate
// below is relative to its centre. angle is in degrees, clockwise on screen.
void paintCantuccio(QPainter& p, QPointF centre, double length, double angle, Rng& rng) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const double w = length;
    const double h = length * 0.42;
    QPainterPath slice;
    slice.moveTo(-w / 2, h / 2);
    slice.quadTo(-w / 2, -h * 0.4, -w * 0.2, -h / 2);
    slice.quadTo(w * 0.2, -h * 0.6, w / 2, -h * 0.2);
    slice.lineTo(w * 0.46, h / 2);
    slice.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // The shadow is the same outline moved right and down by a few hundredths of the length. The
    // offset is made in turned coordinates, so it rotates along with the slice.
    p.drawPath(slice.translated(length * 0.04, length * 0.05));
    QLinearGradient g(0, -h / 2, 0, h / 2);
    g.setColorAt(0.0, QColor(170, 104, 44));
    g.setColorAt(0.18, QColor(226, 184, 118));
    g.setColorAt(1.0, QColor(214, 168, 102));
    p.setBrush(g);
    p.drawPath(slice);
    // Ovals that reach the edge are cut off by the outline, as if the knife had gone through them.
    p.setClipPath(slice);
    for (int i = 0; i < 5; ++i) {
        const QPointF at(rng.uniform(-0.35, 0.35) * w, rng.uniform(-0.1, 0.35) * h);
        p.setBrush(QColor(248, 232, 196));
        p.setPen(QPen(QColor(140, 84, 40), std::max(0.6, length * 0.02)));
        p.drawEllipse(at, length * 0.08, length * 0.05);
    }
    p.restore();
}

// Scatters count soft discs with centres inside area. There is no clip, so a disc near the edge
// spills over by up to its radius; a count of 0 paints nothing.
void paintBokeh(QPainter& p, const QRectF& area, const QColor& colour, int count, double radius,
                Rng& rng) {
    p.save();
    p.setPen(Qt::NoPen);
    // Screen blending can only lighten, so overlapping discs add up like light instead of covering
    // each other. The final restore brings back the caller's mode.
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    for (int i = 0; i < count; ++i) {
        const QPointF at(area.left() + rng.unit() * area.width(),
                         area.top() + rng.unit() * area.height());
        // A radius of 20 gives discs from 10 to 28.
        const double r = radius * rng.uniform(0.5, 1.4);
        QRadialGradient g(at, r);
        const QColor c = scaled(colour, rng.uniform(0.5, 1.0));
        g.setColorAt(0.0, withAlpha(c, 90));
        // Alpha stays nearly level up to 80% of the radius and then drops to 0, which gives a disc
        // with a soft rim rather than a glowing point.
        g.setColorAt(0.8, withAlpha(c, 70));
        g.setColorAt(1.0, withAlpha(c, 0));
        p.setBrush(g);
        p.drawEllipse(at, r, r);
    }
    p.restore();
}
