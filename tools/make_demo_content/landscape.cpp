/*
 * Paints landscapes with QPainter: sky, hills, fog, trees, a farmhouse and a vineyard in
 * perspective. A Mood and a Season are first turned into an Atmosphere and a Foliage, sets of
 * colours that the painters read, and Atmosphere::land fades ground colours toward the haze with
 * distance. Ridge gives the height curve that field cells, hedgerows and crest trees follow, and
 * its filled area also clips the vineyard, so these parts stay joined. One Rng is passed by
 * reference from painter to painter, so adding or removing a draw shifts the values that later
 * steps receive. Nothing is depth tested: later shapes cover earlier ones, so far things have to
 * be painted before near ones.
 */
#include "landscape.h"

#include "painting.h"
#include "rng.h"

#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kPi = std::numbers::pi;

// An elongated soft blob: a radial gradient squeezed into an ellipse.
void softEllipse(QPainter& p, QPointF centre, double rx, double ry, const QColor& colour) {
    // The scale below divides by rx, and a radius of zero or less leaves no ellipse to draw, so
    // such input paints nothing.
    if (rx <= 0.0 || ry <= 0.0) {
        return;
    }
    // Saving here and restoring at the end puts back the caller's transform, pen and brush, all of
    // which change below.
    p.save();
    p.translate(centre);
    // Squeezing the axes shapes the gradient together with the circle. With rx 100 and ry 20 the y
    // scale is 0.2, so a circle of radius 100 comes out 200 wide and 40 high, and fades evenly to
    // its rim.
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, colour);
    // Multiplying before dividing keeps the integer result close: alpha 150 becomes 100 here, then
    // falls to 0 at the rim.
    g.setColorAt(0.55, withAlpha(colour, colour.alpha() * 2 / 3));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

// Builds each cloud from several overlapping soft ellipses strewn along one horizontal line, so it
// reads as a ragged band without a hard outline.
void paintStreakClouds(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a,
                       Rng& rng) {
    const double s = frame.width() / 1024.0;
    const double skyHeight = horizonY - frame.top();
    const int count = 6 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        // rel is the place in the sky, 0 at the top of the frame and 1 at the horizon. It sets
        // height, size and colour together; the upper bound of 0.82 keeps the cloud lines clear of
        // the horizon.
        const double rel = rng.uniform(0.1, 0.82);
        const double cy = frame.top() + rel * skyHeight;
        const double cx = frame.left() + rng.uniform(-0.1, 1.1) * frame.width();
        // Clouds shrink toward the horizon, as more distant ones would: the factor is 1.15 at rel
        // 0.1 and 0.8 at rel 0.8. The thickness below shrinks in the same way.
        const double length = rng.uniform(0.15, 0.42) * frame.width() * (1.2 - 0.5 * rel);
        const double thick = rng.uniform(3.0, 9.0) * s * (1.3 - 0.6 * rel);
        // Clouds low in the sky catch more of the sun from below.
        const QColor lit = mix(a.skyMid, a.sun, 0.35 + 0.5 * rel);
        const int pieces = 5 + rng.below(4);
        for (int k = 0; k < pieces; ++k) {
            const double off = rng.uniform(-0.5, 0.5) * length;
            const double w = length * rng.uniform(0.18, 0.35);
            softEllipse(p, QPointF(cx + off, cy + rng.uniform(-1.0, 1.0) * thick), w,
                        thick * rng.uniform(0.8, 1.4), withAlpha(lit, 120 + rng.below(70)));
        }
    }
}

// Each cloud is a flat shaded underside with a heap of round blobs on it. The painter's pen and
// brush are left changed on return.
void paintPuffClouds(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a,
                     Rng& rng, int count) {
    const double s = frame.width() / 1024.0;
    const double skyHeight = horizonY - frame.top();
    for (int i = 0; i < count; ++i) {
        const double rel = rng.uniform(0.12, 0.78);
        const double baseY = frame.top() + rel * skyHeight;
        const double cx = frame.left() + rng.uniform(-0.05, 1.05) * frame.width();
        // Far clouds, near the horizon, look smaller and flatter.
        const double w = rng.uniform(70.0, 190.0) * s * (1.25 - 0.75 * rel);
        const QColor shade = mix(a.skyMid, QColor(120, 130, 150), 0.35);
        // The underside goes down first, so the bright blobs painted after it cover its upper part
        // and leave the shaded foot showing.
        softEllipse(p, QPointF(cx, baseY), w * 0.75, w * 0.16, withAlpha(shade, 150));
        const int blobs = 7 + rng.below(6);
        for (int k = 0; k < blobs; ++k) {
            const double r = w * rng.uniform(0.16, 0.32);
            const double x = cx + rng.uniform(-0.6, 0.6) * w;
            // Blobs rise above the base line by a part of their own radius, less so toward the
            // sides: the factor is 1 at the centre and 1 - 0.6 * 0.6 = 0.64 at the outermost x.
            // This gives the heap its domed top.
            const double y = baseY - r * rng.uniform(0.2, 1.1) * (1.0 - std::abs(x - cx) / w * 0.6);
            const QColor white = mix(QColor(255, 255, 255), a.sun, 0.15);
            // The gradient's centre is moved up and left while the ellipse stays put. The upper
            // left rim is therefore reached before the gradient has faded and stays crisp, while
            // the lower right melts away.
            QRadialGradient g(QPointF(x - r * 0.2, y - r * 0.3), r * 1.1);
            g.setColorAt(0.0, withAlpha(white, 235));
            g.setColorAt(0.6, withAlpha(mix(white, shade, 0.25), 160));
            g.setColorAt(1.0, withAlpha(shade, 0));
            p.setPen(Qt::NoPen);
            p.setBrush(g);
            p.drawEllipse(QPointF(x, y), r * 1.1, r * 1.1);
        }
    }
}

// Covers the upper sky with dark overlapping masses, then lays thin bright streaks over them near
// the sun. The streaks must come second, or the masses would hide them.
void paintStormClouds(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a,
                      Rng& rng) {
    const double s = frame.width() / 1024.0;
    const double skyHeight = horizonY - frame.top();
    // Uses the same mapping as paintSky, so the lit edges gather where the glow was painted. The y
    // part is a fraction of the sky's height, not of the frame's: 0.5 lies halfway down to the
    // horizon.
    const QPointF sun(frame.left() + a.sunAt.x() * frame.width(),
                      frame.top() + a.sunAt.y() * skyHeight);
    for (int i = 0; i < 70; ++i) {
        const double x = frame.left() + rng.uniform(-0.1, 1.1) * frame.width();
        // The power crowds the clouds toward the top: a draw of 0.25 becomes 0.125, and with the
        // factor 0.62 lands at about 8% of the sky's height.
        const double y = frame.top() + std::pow(rng.unit(), 1.5) * 0.62 * skyHeight;
        const double r = rng.uniform(50.0, 140.0) * s;
        // Edges that face the hidden sun are lit.
        const double near =
            std::clamp(1.0 - std::hypot(x - sun.x(), y - sun.y()) / (400.0 * s), 0.0, 1.0);
        // Away from the sun near is 0 and the mix stays at 0.2; close to it the mix can reach 0.7.
        // The extra random factor keeps neighbouring clouds from lighting up evenly.
        const QColor body =
            mix(QColor(52, 56, 66), QColor(150, 140, 130), 0.2 + 0.5 * near * rng.unit());
        QRadialGradient g(QPointF(x, y - r * 0.2), r);
        g.setColorAt(0.0, withAlpha(body, 200));
        g.setColorAt(0.7, withAlpha(body, 120));
        g.setColorAt(1.0, withAlpha(body, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The ellipse is flatter than its round gradient, so its top is cut while still fairly
        // opaque and shows a firm edge, while the left and right ends fade out.
        p.drawEllipse(QPointF(x, y), r, r * 0.7);
    }
    // Cloud edges near the hidden sun catch its light.
    for (int i = 0; i < 14; ++i) {
        const double x = sun.x() + rng.uniform(-260, 260) * s;
        const double y = sun.y() - rng.uniform(10, 70) * s;
        softEllipse(p, QPointF(x, y), rng.uniform(80, 160) * s, rng.uniform(10, 22) * s,
                    withAlpha(mix(a.sun, QColor(255, 255, 255), 0.2), 70));
    }
}

// A gently curved stroke, for trunks and branches.
void curvedStroke(QPainter& p, QPointF from, QPointF to, double bend, double width,
                  const QColor& colour) {
    // The stroke is a quadratic curve whose control point is pushed sideways from the middle of
    // the line.
    const QPointF mid = (from + to) / 2.0;
    const QPointF d = to - from;
    // The normal has the length of the stroke, so bend is a fraction of that length and its sign
    // picks the side. From (0, 0) to (0, -100) the normal is (100, 0); a bend of 0.2 moves the
    // control point 20 to the right and the curve's middle by 10.
    const QPointF normal(-d.y(), d.x());
    QPainterPath path(from);
    path.quadTo(mid + normal * bend, to);
    // The pen and the empty brush stay set on return, so callers that fill shapes afterwards have
    // to set both again.
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

// The places to draw a blob of radius r at on a repeating tile: its own, and its copies on
// the far side of every edge it crosses.
std::vector<QPointF> wrapped(QPointF at, double r, int tile) {
    std::vector<QPointF> copies;
    // One step in each direction is enough as long as r is smaller than the tile; a larger blob
    // would reach past the neighbouring tile too.
    for (const int dx : {-tile, 0, tile}) {
        for (const int dy : {-tile, 0, tile}) {
            const QPointF c = at + QPointF(dx, dy);
            // Keeps the copies whose bounding square touches the tile. With tile 64 and r 6, a
            // blob at (2, 30) is kept there and again at (66, 30), since 66 - 6 is below 64. A
            // blob in a corner gives four places.
            if (c.x() + r > 0 && c.x() - r < tile && c.y() + r > 0 && c.y() - r < tile) {
                copies.push_back(c);
            }
        }
    }
    return copies;
}

// A tile of round tree crowns, each dark with a lit upper side, that repeats seamlessly: a wood
// is one fill with it instead of hundreds of separate crowns.
QBrush woodsTexture(const QColor& dark, const QColor& light, double radius, Rng& rng) {
    constexpr int kTile = 64;
    constexpr double kCrown = 6.0; // crown radius inside the tile
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    // The gaps between crowns show this fill, so it is darker than the crowns are and reads as
    // shade between the trees.
    tile.fill(scaled(dark, 0.75));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    std::vector<QPointF> spots;
    for (int i = 0; i < 70; ++i) {
        spots.emplace_back(rng.uniform(0, kTile), rng.uniform(0, kTile));
    }
    // Upper crowns first, so lower (nearer) ones overlap them.
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (const QPointF& c : spots) {
        // Radius and colour are drawn once per crown, before the loop over its copies. Drawing
        // them per copy would make the two halves of a crown differ where the tiles meet.
        const double r = kCrown * rng.uniform(0.75, 1.25);
        const QColor body = scaled(dark, rng.uniform(0.85, 1.1));
        for (const QPointF& at : wrapped(c, r, kTile)) {
            p.setBrush(body);
            p.drawEllipse(at, r, r * 0.9);
            p.setBrush(withAlpha(light, 150));
            p.drawEllipse(at + QPointF(-0.25 * r, -0.3 * r), r * 0.5, r * 0.45);
        }
    }
    // Painting has to be finished before the image is handed to the brush as its texture.
    p.end();
    QBrush brush(tile);
    // Scales the tile so that its crowns get the wanted radius: for radius 3 the scale is 0.5, and
    // the tile of 64 repeats every 32 pixels.
    brush.setTransform(QTransform::fromScale(radius / kCrown, radius / kCrown));
    return brush;
}

// Outlines one field as a band that follows the ridge, from off0 to off1 pixels below it. The
// upper edge runs left to right and the lower one back, so the path closes without crossing
// itself.
QPainterPath fieldCell(const Ridge& ridge, double x0, double x1, double slant0, double slant1,
                       double off0, double off1, double tilt) {
    QPainterPath cell;
    const int steps = 16;
    auto edgePoint = [&](double t, double off) {
        // The sides lean with depth below the ridge: a slant of 0.5 moves the border 50 pixels to
        // the right at an offset of 100. Columns that share a border must pass the same x and
        // slant for it.
        const double xl = x0 + slant0 * off;
        const double xr = x1 + slant1 * off;
        const double x = xl + (xr - xl) * t;
        // The ridge is read at the leaned x, so the edge keeps following the hill there; tilt then
        // adds a steady rise or fall measured from x0.
        return QPointF(x, ridge.at(x) + off + tilt * (x - x0));
    };
    cell.moveTo(edgePoint(0.0, off0));
    for (int i = 1; i <= steps; ++i) {
        cell.lineTo(edgePoint(static_cast<double>(i) / steps, off0));
    }
    // Starting at steps, not one before it, puts in the lower right corner; the jump from the
    // upper right corner to it forms the field's right side.
    for (int i = steps; i >= 0; --i) {
        cell.lineTo(edgePoint(static_cast<double>(i) / steps, off1));
    }
    cell.closeSubpath();
    return cell;
}

// A brush of soft parallel stripes, spacing pixels apart and turned by angle (radians); painting
// rows with one textured fill is much cheaper than stroking lines under a clip path.
QBrush stripes(const QColor& colour, double spacing, double coverage, double angle) {
    constexpr int kPeriod = 16;
    QImage tile(kPeriod, kPeriod, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < kPeriod; ++x) {
        // The distance from the tile's middle column, scaled to 0..1. Taking pixel centres makes
        // both halves alike: columns 7 and 8 both give 0.0625, columns 0 and 15 both give 0.9375.
        const double centre = std::abs(x + 0.5 - kPeriod / 2.0) / (kPeriod / 2.0); // 0 mid, 1 edge
        // The factor 4 gives the stripe soft sides. At coverage 0.5, columns 6 to 9 are full, 5
        // and 10 get 0.75, 4 and 11 get 0.25 and the rest nothing, so about half of the period is
        // painted.
        const double alpha = std::clamp((coverage - centre) * 4.0, 0.0, 1.0);
        const QColor c = withAlpha(colour, static_cast<int>(colour.alpha() * alpha));
        for (int y = 0; y < kPeriod; ++y) {
            // setPixel stores the value as it is, and this image format expects colour channels
            // already multiplied by alpha. Without the conversion the soft sides would come out
            // too bright.
            tile.setPixel(x, y, qPremultiply(c.rgba()));
        }
    }
    QBrush brush(tile);
    // Unturned, the stripes run down the page, so an angle near 0 gives upright rows and one near
    // half of pi gives level rows. A spacing of 8 scales the 16 pixel period by 0.5.
    QTransform t;
    t.rotateRadians(angle);
    t.scale(spacing / kPeriod, spacing / kPeriod);
    brush.setTransform(t);
    return brush;
}

// What fills one cell of a hill. Woods take a texture shared by the whole hill, while the other
// kinds work out their colours cell by cell in paintField.
enum class FieldKind { Vineyard, Woods, Crop, Meadow };

// The woods of a hill, in the colours of its season and distance.
QBrush woodsFor(const HillStyle& st, const Atmosphere& a, const Foliage& f, double s, Rng& rng) {
    // Snow overrides the season's colour, and autumn is asked before bare; the choice of the light
    // colour below keeps the same order.
    QColor dark = f.autumn ? QColor(92, 80, 38) : f.bare ? QColor(84, 72, 60) : QColor(50, 74, 38);
    if (st.snow) {
        dark = QColor(78, 72, 70);
    }
    const QColor light = st.snow    ? QColor(220, 224, 232)
                         : f.autumn ? QColor(190, 130, 50)
                                    : mix(dark, QColor(130, 150, 80), 0.4);
    // Crowns shrink with distance, and the floor keeps them from dissolving into noise. At s 1 and
    // distance 0.4 the radius is 6.5 * 0.78, about 5.1.
    const double r = std::max(2.5, 6.5 * s * (1.0 - 0.55 * st.distance));
    return woodsTexture(a.land(dark, st.distance), a.land(light, st.distance), r, rng);
}

// One draw is compared with rising bounds, so the shares are the gaps between them: 42% vineyard,
// 18% woods, 22% crop and 18% meadow. A new kind has to take its share from one of these gaps.
FieldKind pickField(Rng& rng) {
    const double u = rng.unit();
    if (u < 0.42) {
        return FieldKind::Vineyard;
    }
    if (u < 0.6) {
        return FieldKind::Woods;
    }
    if (u < 0.82) {
        return FieldKind::Crop;
    }
    return FieldKind::Meadow;
}

// Fills one cell, with the stripes of vineyards and crops laid over the ground colour. Colours
// made here pass through a.land with the hill's distance; the woods brush arrives with that
// already done by woodsFor.
void paintField(QPainter& p, const QPainterPath& cell, FieldKind kind, const QBrush& woods,
                const HillStyle& st, const Atmosphere& a, const Foliage& f, Rng& rng, double s) {
    const double d = st.distance;
    const double shade = rng.uniform(0.9, 1.08);
    p.setPen(Qt::NoPen);
    switch (kind) {
    case FieldKind::Vineyard: {
        const QColor ground = st.snow ? QColor(232, 236, 242) : mix(f.grass, f.earth, 0.45);
        p.fillPath(cell, a.land(scaled(ground, shade), d));
        // The first match wins: snow, then autumn, then bare. In autumn a leaf colour is drawn for
        // the whole field, so vineyards side by side can differ in colour.
        const QColor row = st.snow    ? QColor(90, 78, 70)
                           : f.autumn ? f.autumnLeaves[static_cast<std::size_t>(rng.below(4))]
                           : f.bare   ? f.leafDark
                                      : scaled(f.leafDark, 0.9);
        // Rows close up with scale and distance, but not below 2.6 pixels, where stripes would
        // blur into a flat tone. At s 1 and distance 0.5 the factor is 0.775, which gives about
        // 3.9 to 6.2.
        const double spacing = std::max(2.6, rng.uniform(5.0, 8.0) * s * (1.0 - 0.45 * d));
        // Rows run down the slope, or across it along the contour.
        const double angle =
            rng.chance(0.6) ? rng.uniform(-0.55, 0.55) : kPi / 2 + rng.uniform(-0.12, 0.12);
        // Leafless or snowy rows cover a quarter of the spacing, leafy ones half, so more ground
        // shows between the vines in winter.
        p.fillPath(cell, stripes(a.land(row, d), spacing, f.bare || st.snow ? 0.25 : 0.5, angle));
        break;
    }
    case FieldKind::Woods:
        p.fillPath(cell, woods);
        break;
    case FieldKind::Crop: {
        QColor colour = f.grassDry;
        // The test on leafLight tells spring from summer through the palette itself: foliageFor
        // gives it a green of 212 in spring and 173 in summer. Changing those colours across the
        // bound of 190 changes the crop as well.
        if (f.autumn || f.bare) {
            colour = mix(f.earth, QColor(150, 110, 80), 0.3); // ploughed
        } else if (f.leafLight.green() > 190) {
            colour = QColor(140, 180, 80); // young wheat
        }
        // Snow comes last, so it replaces whatever colour the season chose.
        if (st.snow) {
            colour = QColor(240, 243, 248);
        }
        p.fillPath(cell, a.land(scaled(colour, shade), d));
        // Crop rows are finer than vine rows and lie close to level; they are only a darker tone
        // of the ground, so the field keeps one hue.
        const double spacing = std::max(2.0, rng.uniform(3.0, 5.0) * s * (1.0 - 0.4 * d));
        p.fillPath(cell, stripes(a.land(scaled(colour, 0.8), d), spacing, 0.3,
                                 kPi / 2 + rng.uniform(-0.15, 0.15)));
        break;
    }
    case FieldKind::Meadow: {
        const QColor colour = st.snow ? QColor(236, 240, 246) : scaled(f.grass, shade * 1.05);
        p.fillPath(cell, a.land(colour, d));
        break;
    }
    }
}

// A tile of small overlapping leaves that repeats seamlessly; filling a hedge with it gives the
// whole wall a leafy surface for the price of one fill, and the painted leaves on top add depth.
QBrush leafTexture(const Atmosphere& a, const Foliage& f, Rng& rng) {
    constexpr int kTile = 96;
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    // The base is darker than most of the leaves painted over it, so the gaps between them read as
    // the inside of the hedge.
    const QColor base = f.autumn ? scaled(f.leafMid, 0.6) : scaled(f.leafDark, 0.85);
    tile.fill(a.land(base, 0.05));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const QPointF at(rng.uniform(0, kTile), rng.uniform(0, kTile));
        const double r = rng.uniform(3.0, 7.0);
        QColor leaf = scaled(f.leaf(rng), rng.uniform(0.6, 1.0));
        // The distance 0.05 is the one paintRow uses for its separate leaves, so texture and
        // leaves get the same share of haze.
        p.setBrush(a.land(leaf, 0.05));
        // Drawn again across every edge it crosses, so the tile wraps without seams.
        for (const QPointF& copy : wrapped(at, r, kTile)) {
            p.drawEllipse(copy, r, r * 0.8);
        }
    }
    p.end();
    return QBrush(tile);
}

} // namespace

// Brightness and tint come first and haze last, so far ground drifts to the plain haze colour, not
// to a tinted one. The clamp allows any distance: 0.5 mixes in 41% haze, and 1 or more mixes in
// 82%, which leaves a trace of the ground's own colour.
QColor Atmosphere::land(const QColor& base, double distance) const {
    QColor c = scaled(base, brightness);
    c = mix(c, tint, tintAmount);
    return mix(c, haze, std::clamp(distance, 0.0, 1.0) * 0.82);
}

// The lists below are positional and have to follow the member order of Atmosphere. Several
// neighbouring members share a type, so two swapped colours would still compile.
Atmosphere atmosphereFor(Mood mood) {
    Atmosphere a;
    using C = Atmosphere::Clouds;
    switch (mood) {
    case Mood::Morning:
        a = {QColor(104, 150, 206),
             QColor(170, 199, 228),
             QColor(244, 220, 190),
             QColor(255, 226, 170),
             QPointF(0.18, 0.86),
             true,
             QColor(228, 220, 206),
             QColor(255, 220, 176),
             0.08,
             1.0,
             C::Puffs};
        break;
    case Mood::Noon:
        // The sun's y of -0.3 lies above the frame, so just the lower part of its glow reaches
        // into the picture and no disc is asked for.
        a = {QColor(44, 106, 190),
             QColor(118, 172, 226),
             QColor(214, 230, 242),
             QColor(255, 248, 226),
             QPointF(0.82, -0.3),
             false,
             QColor(196, 214, 230),
             QColor(255, 255, 255),
             0.0,
             1.04,
             C::Puffs};
        break;
    case Mood::Evening:
        // The tint amount of 0.2 is the one value here above 0.15, the bound at which paintRow
        // lights the top leaves with the sun's colour.
        a = {QColor(42, 46, 96),
             QColor(146, 92, 122),
             QColor(246, 182, 108),
             QColor(255, 196, 124),
             QPointF(0.68, 0.9),
             true,
             QColor(196, 136, 124),
             QColor(255, 150, 84),
             0.2,
             0.8,
             C::Streaks};
        break;
    case Mood::Mist:
        a = {QColor(146, 168, 194),
             QColor(196, 206, 216),
             QColor(238, 232, 220),
             QColor(255, 242, 210),
             QPointF(0.3, 0.55),
             true,
             QColor(230, 228, 222),
             QColor(232, 228, 220),
             0.12,
             1.0,
             C::None};
        break;
    case Mood::Cold:
        a = {QColor(70, 122, 190),
             QColor(156, 188, 222),
             QColor(228, 236, 242),
             QColor(255, 250, 236),
             QPointF(0.25, 0.3),
             false,
             QColor(214, 224, 236),
             QColor(208, 220, 236),
             0.1,
             1.0,
             C::Puffs};
        break;
    case Mood::Storm:
        // The sun has no disc in this mood, yet its place still matters: paintSky centres the glow
        // there and paintStormClouds lights the clouds around it.
        a = {QColor(56, 64, 78),
             QColor(110, 118, 132),
             QColor(232, 202, 146),
             QColor(255, 226, 160),
             QPointF(0.62, 0.5),
             false,
             QColor(150, 156, 164),
             QColor(128, 138, 150),
             0.12,
             0.86,
             C::Storm};
        break;
    }
    return a;
}

// Gives a fresh random colour at each call, so a caller that wants one leaf drawn several times
// alike has to keep the result.
QColor Foliage::leaf(Rng& rng) const {
    // Relies on autumnLeaves holding its four colours whenever the flag is on; foliageFor sets the
    // two together.
    if (autumn) {
        return scaled(autumnLeaves[static_cast<std::size_t>(rng.below(4))], rng.uniform(0.8, 1.1));
    }
    // Mostly mid greens; the odd light leaf catches the sun.
    return rng.chance(0.15) ? mix(leafMid, leafLight, rng.unit())
                            : mix(leafDark, leafMid, rng.unit());
}

// Sets the palette of one season. The two flags are turned on for their own season, and painters
// branch on them rather than on the season.
Foliage foliageFor(Season season) {
    Foliage f;
    switch (season) {
    case Season::Spring:
        f.grass = QColor(134, 173, 79);
        f.grassDry = QColor(167, 183, 96);
        f.leafDark = QColor(77, 122, 44);
        f.leafMid = QColor(120, 168, 62);
        f.leafLight = QColor(176, 212, 99);
        f.earth = QColor(139, 109, 74);
        break;
    case Season::Summer:
        f.grass = QColor(114, 144, 63);
        f.grassDry = QColor(194, 169, 100);
        f.leafDark = QColor(46, 85, 34);
        f.leafMid = QColor(79, 125, 47);
        f.leafLight = QColor(134, 173, 73);
        f.earth = QColor(156, 123, 82);
        break;
    case Season::Autumn:
        f.grass = QColor(127, 139, 74);
        f.grassDry = QColor(179, 154, 90);
        f.leafDark = QColor(107, 74, 34);
        f.leafMid = QColor(183, 131, 44);
        f.leafLight = QColor(220, 176, 70);
        f.earth = QColor(125, 96, 67);
        f.autumnLeaves = {QColor(178, 72, 42), QColor(201, 138, 42), QColor(221, 179, 61),
                          QColor(140, 143, 53)};
        f.autumn = true;
        break;
    case Season::Winter:
        f.grass = QColor(141, 140, 102);
        f.grassDry = QColor(168, 156, 116);
        f.leafDark = QColor(78, 63, 49);
        f.leafMid = QColor(110, 90, 68);
        f.leafLight = QColor(138, 116, 88);
        f.earth = QColor(120, 99, 76);
        // This flag makes VineyardView::paint draw leafless rows, for which leafDark serves as the
        // colour of the wood.
        f.bare = true;
        break;
    }
    return f;
}

// Sums several sine waves, each shorter and weaker than the one before on average: the first gives
// the broad hill, the others its smaller bumps. Everything random is drawn here, so at() returns
// the same height for the same x each time.
Ridge::Ridge(Rng& rng, double base, double amplitude, double wavelength)
    : base_(base), amplitude_(amplitude) {
    double total = 0.0;
    for (std::size_t i = 0; i < wave_.size(); ++i) {
        // The divisor is 1 for the first wave, 2.1 for the second and 3.2 for the third, so with a
        // wavelength of 420 the second is about 200 long before its random factor.
        const double length =
            wavelength * rng.uniform(0.6, 1.3) / (1.0 + 1.1 * static_cast<double>(i));
        wave_[i] = 2.0 * kPi / length;
        phase_[i] = rng.uniform(0.0, 2.0 * kPi);
        weight_[i] = rng.uniform(0.6, 1.0) / (1.0 + 1.8 * static_cast<double>(i));
        total += weight_[i];
    }
    // After this the weights add up to 1, so the sum in at() stays within -1..1 and the ridge
    // within amplitude of its base. The total cannot be zero, as each weight drawn above is
    // positive.
    for (double& w : weight_) {
        w /= total;
    }
}

// Works for any x, also outside the frame, which fieldCell and area depend on.
double Ridge::at(double x) const {
    double y = 0.0;
    for (std::size_t i = 0; i < wave_.size(); ++i) {
        y += weight_[i] * std::sin(wave_[i] * x + phase_[i]);
    }
    // Screen y grows downward, so a positive wave is subtracted to lift the ridge: base 300,
    // amplitude 40 and y 0.5 give 280.
    return base_ - amplitude_ * y;
}

// Walks the span in steps of one pixel and keeps the smallest y, which is the highest ground. On a
// tie the leftmost x stays, and an empty span returns x0.
double Ridge::peakIn(double x0, double x1) const {
    double best = x0;
    for (double x = x0; x <= x1; x += 1.0) {
        if (at(x) < at(best)) {
            best = x;
        }
    }
    return best;
}

// The ground below the ridge as a closed path. It reaches 4 pixels beyond the sides and the
// bottom, so its smoothed outline falls outside the picture.
QPainterPath Ridge::area(const QRectF& frame) const {
    QPainterPath path;
    path.moveTo(frame.left() - 4, frame.bottom() + 4);
    for (double x = frame.left() - 4; x < frame.right() + 4; x += 3.0) {
        path.lineTo(x, at(x));
    }
    // The loop stops short of the right end unless its steps of 3 happen to fit, so the end point
    // is added by itself; without it the last stretch would be cut off at a slant.
    path.lineTo(frame.right() + 4, at(frame.right() + 4));
    path.lineTo(frame.right() + 4, frame.bottom() + 4);
    path.closeSubpath();
    return path;
}

// Works from back to front: gradient, glow, clouds, then the sun's disc. The ground is expected to
// be painted later, over the part below the horizon.
void paintSky(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a, Rng& rng) {
    const double skyHeight = horizonY - frame.top();
    // The gradient ends at the horizon, but the whole frame is filled, so everything below carries
    // the horizon colour until ground covers it.
    QLinearGradient g(0, frame.top(), 0, horizonY);
    g.setColorAt(0.0, a.skyTop);
    g.setColorAt(0.55, a.skyMid);
    g.setColorAt(1.0, a.skyHorizon);
    p.fillRect(frame, g);

    const QPointF sun(frame.left() + a.sunAt.x() * frame.width(),
                      frame.top() + a.sunAt.y() * skyHeight);
    // The glow is painted whether or not the disc is visible, and before the clouds, so they stand
    // out against it.
    QRadialGradient glow(sun, frame.width() * 0.6);
    glow.setColorAt(0.0, withAlpha(a.sun, 170));
    glow.setColorAt(0.2, withAlpha(a.sun, 80));
    glow.setColorAt(1.0, withAlpha(a.sun, 0));
    p.fillRect(frame, glow);

    using C = Atmosphere::Clouds;
    switch (a.clouds) {
    case C::Streaks:
        paintStreakClouds(p, frame, horizonY, a, rng);
        break;
    case C::Puffs:
        paintPuffClouds(p, frame, horizonY, a, rng, 4 + rng.below(4));
        break;
    case C::Storm:
        paintStormClouds(p, frame, horizonY, a, rng);
        break;
    case C::None:
        break;
    }

    if (a.sunVisible) {
        // The wanted sun radius, about 29 pixels in a frame 1024 wide. The gradient reaches 2.2
        // times as far, which leaves room for a halo around the disc.
        const double r = frame.width() * 0.028;
        QRadialGradient disc(sun, r * 2.2);
        disc.setColorAt(0.0, QColor(255, 252, 240));
        disc.setColorAt(0.4, withAlpha(mix(a.sun, QColor(255, 255, 255), 0.5), 250));
        // The steep drop from 250 to 150 between stops 0.4 and 0.47 draws the sun's edge: on a
        // gradient of 2.2 r they lie at 0.88 r and 1.03 r.
        disc.setColorAt(0.47, withAlpha(a.sun, 150));
        disc.setColorAt(1.0, withAlpha(a.sun, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(sun, r * 2.2, r * 2.2);
    }
}

// Paints the hill's body, its fields, a shading over both, and for far hills without fields a line
// of trees. The fields are not clipped to the hill; they stay on it because their cells hang from
// the same ridge.
void paintHill(QPainter& p, const QRectF& frame, const Ridge& ridge, const HillStyle& st,
               const Atmosphere& a, const Foliage& f, Rng& rng) {
    const QPainterPath hill = ridge.area(frame);
    // The highest point of the ridge within the frame; both gradients start from it.
    const double crest = hill.boundingRect().top();
    const QColor base = st.snow ? QColor(238, 242, 248) : f.grass;
    QLinearGradient g(0, crest, 0, frame.bottom());
    g.setColorAt(0.0, a.land(scaled(base, 1.06), st.distance));
    // The foot gets less distance than the crest, since the near side of a hill lies closer to the
    // eye and carries less haze.
    g.setColorAt(1.0, a.land(scaled(base, 0.8), st.distance * 0.7));
    p.setPen(Qt::NoPen);
    p.fillPath(hill, g);

    const double s = frame.width() / 1024.0 * st.detail;
    if (st.fields) {
        // Built once and shared by the wooded cells of this hill, because painting the texture
        // tile costs far more than filling with it.
        const QBrush woods = woodsFor(st, a, f, s, rng);
        // A random start left of the frame keeps the first field border from lining up with the
        // picture's edge.
        double x0 = frame.left() - rng.uniform(0, 120) * s;
        double slant0 = rng.uniform(-0.6, 0.6);
        while (x0 < frame.right()) {
            const double x1 = x0 + rng.uniform(110, 300) * s;
            const double slant1 = rng.uniform(-0.6, 0.6);
            // Half a pixel below the ridge, so the hill's own edge stays visible along the crest.
            double off0 = 0.5;
            for (int band = 0; band < 12; ++band) {
                // Bands below the first are half as tall again, because ground lower on the hill
                // is nearer: 35 to 110 for the first and 52.5 to 165 for the others, at s 1.
                const double off1 = off0 + rng.uniform(35, 110) * s * (band == 0 ? 1.0 : 1.5);
                const bool last = band == 11;
                const double tilt = rng.uniform(-0.08, 0.08);
                const QPainterPath cell =
                    fieldCell(ridge, x0, x1, slant0, slant1, off0, off1, tilt);
                paintField(p, cell, pickField(rng), woods, st, a, f, rng, s);
                // A hedgerow now and then along the lower edge of a field.
                if (rng.chance(0.35) && !last) {
                    const double r = std::max(1.6, 3.5 * s * (1.0 - 0.5 * st.distance));
                    const QColor dark =
                        a.land(st.snow ? QColor(70, 64, 60) : QColor(46, 66, 34), st.distance);
                    p.setPen(Qt::NoPen);
                    // Crowns of radius r set 1.3 r apart overlap into one hedge. Each is lifted by
                    // half its radius so that it stands on the border instead of straddling it.
                    for (double x = x0; x < x1; x += r * 1.3) {
                        const double y = ridge.at(x) + off1 + tilt * (x - x0);
                        p.setBrush(scaled(dark, rng.uniform(0.85, 1.15)));
                        p.drawEllipse(QPointF(x, y - r * 0.5), r, r * 0.9);
                    }
                }
                // Both corners have to be below the frame, as the ridge may slope and leave one
                // side still in view. The margin of 20 allows for the tilt, which can raise an
                // edge again.
                if (ridge.at(x0) + off1 > frame.bottom() + 20 &&
                    ridge.at(x1) + off1 > frame.bottom() + 20) {
                    break;
                }
                off0 = off1;
            }
            // The next column takes over this border with its slant, so the two meet without a gap
            // or an overlap at any depth.
            x0 = x1;
            slant0 = slant1;
        }
    }
    // Light from the crest, shade at the foot: gives the hill its roundness.
    QLinearGradient shade(0, crest, 0, crest + frame.height() * 0.45);
    // Laid over the fields as well as the hill, which ties the patches together into one rounded
    // form.
    shade.setColorAt(0.0, withAlpha(a.sun, 36));
    shade.setColorAt(0.15, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 60));
    p.fillPath(hill, shade);

    // A fringe of trees on the crest of far hills.
    if (!st.fields && st.distance > 0.35) {
        const double r = 2.2 * s;
        p.setPen(Qt::NoPen);
        const QColor trees =
            a.land(st.snow ? QColor(120, 120, 130) : QColor(60, 80, 50), st.distance);
        // With steps of 1.6 r and a tree at just over half of them, the fringe breaks up into
        // clumps and gaps.
        for (double x = frame.left(); x < frame.right(); x += r * 1.6) {
            if (rng.chance(0.55)) {
                p.setBrush(trees);
                p.drawEllipse(QPointF(x, ridge.at(x) + r * 0.4), r * rng.uniform(0.8, 1.3), r);
            }
        }
    }
}

// The fog fades in from y - thickness, is densest at y and thins to a third at y + thickness. That
// last value continues to the frame's bottom, so nearer ground stays slightly veiled.
void paintFog(QPainter& p, const QRectF& frame, double y, double thickness, const QColor& colour,
              int alpha) {
    QLinearGradient g(0, y - thickness, 0, y + thickness);
    g.setColorAt(0.0, withAlpha(colour, 0));
    g.setColorAt(0.5, withAlpha(colour, alpha));
    g.setColorAt(1.0, withAlpha(colour, alpha / 3));
    // The rectangle starts at y - thickness, so its height is the bottom less that: with y 400,
    // thickness 50 and bottom 600 it runs 250 pixels from 350 down.
    p.fillRect(QRectF(frame.left(), y - thickness, frame.width(), frame.bottom() - y + thickness),
               g);
}

// Traces a ragged flame shape standing on base, then adds tufts. A negative side means light from
// the left; otherwise the right side is lit.
void paintCypress(QPainter& p, QPointF base, double height, const QColor& body, int side,
                  Rng& rng) {
    const double width = height * rng.uniform(0.15, 0.2);
    const int steps = 24;
    QPainterPath path;
    // The right outline is found on the way up but needed on the way down, so it is kept here and
    // walked backwards once the left side is done.
    std::vector<QPointF> right;
    path.moveTo(base + QPointF(-width * 0.12, 0));
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        // Half the width as a share of the full one: about 0.41 at the foot, some 0.82 a little
        // below the middle and 0 at the tip. The tufts below repeat this formula and have to
        // change with it to stay inside the tree.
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
    g.setColorAt(0.0, side < 0 ? lit : dark);
    g.setColorAt(1.0, side < 0 ? dark : lit);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawPath(path);
    // Tufts of foliage break the smooth outline.
    if (height > 30) {
        // The number grows with size, 20 for a tree 120 high, so the density looks alike; small
        // trees go without, as tufts would be lost on them.
        const int tufts = static_cast<int>(height / 6);
        for (int i = 0; i < tufts; ++i) {
            const double t = rng.uniform(0.05, 0.9);
            const double profile =
                std::pow(std::sin(kPi * (0.1 + 0.9 * t)), 0.75) * (1.0 - 0.4 * t);
            const double x = base.x() + rng.uniform(-0.45, 0.45) * width * profile;
            const double y = base.y() - t * height;
            // Says how far to which side a tuft sits. Its product with side is positive on the
            // sunlit half, which matches the gradient of the body; the tiny addend keeps the
            // division defined.
            const double lean = (x - base.x()) / (width * 0.5 + 1e-6);
            p.setBrush(withAlpha(lean * side > 0 ? lit : dark, 140));
            p.drawEllipse(QPointF(x, y), width * 0.16, width * 0.1);
        }
    }
}

// Built from back to front: ground shadow, two stems, five branches, then the leaves, which hide
// the upper ends of the branches.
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
        const QPointF from = base + QPointF(rng.uniform(-0.12, 0.1) * height, -height * 0.38);
        const QPointF to =
            base + QPointF(rng.uniform(-0.45, 0.45) * height, -height * rng.uniform(0.55, 0.75));
        curvedStroke(p, from, to, rng.uniform(-0.2, 0.2), w * 0.4, bark);
    }
    const QPointF crown = base - QPointF(0, height * 0.68);
    const std::array<QColor, 4> leaves{QColor(111, 125, 85), QColor(143, 156, 114),
                                       QColor(169, 179, 142), QColor(91, 103, 70)};
    // The strokes above left a pen and no brush, so the outline is switched off again and a brush
    // is set for each leaf.
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 90; ++i) {
        const double ang = rng.uniform(0.0, 2.0 * kPi);
        // The square root spreads the leaves evenly over the crown's area; using the draw itself
        // would crowd them in the middle. A draw of 0.25 lands halfway out.
        const double rad = std::sqrt(rng.unit());
        const double x = std::cos(ang) * rad * height * 0.5;
        const double y = std::sin(ang) * rad * height * 0.28;
        // Leaves higher up and towards the light look silvery.
        const double lightness =
            std::clamp(0.5 - y / (height * 0.56) - x / (height * 1.5), 0.0, 1.0);
        // Lightness is 1 at the top of the crown, where y is -0.28 of the height, and 0 at its
        // bottom. Places on the left gain up to a third more, so the light is taken to come from
        // the upper left.
        const QColor c = mix(leaves[static_cast<std::size_t>(rng.below(4))], QColor(200, 206, 180),
                             lightness * 0.4);
        p.setBrush(withAlpha(a.land(c, distance), 220));
        p.drawEllipse(crown + QPointF(x, y), height * rng.uniform(0.05, 0.1),
                      height * rng.uniform(0.04, 0.08));
    }
}

// Paints a house whose front wall has its foot centred on base. Sizes are fractions of w, so it
// scales as a whole, and the order is from back to front: wing, side wall, front, roof, tower,
// windows.
void paintFarmhouse(QPainter& p, QPointF base, double w, const HouseLook& look, const Atmosphere& a,
                    double distance, Rng& rng) {
    const double x0 = base.x() - w * 0.5;
    const double x1 = base.x() + w * 0.5;
    const double by = base.y();
    const double H = w * 0.42;
    const double yT = by - H;
    // How far the side wall reaches to the left as it recedes; the hip of the roof and the tower's
    // side use fractions of it, so the view stays consistent.
    const double dx = w * 0.3;

    // A silhouette keeps 18% of each colour before distance is applied, so walls and roof remain
    // just distinguishable against a bright sky.
    auto colour = [&](const QColor& c) {
        return look.silhouette ? a.land(mix(c, QColor(40, 30, 38), 0.82), distance)
                               : a.land(c, distance);
    };
    const QColor wall = colour(QColor(218, 196, 160));
    const QColor sideWall = colour(QColor(176, 150, 120));
    const QColor roof = colour(QColor(176, 92, 58));
    const QColor roofSide = colour(QColor(150, 78, 50));
    const QColor windowDark = look.silhouette ? QColor(30, 22, 26) : QColor(52, 42, 38);
    // Not passed through colour(), so lit windows keep glowing in a silhouette.
    const QColor windowLit(255, 206, 120);
    const QColor shutter = colour(QColor(84, 108, 76));

    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 20, 10, 70));
    p.drawEllipse(QPointF(base.x() - dx * 0.3, by), w * 0.75, w * 0.04);

    auto windowAt = [&](QPointF centre, double ww, double wh, bool arched) {
        // The chance is drawn only when lights are on, so switching them on also shifts the random
        // values used after this window.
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
            // Shutters leave a narrow strip of wall beside the opening: for ww 10 they span 5.5 to
            // 10.5 from the centre, while the pane ends at 5.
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
            // The arc fills a square of side ww at the top: it starts at the left, where the line
            // before it ended, and turns clockwise over the top to the right side. The opening has
            // to be at least half as high as it is wide.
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
        // The wing starts 2 pixels behind the front wall, which is painted later and covers the
        // overlap, so no seam can show between them.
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
    // The far end has its foot raised and its top lowered, so both edges run toward the horizon as
    // perspective asks.
    side << QPointF(x0, by) << QPointF(x0 - dx, by - w * 0.05) << QPointF(x0 - dx, yT + w * 0.035)
         << QPointF(x0, yT);
    p.setBrush(sideWall);
    p.drawPolygon(side);
    // Front wall.
    const QRectF front(x0, yT, w, H);
    p.setBrush(wall);
    p.drawRect(front);
    if (look.detailed && !look.silhouette) {
        p.save();
        // Stones near the border would stick out past the wall, so they are clipped to it; the
        // restore below lifts the clip again for the roof.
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
        // The openings climb slightly with t, as the foot of the receding wall does.
        const double top = by - H * 0.72 - w * 0.045 * t;
        p.setBrush(look.windowsLit && i == 0 ? windowLit : windowDark);
        p.drawRect(QRectF(sx - ww / 2, top, ww, w * 0.075));
    }
    // Hip roof.
    const double ov = w * 0.03;
    const double rh = w * 0.13;
    // The eaves hang over by ov on both sides and sit 1 pixel below the wall's top, which hides
    // the joint between roof and wall.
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
        for (int i = 1; i < 6; ++i) {
            const double t = i / 6.0;
            // Five courses of tiles at even steps from eave to ridge. Both ends move toward their
            // own ridge corner, so the lines shorten along with the slope.
            p.drawLine(eaveL + (ridgeL - eaveL) * t, eaveR + (ridgeR - eaveR) * t);
        }
        // The shapes that follow are plain fills, and a pen left on would outline them.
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
    // The tower's front ends halfway up the slope of the main roof, which is painted already, so
    // the tower seems to rise out of it.
    p.drawRect(QRectF(tx0, tTop, tx1 - tx0, yT - rh * 0.5 - tTop + 1));
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRect(QRectF(tx0, tTop, tx1 - tx0, w * 0.015));
    for (int i = 0; i < 3; ++i) {
        const double cx = tx0 + (tx1 - tx0) * (0.22 + 0.28 * i);
        windowAt(QPointF(cx, tTop + w * 0.05), w * 0.035, w * 0.05, true);
    }
    windowAt(QPointF((tx0 + tx1) / 2, tTop + w * 0.16), w * 0.045, w * 0.07, false);
    QPolygonF towerRoofSide;
    // The tip is moved a little to the left, toward the receding side, so the front and side faces
    // of the roof meet in perspective.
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
            // The door takes the place of the lower window in the third column. Its centre lies at
            // half its height of 0.15 w above the ground, so it stands on the base line. As it
            // goes through windowAt, it can be lit and get shutters too.
            windowAt(QPointF(cx, by - w * 0.075), w * 0.09, w * 0.15, true);
        } else {
            windowAt(QPointF(cx, by - H * 0.3), w * 0.055, w * 0.085, false);
        }
    }
}

// The focal length of 0.62 frame widths fixes the angle of view: in a frame 1000 wide, one unit
// spans 620 pixels at depth 1 and 62 at depth 10.
VineyardView::VineyardView(const QRectF& frame, double horizonY, double vanishX)
    : frame_(frame), horizonY_(horizonY), vanishX_(vanishX), focal_(frame.width() * 0.62) {}

// Maps a point of the field to the screen, with x across, y up from the ground and z away from the
// eye; z must be above 0. At an eye height of 1.6, a focal length of 620 and z 10, ground lies
// about 99 pixels below the horizon. Since skew grows with z, rows of any x meet at one point,
// vanishX_ + skew * focal_.
QPointF VineyardView::project(double x, double y, double z) const {
    return {vanishX_ + (x + skew * z - lateral) * focal_ / z, horizonY_ + (eye - y) * focal_ / z};
}

// The depth at which a row begins. Rows far to the side pass out of view early, so starting them
// deeper bounds their screen coordinates and saves work. With width 1000, focal length 620, no
// skew and 5 units to the side this is 5.6 * 620 / 1500, about 2.3; the floor of 0.7 keeps
// project() away from zero.
double VineyardView::nearestDepth(double x) const {
    return std::max(0.7, (std::abs(x - lateral) + 0.6) * focal_ /
                             (1.5 * frame_.width() + std::abs(skew) * focal_));
}

std::pair<int, int> VineyardView::rowRange() const {
    // Turned rows sweep across the view with distance: add rows on the side they come from.
    const int extra = static_cast<int>(std::ceil(std::abs(skew) * 30.0 / rowSpacing));
    // Both ends count, so loops run up to and including second. A positive skew moves rows to the
    // right with depth, so the added ones come from the left: skew 0.25 at a spacing of 2 gives
    // 3.75, rounded up to 4.
    return {-rowsEachSide - (skew > 0 ? extra : 0), rowsEachSide + 1 + (skew < 0 ? extra : 0)};
}

// Paints ground, rows and haze inside the area below farEdge, so the field ends on the ridge's
// line however far the rows run. The clip joins with one the caller may have set, and restore()
// brings that back.
void VineyardView::paint(QPainter& p, const Ridge& farEdge, const Atmosphere& a, const Foliage& f,
                         Rng& rng) const {
    const QPainterPath field = farEdge.area(frame_);
    p.save();
    p.setClipPath(field, Qt::IntersectClip);
    paintGround(p, a, f, rng);
    // Outer rows first: rows nearer the eye hide the far ends of the outer ones.
    std::vector<double> rows;
    const auto [first, last] = rowRange();
    for (int k = first; k <= last; ++k) {
        rows.push_back(k * rowSpacing);
    }
    std::sort(rows.begin(), rows.end(),
              [this](double l, double r) { return std::abs(l - lateral) > std::abs(r - lateral); });
    // One texture serves all the rows of this call, since making it takes many small fills.
    const QBrush leaves = leafTexture(a, f, rng);
    for (double x : rows) {
        if (f.bare) {
            paintBareRow(p, x, a, f, rng);
        } else {
            paintRow(p, x, leaves, a, f, rng);
        }
    }
    // Distance haze where the field meets the sky.
    const double edge = field.boundingRect().top();
    QLinearGradient haze(0, edge, 0, edge + frame_.height() * 0.14);
    haze.setColorAt(0.0, withAlpha(a.haze, 100));
    haze.setColorAt(1.0, withAlpha(a.haze, 0));
    p.fillRect(frame_, haze);
    p.restore();
}

// Lays down the grass, a strip of bare earth under each row and loose tufts. It has to run before
// the rows, which stand on these strips.
void VineyardView::paintGround(QPainter& p, const Atmosphere& a, const Foliage& f, Rng& rng) const {
    const QColor grass = youngVines > 0.5 ? f.grassDry : f.grass;
    QLinearGradient g(0, horizonY_, 0, frame_.bottom());
    g.setColorAt(0.0, a.land(mix(grass, f.earth, 0.3), 0.5));
    g.setColorAt(1.0, a.land(scaled(grass, 0.85), 0.0));
    p.fillRect(frame_, g);
    p.setPen(Qt::NoPen);
    const double zFar = 300.0;
    const auto [first, last] = rowRange();
    for (int k = first; k <= last; ++k) {
        const double x = k * rowSpacing;
        const double zNear = nearestDepth(x);
        QPolygonF strip;
        // A strip one unit wide, given by its four corners. Straight lines stay straight in
        // perspective, so no points are needed in between.
        strip << project(x - 0.5, 0, zNear) << project(x + 0.5, 0, zNear)
              << project(x + 0.5, 0, zFar) << project(x - 0.5, 0, zFar);
        p.setBrush(a.land(scaled(f.earth, rng.uniform(0.9, 1.05)), 0.1));
        // Smooth edges matter only beside the eye; elsewhere leaves hide them, and aliased
        // fills cost a fraction of smooth ones.
        p.setRenderHint(QPainter::Antialiasing, std::abs(x - lateral) < 2.0 * rowSpacing);
        p.drawPolygon(strip);
        p.setRenderHint(QPainter::Antialiasing, true);
    }
    // Tufts of grass between the rows near the eye.
    for (int i = 0; i < 420; ++i) {
        // Squaring the draw puts most tufts close to the eye, where single blades can be seen: a
        // draw of 0.5 gives depth 4.8, not 8.8.
        const double z = 0.8 + std::pow(rng.unit(), 2.0) * 16.0;
        const double x = lateral + rng.uniform(-4.0, 4.0);
        const QPointF root = project(x, 0, z);
        // The margin keeps tufts whose root is just outside the frame but whose tip may reach in.
        if (!frame_.adjusted(-20, -20, 20, 20).contains(root)) {
            continue;
        }
        const double len = 0.1 * scaleAt(z) * rng.uniform(0.5, 1.5);
        const QColor c =
            a.land(scaled(rng.chance(0.5) ? grass : f.grassDry, rng.uniform(0.75, 1.25)), 0.0);
        p.setPen(QPen(c, std::max(0.8, 0.012 * scaleAt(z)), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(root, root + QPointF(rng.uniform(-0.4, 0.4) * len, -len));
    }
}

// Paints one leafy row: trunks and posts, then a textured wall, then separate leaves and grapes
// from far to near. The wall carries the look of far stretches, where separate leaves would be too
// small to see.
void VineyardView::paintRow(QPainter& p, double x, const QBrush& leaves, const Atmosphere& a,
                            const Foliage& f, Rng& rng) const {
    // Points from the row toward the eye, so xNear is the face seen from there and xFar the hidden
    // one. Everything that sits on the visible face is offset with this sign.
    const double side = lateral > x ? 1.0 : -1.0;
    const double xNear = x + side * 0.22;
    const double xFar = x - side * 0.22;
    const double top = youngVines > 0.5 ? 0.95 : foliageTop;
    const double bottom = youngVines > 0.5 ? 0.45 : foliageBottom;
    const double zNear = nearestDepth(x);
    std::vector<double> depths;
    // Dividing by a fixed ratio makes the steps shrink toward the eye, which keeps the size of
    // leaves in proportion to the gap between steps. From 260 down to 0.7 this takes about 170
    // steps, where even steps would crowd the far end.
    for (double z = 260.0; z > zNear; z /= 1.035) {
        depths.push_back(z);
    }
    const QRectF visible = frame_.adjusted(-60, -60, 60, 60);

    p.setPen(Qt::NoPen);
    // Trunks below the leaves, posts holding the wires.
    const QColor wood = a.land(QColor(88, 70, 52), 0.05);
    for (double z = 1.1; z < 18.0; z += 1.1) {
        const double sc = scaleAt(z);
        const QPointF root = project(x, 0, z);
        if (!visible.contains(root)) {
            continue;
        }
        const QPointF head = project(x, bottom + 0.05, z);
        // Thin far trunks get a straight line, since a bend would not show and a curved path costs
        // more.
        if (sc < 60.0) {
            p.setPen(QPen(wood, std::max(0.7, 0.05 * sc)));
            p.drawLine(root, head);
        } else {
            curvedStroke(p, root, head, rng.uniform(-0.15, 0.15), 0.05 * sc, wood);
        }
    }
    for (double z = 2.0; z < 80.0; z += 6.0) {
        const QPointF root = project(x, 0, z);
        if (!visible.contains(root)) {
            continue;
        }
        p.setPen(QPen(a.land(QColor(120, 104, 84), 0.1), std::max(0.7, 0.07 * scaleAt(z))));
        p.drawLine(root, project(x, top + 0.15, z));
    }
    p.setPen(Qt::NoPen);

    // The leaf wall: its face towards the eye and its top.
    QPolygonF wall;
    // Far to near along the top of the hidden face, then back along the foot of the visible one: a
    // single outline thus takes in both the top of the hedge and its face.
    for (double z : depths) {
        wall << project(xFar, top, z);
    }
    for (auto it = depths.rbegin(); it != depths.rend(); ++it) {
        wall << project(xNear, bottom, *it);
    }
    p.setBrush(leaves);
    p.drawPolygon(wall);

    // Leaves, far to near, so nearer leaves overlap.
    const bool evening = a.tintAmount > 0.15;
    // Counts the depths that are skipped as well, so the thinning below depends on depth and not
    // on what happens to be in view.
    int sample = 0;
    for (double z : depths) {
        ++sample;
        const double sc = scaleAt(z);
        const double r = 0.12 * sc;
        // Leaves smaller than this would vanish into the texture, so far depths end here, before
        // any random draw.
        if (r < 0.6) {
            continue;
        }
        const QPointF probe = project(xNear, (top + bottom) / 2, z);
        if (!visible.adjusted(-r, -r, r, r).contains(probe)) {
            continue;
        }
        // Near the eye the leaves are large, and every depth step would paint them over one
        // another many times: thin the steps out there.
        const bool thinned = (r > 14.0 && sample % 3 != 0) || (r > 8.0 && sample % 2 != 0);
        // At r 7 each step paints 3 leaves, and at r 10 every second step paints 5. Above 14 both
        // conditions of thinned apply, so just one step in six paints, with 3 leaves.
        const int count = thinned            ? 0
                          : youngVines > 0.5 ? 2
                                             : (r < 2.0 ? 1 : (r < 8.0 ? 3 : (r < 14.0 ? 5 : 3)));
        for (int i = 0; i < count; ++i) {
            const double y = rng.uniform(bottom + 0.05, top);
            // The comparison counts as 0 or 1: leaves in the top 0.12 of the wall are moved 0.3
            // back over the hedge, so its upper side gets leaves too and not just the texture.
            const double across =
                xNear + side * rng.uniform(-0.06, 0.08) - side * 0.3 * (y > top - 0.12);
            const QPointF c = project(across, y, z * rng.uniform(0.985, 1.015));
            QColor leaf = f.leaf(rng);
            const double height = (y - bottom) / (top - bottom);
            // Shades the wall from 0.8 at its foot to 1.1 at its top, as less light reaches the
            // lower leaves.
            leaf = scaled(leaf, 0.8 + 0.3 * height);
            if (evening && height > 0.9) {
                leaf = mix(leaf, a.sun, 0.2);
            }
            leaf = a.land(leaf, 0.05);
            const double rr = r * rng.uniform(0.7, 1.3);
            if (rr > 14.0) {
                paintVineLeaf(p, c, rr * 1.5, rng.uniform(-40, 40), leaf);
            } else {
                p.setBrush(leaf);
                p.drawEllipse(c, rr, rr * 0.8);
            }
        }
        // Grapes are decided apart from the leaves, so thinned depths can still carry a bunch.
        // Being painted after the leaves of their own depth, they are covered just by those nearer
        // to the eye.
        if (grapes && z < 14.0 && rng.chance(0.28)) {
            // Inside this block top is a point on the screen and hides the row's height of the
            // same name.
            const QPointF top = project(xNear + side * 0.06, rng.uniform(0.72, 0.85), z);
            const double length = 0.17 * sc;
            const double berry = 0.012 * sc;
            // Berries from 1.6 pixels up are painted one by one; below that the bunch is a single
            // oval of about the same size.
            if (berry >= 1.6) {
                paintGrapeBunch(p, top, length, berry, grapeColour, rng);
                p.setPen(Qt::NoPen);
            } else {
                p.setBrush(a.land(grapeColour, 0.05));
                p.drawEllipse(top + QPointF(0, length * 0.4), length * 0.25, length * 0.45);
            }
        }
    }
}

// The winter form of a row: wires, posts, trunk, one arm along the wire and short canes. With no
// leaf wall to hide anything, the parts are simply painted from far to near.
void VineyardView::paintBareRow(QPainter& p, double x, const Atmosphere& a, const Foliage& f,
                                Rng& rng) const {
    const QRectF visible = frame_.adjusted(-60, -60, 60, 60);
    const QColor wood = a.land(f.leafDark, 0.05);
    const QColor post = a.land(QColor(130, 116, 96), 0.05);
    for (const double wire : {0.55, 1.05, 1.5}) {
        p.setPen(QPen(withAlpha(a.land(QColor(150, 150, 150), 0.1), 160), 0.8));
        p.drawLine(project(x, wire, nearestDepth(x)), project(x, wire, 200.0));
    }
    for (double z = 2.0; z < 150.0; z += 6.0) {
        const QPointF root = project(x, 0, z);
        if (visible.contains(root)) {
            p.setPen(QPen(post, std::max(0.7, 0.07 * scaleAt(z))));
            p.drawLine(root, project(x, 1.75, z));
        }
    }
    p.setPen(QPen(wood, 1.0));
    // Beyond depth 60 single plants are too small to show, so one line at the height of the
    // trunks' heads stands for them.
    p.drawLine(project(x, 0.55, 60.0), project(x, 0.55, 250.0));
    for (double z = 60.0; z > 0.9; z -= 1.1) {
        const double sc = scaleAt(z);
        const QPointF root = project(x, 0, z);
        if (!visible.contains(root)) {
            continue;
        }
        const QPointF head = project(x, 0.55, z);
        curvedStroke(p, root, head, rng.uniform(-0.2, 0.2), std::max(0.8, 0.06 * sc), wood);
        // The arm starts at the trunk's head and runs 0.8 deeper, less than the 1.1 between
        // plants, so each vine stays apart from its neighbour.
        curvedStroke(p, head, project(x, 0.58, z + 0.8), rng.uniform(-0.2, 0.2),
                     std::max(0.6, 0.035 * sc), wood);
        // Pruned spurs: a few short canes left on the cordon.
        const int canes = 2 + rng.below(3);
        for (int i = 0; i < canes; ++i) {
            const double zz = z + rng.uniform(0.0, 0.8);
            const QPointF from = project(x, 0.58, zz);
            const QPointF to =
                project(x + rng.uniform(-0.2, 0.2), 0.58 + rng.uniform(0.15, 0.5), zz);
            curvedStroke(p, from, to, rng.uniform(-0.2, 0.2), std::max(0.5, 0.014 * sc),
                         scaled(wood, 1.25));
        }
    }
}

// Works out the outline around the origin with the tip pointing up, then moves and turns it into
// place. Pen, brush and transform are restored, so paintRow can go on filling plain ellipses after
// a call.
void paintVineLeaf(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour) {
    // Five lobes and the deep notch where the stalk joins.
    constexpr std::array<double, 5> lobes{0.0, 1.05, -1.05, 2.1, -2.1};
    constexpr std::array<double, 5> reach{1.0, 0.9, 0.9, 0.68, 0.68};
    QPolygonF outline;
    const int steps = 56;
    for (int i = 0; i < steps; ++i) {
        // phi is 0 at the tip and reaches pi, from either side, at the stalk.
        const double phi = -kPi + 2.0 * kPi * i / steps;
        double lobe = 0.0;
        for (std::size_t k = 0; k < lobes.size(); ++k) {
            // Each lobe is a bell curve around its direction. Taking the largest instead of the
            // sum keeps neighbours from swelling one another, so the clefts between them stay.
            lobe = std::max(lobe, reach[k] * std::exp(-std::pow((phi - lobes[k]) / 0.42, 2.0)));
        }
        // Ranges from half the radius in the clefts to the full radius at the tip; the notch then
        // cuts this to a quarter right at the stalk.
        double r = radius * (0.5 + 0.5 * lobe);
        r *= 1.0 - 0.75 * std::exp(-std::pow((kPi - std::abs(phi)) / 0.28, 2.0));
        // The 56 steps and the factor 14 belong together: each step advances the sine by a quarter
        // turn, so every second point is pushed out by 4%, giving 28 teeth. Changing just one of
        // them spoils the pattern.
        r *= 1.0 + 0.04 * std::abs(std::sin(phi * 14.0));
        outline << QPointF(std::sin(phi) * r, -std::cos(phi) * r);
    }
    p.save();
    p.translate(centre);
    p.rotate(angle);
    // A darker rim under a lighter blade reads as a leaf with depth, without a costly gradient.
    p.setPen(Qt::NoPen);
    p.setBrush(scaled(colour, 0.7));
    p.drawPolygon(outline);
    if (radius > 70.0) {
        // Large leaves are seen closely enough for the blade's curve to show.
        QRadialGradient blade(QPointF(0, -radius * 0.2), radius);
        blade.setColorAt(0.0, scaled(colour, 1.18));
        blade.setColorAt(1.0, scaled(colour, 0.85));
        p.setBrush(blade);
    } else {
        p.setBrush(colour);
    }
    // The same outline at 0.9 of its size leaves the dark rim showing; the scale is undone below
    // so that the veins are measured in the leaf's full size.
    p.scale(0.9, 0.9);
    p.drawPolygon(outline);
    p.scale(1.0 / 0.9, 1.0 / 0.9);
    p.setPen(QPen(withAlpha(mix(colour, QColor(230, 230, 180), 0.35), 160),
                  std::max(0.5, radius * 0.03)));
    for (std::size_t k = 0; k < lobes.size(); ++k) {
        // The veins end at 0.85 of their lobe's reach, just inside the blade, which ends at 0.9.
        const double r = radius * (0.5 + 0.5 * reach[k]) * 0.85;
        p.drawLine(QPointF(0, 0), QPointF(std::sin(lobes[k]) * r, -std::cos(lobes[k]) * r));
    }
    p.setPen(QPen(scaled(colour, 0.7), std::max(0.8, radius * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, radius * 0.45));
    p.restore();
}

// Collects all berries first, sorts them by depth and then paints them, so that round berries
// overlap from back to front. The depth also sets how bright a berry is.
void paintGrapeBunch(QPainter& p, QPointF top, double length, double berry, const QColor& colour,
                     Rng& rng, bool bloom, double unripe) {
    struct Berry {
        QPointF at;
        double depth;
        bool green;
    };
    std::vector<Berry> berries;
    // At least 3 rows, which also keeps the division by rows - 1 below defined. A length of 100
    // with berries of 6 gives 15 rows.
    const int rows = std::max(3, static_cast<int>(length / (1.1 * berry)));
    const double wingSide = rng.chance(0.5) ? -1.0 : 1.0;
    for (int i = 0; i < rows; ++i) {
        const double t = static_cast<double>(i) / (rows - 1);
        // The bunch tapers to its tip and has a narrower shoulder: the second factor rises from
        // 0.55 at the top to 1 at t 0.15, where it joins the plain taper without a jump.
        double width = length * 0.5 * std::pow(1.0 - t, 0.7) * (t < 0.15 ? 0.55 + 3.0 * t : 1.0);
        // At t 1 the taper reaches 0; this floor still leaves room for one berry at the tip.
        width = std::max(width, berry);
        const int count = std::max(1, static_cast<int>(width / (0.75 * berry)));
        for (int j = 0; j < count; ++j) {
            const double x = top.x() + rng.uniform(-0.5, 0.5) * width;
            const double y =
                top.y() + berry + t * (length - 2 * berry) + rng.uniform(-0.35, 0.35) * berry;
            // Close to 1 on the axis and small at the sides, so berries in the middle tend to lie
            // in front, which makes the bunch look round.
            const double centred = 1.0 - std::abs(x - top.x()) / (width * 0.5 + berry);
            berries.push_back(
                {QPointF(x, y), rng.unit() * 0.6 + centred * 0.6, rng.chance(unripe)});
        }
    }
    // A small wing on one shoulder.
    for (int j = 0; j < rows * 2; ++j) {
        // The wing's depth stays below 0.5, so its berries tend to be darker and to lie behind
        // those of the main body.
        const QPointF wing = top + QPointF(wingSide * length * 0.3, length * 0.22);
        berries.push_back(
            {wing + QPointF(rng.uniform(-0.12, 0.12) * length, rng.uniform(-0.1, 0.14) * length),
             rng.unit() * 0.5, rng.chance(unripe)});
    }
    std::sort(berries.begin(), berries.end(),
              [](const Berry& l, const Berry& r) { return l.depth < r.depth; });

    // The stalk is painted before the berries, so it shows just above the bunch and through gaps.
    p.setPen(QPen(QColor(96, 84, 50), std::max(0.8, berry * 0.3), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top - QPointF(0, length * 0.12), top + QPointF(0, length * 0.5));
    p.drawLine(top + QPointF(0, length * 0.1),
               top + QPointF(wingSide * length * 0.28, length * 0.2));
    p.setPen(Qt::NoPen);
    const QColor green(150, 176, 84);
    for (const Berry& b : berries) {
        // Depth can reach 1.2, so it is capped at 1: the brightness runs from 0.55 for berries at
        // the back to 1 for those in front.
        const double shade = 0.55 + 0.45 * std::min(1.0, b.depth);
        const double r = berry * rng.uniform(0.9, 1.1);
        const QColor own = b.green ? mix(green, colour, rng.uniform(0.0, 0.35)) : colour;
        // Taken from the berry's colour before shading, so a pale berry at the back is not treated
        // as a dark one.
        const bool dark = own.lightness() < 110;
        const QColor c = scaled(own, shade);
        // Work is fitted to size: a flat dot below 2.5 pixels, two flat discs below 4, and
        // gradient with highlight from there on.
        if (r < 2.5) {
            p.setBrush(c);
            p.drawEllipse(b.at, r, r);
            continue;
        }
        if (r < 4.0) {
            // Too small for shading to show: a flat berry with a darker rim.
            p.setBrush(scaled(c, 0.55));
            p.drawEllipse(b.at, r, r);
            p.setBrush(c);
            p.drawEllipse(b.at - QPointF(r * 0.15, r * 0.15), r * 0.75, r * 0.75);
            continue;
        }
        QRadialGradient g(b.at + QPointF(-0.35 * r, -0.4 * r), r * 1.35);
        g.setColorAt(0.0, mix(c, QColor(255, 255, 255), dark ? 0.3 : 0.45));
        g.setColorAt(0.35, c);
        g.setColorAt(1.0, scaled(c, 0.45));
        p.setBrush(g);
        p.drawEllipse(b.at, r, r);
        // The pale film would not show on light berries, so it is left to dark ones.
        if (bloom && dark) {
            p.setBrush(QColor(196, 204, 226, 40));
            p.drawEllipse(b.at, r * 0.9, r * 0.9);
        }
        if (r > 2.5) {
            // The highlight weakens with the berry's shade, so berries at the back do not sparkle
            // through.
            p.setBrush(QColor(255, 255, 255, static_cast<int>(150 * shade)));
            p.drawEllipse(b.at + QPointF(-0.38 * r, -0.42 * r), r * 0.17, r * 0.13);
        }
    }
}

void paintSunBeams(QPainter& p, const QRectF& frame, QPointF origin, const QColor& colour,
                   Rng& rng) {
    const int rays = 5 + rng.below(3);
    const double reach = frame.height() * 1.2;
    // The rays start above the cloud base, so they do not meet in a visible point.
    origin -= QPointF(0, frame.height() * 0.12);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < rays; ++i) {
        // Measured from straight down, since sine goes to x and cosine to y, which grows downward.
        // The bound of 0.7 is about 40 degrees to each side.
        const double angle = rng.uniform(-0.7, 0.7);
        const double spread = rng.uniform(0.04, 0.09);
        QPolygonF ray;
        ray << origin
            << origin + QPointF(std::sin(angle - spread) * reach, std::cos(angle - spread) * reach)
            << origin + QPointF(std::sin(angle + spread) * reach, std::cos(angle + spread) * reach);
        // The gradient runs along the middle of the ray: nothing at the origin, brightest at a
        // fifth of the way, gone at the far end. This hides both the shared tip and the straight
        // cut at the bottom.
        QLinearGradient g(origin,
                          origin + QPointF(std::sin(angle) * reach, std::cos(angle) * reach));
        g.setColorAt(0.0, withAlpha(colour, 0));
        g.setColorAt(0.2, withAlpha(colour, 45));
        g.setColorAt(1.0, withAlpha(colour, 0));
        p.setBrush(g);
        p.drawPolygon(ray);
    }
}

// Adds light around a point. Screen mode can only brighten what lies below, so a glow leaves no
// darker ring; the restore is needed because later painting would otherwise be blended in the same
// way.
void paintGlow(QPainter& p, QPointF centre, double radius, const QColor& colour, int alpha) {
    p.save();
    p.setCompositionMode(QPainter::CompositionMode_Screen);
    QRadialGradient g(centre, radius);
    g.setColorAt(0.0, withAlpha(colour, alpha));
    g.setColorAt(0.35, withAlpha(colour, alpha / 3));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
    p.restore();
}
