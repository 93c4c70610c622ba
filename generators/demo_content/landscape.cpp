/*
 * Paints the layers of a landscape with QPainter: sky and clouds, hills, fog, sun rays and glows.
 * A mood and a season are first turned into two plain colour tables, Atmosphere and Foliage, which
 * the sky and hill painters read; land colours go through Atmosphere::land, so light and haze are
 * applied in one place. A Ridge fixes its random skyline on construction, and the hill's fill,
 * fields, hedgerows and crest trees all ask it for the same curve. Variety comes from the Rng
 * passed in, so adding, removing or moving a draw changes what is painted after it.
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
    // A zero rx would divide by zero in the scale below, and an empty ellipse has nothing to show.
    if (rx <= 0.0 || ry <= 0.0) {
        return;
    }
    p.save();
    p.translate(centre);
    // The blob is drawn as a circle of radius rx and flattened by the painter, which squeezes the
    // gradient with it: rx 40 and ry 10 give a vertical scale of 0.25.
    p.scale(1.0, ry / rx);
    QRadialGradient g(QPointF(0, 0), rx);
    g.setColorAt(0.0, colour);
    // Two thirds of the alpha is kept past the middle, so the blob has a dense core and fades
    // mainly in its outer part; alpha 150 gives 100 here.
    g.setColorAt(0.55, withAlpha(colour, colour.alpha() * 2 / 3));
    g.setColorAt(1.0, withAlpha(colour, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), rx, rx);
    p.restore();
}

void paintStreakClouds(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a,
                       Rng& rng) {
    // Pixel sizes are written for a frame 1024 wide; a frame 2048 wide doubles them.
    const double s = frame.width() / 1024.0;
    const double skyHeight = horizonY - frame.top();
    const int count = 6 + rng.below(4);
    for (int i = 0; i < count; ++i) {
        // Height in the sky as a fraction: 0 is the top of the frame, 1 the horizon.
        const double rel = rng.uniform(0.1, 0.82);
        const double cy = frame.top() + rel * skyHeight;
        const double cx = frame.left() + rng.uniform(-0.1, 1.1) * frame.width();
        // Length and thickness both shrink towards the horizon, for perspective: the length factor
        // runs from 1.15 at rel 0.1 down to 0.79 at rel 0.82.
        const double length = rng.uniform(0.15, 0.42) * frame.width() * (1.2 - 0.5 * rel);
        const double thick = rng.uniform(3.0, 9.0) * s * (1.3 - 0.6 * rel);
        // Clouds low in the sky catch more of the sun from below.
        const QColor lit = mix(a.skyMid, a.sun, 0.35 + 0.5 * rel);
        const int pieces = 5 + rng.below(4);
        // A streak is a cluster of overlapping translucent blobs, so its density and outline vary
        // along its length.
        for (int k = 0; k < pieces; ++k) {
            const double off = rng.uniform(-0.5, 0.5) * length;
            const double w = length * rng.uniform(0.18, 0.35);
            softEllipse(p, QPointF(cx + off, cy + rng.uniform(-1.0, 1.0) * thick), w,
                        thick * rng.uniform(0.8, 1.4), withAlpha(lit, 120 + rng.below(70)));
        }
    }
}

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
        // The flat, shaded underside goes first, so that the bright puffs overlap it.
        softEllipse(p, QPointF(cx, baseY), w * 0.75, w * 0.16, withAlpha(shade, 150));
        const int blobs = 7 + rng.below(6);
        for (int k = 0; k < blobs; ++k) {
            const double r = w * rng.uniform(0.16, 0.32);
            const double x = cx + rng.uniform(-0.6, 0.6) * w;
            // Puffs rise from the base line, less so towards the sides, which domes the cloud: the
            // lift is full at cx and falls to 0.64 of that at 0.6 w from it.
            const double y = baseY - r * rng.uniform(0.2, 1.1) * (1.0 - std::abs(x - cx) / w * 0.6);
            const QColor white = mix(QColor(255, 255, 255), a.sun, 0.15);
            // The gradient centre is shifted up and left while the circle is not. The fade
            // therefore completes inside the lower right rim, but at the upper left the circle
            // ends about 0.67 of the way through it, which leaves a firmer, lit edge.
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

void paintStormClouds(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a,
                      Rng& rng) {
    const double s = frame.width() / 1024.0;
    const double skyHeight = horizonY - frame.top();
    // The same formula as in paintSky, so the lit clouds gather around the glow painted there.
    const QPointF sun(frame.left() + a.sunAt.x() * frame.width(),
                      frame.top() + a.sunAt.y() * skyHeight);
    for (int i = 0; i < 70; ++i) {
        const double x = frame.left() + rng.uniform(-0.1, 1.1) * frame.width();
        // The power of 1.5 crowds the clouds towards the top: a draw of 0.5 lands at about 0.22 of
        // the sky height. No centre lies below 0.62, which leaves a brighter strip over the
        // horizon.
        const double y = frame.top() + std::pow(rng.unit(), 1.5) * 0.62 * skyHeight;
        const double r = rng.uniform(50.0, 140.0) * s;
        // Edges that face the hidden sun are lit.
        const double near =
            std::clamp(1.0 - std::hypot(x - sun.x(), y - sun.y()) / (400.0 * s), 0.0, 1.0);
        // Beyond 400 scaled pixels from the sun near is 0 and the share of the lighter colour
        // stays at 0.2; close to the sun it varies between 0.2 and 0.7.
        const QColor body =
            mix(QColor(52, 56, 66), QColor(150, 140, 130), 0.2 + 0.5 * near * rng.unit());
        QRadialGradient g(QPointF(x, y - r * 0.2), r);
        g.setColorAt(0.0, withAlpha(body, 200));
        g.setColorAt(0.7, withAlpha(body, 120));
        g.setColorAt(1.0, withAlpha(body, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        // The ellipse is flatter than its gradient, which is also centred higher, so the top is
        // cut where alpha is still about 143. That gives the cloud a visible upper edge, while its
        // sides fade out.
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

// A tile of round tree crowns, each dark with a lit upper side, that repeats seamlessly: a wood
// is one fill with it instead of hundreds of separate crowns.
QBrush woodsTexture(const QColor& dark, const QColor& light, double radius, Rng& rng) {
    constexpr int kTile = 64;
    constexpr double kCrown = 6.0; // crown radius inside the tile
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    // The gaps left between crowns show this darker tone, as deep shade among the trees.
    tile.fill(scaled(dark, 0.75));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    std::vector<QPointF> spots;
    // Crowns average about 100 square pixels, so 70 of them exceed the tile's 4096 and overlap
    // heavily.
    for (int i = 0; i < 70; ++i) {
        spots.emplace_back(rng.uniform(0, kTile), rng.uniform(0, kTile));
    }
    // Upper crowns first, so lower (nearer) ones overlap them.
    std::sort(spots.begin(), spots.end(), [](QPointF a, QPointF b) { return a.y() < b.y(); });
    for (const QPointF& c : spots) {
        const double r = kCrown * rng.uniform(0.75, 1.25);
        const QColor body = scaled(dark, rng.uniform(0.85, 1.1));
        // Size and colour are drawn once per crown, outside this loop: a crown that crosses the
        // tile's edge must look the same in each of its copies, or the seam would show.
        for (const QPointF& at : tileCopies(c, r, kTile)) {
            p.setBrush(body);
            p.drawEllipse(at, r, r * 0.9);
            p.setBrush(withAlpha(light, 150));
            p.drawEllipse(at + QPointF(-0.25 * r, -0.3 * r), r * 0.5, r * 0.45);
        }
    }
    // Painting on the tile has to end before the brush takes the image.
    p.end();
    QBrush brush(tile);
    // Scales the tile so that a crown of 6 pixels gets the wanted radius: for radius 3 the factor
    // is 0.5 and the pattern repeats every 32 pixels.
    brush.setTransform(QTransform::fromScale(radius / kCrown, radius / kCrown));
    return brush;
}

// Outlines one field as a strip between two depths below the crest, off0 and off1. Both edges
// follow the ridge curve, so fields bend with the hill. The sides lean with depth: with x0 100 and
// slant0 0.5, the left side at depth 40 is at x 120.
QPainterPath fieldCell(const Ridge& ridge, double x0, double x1, double slant0, double slant1,
                       double off0, double off1, double tilt) {
    QPainterPath cell;
    const int steps = 16;
    auto edgePoint = [&](double t, double off) {
        const double xl = x0 + slant0 * off;
        const double xr = x1 + slant1 * off;
        const double x = xl + (xr - xl) * t;
        // The ridge is sampled at the leaned x, not at x0, so corners stay on the hill's curve.
        // The tilt pivots at x0 and grows to the right.
        return QPointF(x, ridge.at(x) + off + tilt * (x - x0));
    };
    cell.moveTo(edgePoint(0.0, off0));
    for (int i = 1; i <= steps; ++i) {
        cell.lineTo(edgePoint(static_cast<double>(i) / steps, off0));
    }
    // The lower edge is walked back from right to left; going left to right again would make the
    // outline cross itself.
    for (int i = steps; i >= 0; --i) {
        cell.lineTo(edgePoint(static_cast<double>(i) / steps, off1));
    }
    cell.closeSubpath();
    return cell;
}

// A brush of soft parallel stripes, spacing pixels apart and turned by angle (radians); painting
// rows with one textured fill is much cheaper than stroking lines under a clip path.
QBrush stripes(const QColor& colour, double spacing, double coverage, double angle) {
    // One stripe runs down the middle of the tile, and repeating the tile makes the rows.
    constexpr int kPeriod = 16;
    QImage tile(kPeriod, kPeriod, QImage::Format_ARGB32_Premultiplied);
    for (int x = 0; x < kPeriod; ++x) {
        const double centre = std::abs(x + 0.5 - kPeriod / 2.0) / (kPeriod / 2.0); // 0 mid, 1 edge
        // The factor 4 gives the stripe a soft edge. With coverage 0.5, columns 6 to 9 are full, 5
        // and 10 get 0.75, 4 and 11 get 0.25, and the rest stay clear.
        const double alpha = std::clamp((coverage - centre) * 4.0, 0.0, 1.0);
        const QColor c = withAlpha(colour, static_cast<int>(colour.alpha() * alpha));
        for (int y = 0; y < kPeriod; ++y) {
            // setPixel stores the value as it is, and this image format expects colour already
            // multiplied by alpha.
            tile.setPixel(x, y, qPremultiply(c.rgba()));
        }
    }
    QBrush brush(tile);
    // At angle 0 the stripes are vertical on screen, and at a quarter turn they are horizontal. A
    // spacing of 8 shrinks the 16 pixel tile by half.
    QTransform t;
    t.rotateRadians(angle);
    t.scale(spacing / kPeriod, spacing / kPeriod);
    brush.setTransform(t);
    return brush;
}

enum class FieldKind { Vineyard, Woods, Crop, Meadow };

// The woods of a hill, in the colours of its season and distance.
QBrush woodsFor(const HillStyle& st, const Atmosphere& a, const Foliage& f, double s, Rng& rng) {
    QColor dark = f.autumn ? QColor(92, 80, 38) : f.bare ? QColor(84, 72, 60) : QColor(50, 74, 38);
    // Snow overrides the season's colour, whatever it was; light below makes the same choice
    // first.
    if (st.snow) {
        dark = QColor(78, 72, 70);
    }
    const QColor light = st.snow    ? QColor(220, 224, 232)
                         : f.autumn ? QColor(190, 130, 50)
                                    : mix(dark, QColor(130, 150, 80), 0.4);
    // Crowns shrink with distance, from 6.5 s near to about 2.9 s at distance 1. The floor of 2.5
    // pixels keeps the texture from blurring into a flat tone on small frames.
    const double r = std::max(2.5, 6.5 * s * (1.0 - 0.55 * st.distance));
    return woodsTexture(a.land(dark, st.distance), a.land(light, st.distance), r, rng);
}

// The limits are cumulative: 42% vineyards, 18% woods, 22% crops and 18% meadows. Moving one limit
// changes the shares on both sides of it.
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

void paintField(QPainter& p, const QPainterPath& cell, FieldKind kind, const QBrush& woods,
                const HillStyle& st, const Atmosphere& a, const Foliage& f, Rng& rng, double s) {
    const double d = st.distance;
    // Drawn for every kind of field, including woods, which do not use it; neighbours of the same
    // kind thus differ slightly in tone.
    const double shade = rng.uniform(0.9, 1.08);
    p.setPen(Qt::NoPen);
    switch (kind) {
    case FieldKind::Vineyard: {
        const QColor ground = st.snow ? QColor(232, 236, 242) : mix(f.grass, f.earth, 0.45);
        p.fillPath(cell, a.land(scaled(ground, shade), d));
        const QColor row = st.snow    ? QColor(90, 78, 70)
                           : f.autumn ? f.autumnLeaves[static_cast<std::size_t>(rng.below(4))]
                           : f.bare   ? f.leafDark
                                      : scaled(f.leafDark, 0.9);
        // The floor keeps far rows wide enough to be seen as rows.
        const double spacing = std::max(2.6, rng.uniform(5.0, 8.0) * s * (1.0 - 0.45 * d));
        // Rows run down the slope, or across it along the contour.
        const double angle =
            rng.chance(0.6) ? rng.uniform(-0.55, 0.55) : kPi / 2 + rng.uniform(-0.12, 0.12);
        // The stripes are transparent between rows, so the ground filled above shows through. Bare
        // or snowy vines cover a quarter of the spacing instead of half.
        p.fillPath(cell, stripes(a.land(row, d), spacing, f.bare || st.snow ? 0.25 : 0.5, angle));
        break;
    }
    case FieldKind::Woods:
        p.fillPath(cell, woods);
        break;
    case FieldKind::Crop: {
        QColor colour = f.grassDry;
        if (f.autumn || f.bare) {
            colour = mix(f.earth, QColor(150, 110, 80), 0.3); // ploughed
        } else if (f.leafLight.green() > 190) {
            // This test picks out spring by its palette: its leafLight has a green of 212, against
            // 173 in summer. Changing those colours can change which season grows young wheat.
            colour = QColor(140, 180, 80); // young wheat
        }
        // Comes last, so that snow covers ploughed soil and wheat alike.
        if (st.snow) {
            colour = QColor(240, 243, 248);
        }
        p.fillPath(cell, a.land(scaled(colour, shade), d));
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

} // namespace

// The order matters: brightness and tint act on the land's own colour, and haze goes on top, so
// far land fades to the haze colour itself. At distance 1 the haze takes 82%, which leaves a trace
// of the base colour; larger distances are clamped.
QColor Atmosphere::land(const QColor& base, double distance) const {
    QColor c = scaled(base, brightness);
    c = mix(c, tint, tintAmount);
    return mix(c, haze, std::clamp(distance, 0.0, 1.0) * 0.82);
}

Atmosphere atmosphereFor(Mood mood) {
    Atmosphere a;
    using C = Atmosphere::Clouds;
    switch (mood) {
    case Mood::Morning:
        // These values are matched to the members of Atmosphere by position alone. Reordering the
        // members, several of which are neighbouring colours, would compile and silently swap
        // them.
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
        // The negative sun height puts it above the frame, so only the lower part of its glow
        // reaches the picture.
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
        // The strongest tint and the lowest brightness of the moods, with the sun at 0.9 of the
        // sky height, just above the horizon.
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
        // The sun's disc is not drawn here, but its position still places the glow and decides
        // which storm clouds are lit.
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

QColor Foliage::leaf(Rng& rng) const {
    // Relies on below(4) staying under 4, the size of autumnLeaves. The array is filled for autumn
    // only, so the flag has to be tested before reading it.
    if (autumn) {
        return scaled(autumnLeaves[static_cast<std::size_t>(rng.below(4))], rng.uniform(0.8, 1.1));
    }
    // Mostly mid greens; the odd light leaf catches the sun.
    return rng.chance(0.15) ? mix(leafMid, leafLight, rng.unit())
                            : mix(leafDark, leafMid, rng.unit());
}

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
        f.bare = true;
        break;
    }
    return f;
}

// Sums four sine waves, each with a shorter base length and a smaller weight than the one before:
// the first shapes the hill and the others roughen it. The fourth has its length divided by 4.3,
// so a wavelength of 430 gives it 60 to 130 pixels.
Ridge::Ridge(Rng& rng, double base, double amplitude, double wavelength)
    : base_(base), amplitude_(amplitude) {
    double total = 0.0;
    for (std::size_t i = 0; i < wave_.size(); ++i) {
        const double length =
            wavelength * rng.uniform(0.6, 1.3) / (1.0 + 1.1 * static_cast<double>(i));
        wave_[i] = 2.0 * kPi / length;
        phase_[i] = rng.uniform(0.0, 2.0 * kPi);
        weight_[i] = rng.uniform(0.6, 1.0) / (1.0 + 1.8 * static_cast<double>(i));
        total += weight_[i];
    }
    // With weights that sum to 1 the waves stay between -1 and 1 together, so the crest never
    // leaves base plus or minus amplitude.
    for (double& w : weight_) {
        w /= total;
    }
}

double Ridge::at(double x) const {
    double y = 0.0;
    for (std::size_t i = 0; i < wave_.size(); ++i) {
        y += weight_[i] * std::sin(wave_[i] * x + phase_[i]);
    }
    // Screen y grows downwards, so a positive wave is subtracted to raise the crest.
    return base_ - amplitude_ * y;
}

// Tests the range pixel by pixel, where the smallest y is the highest point. The leftmost of equal
// peaks wins, and an empty range returns x0.
double Ridge::peakIn(double x0, double x1) const {
    double best = x0;
    for (double x = x0; x <= x1; x += 1.0) {
        if (at(x) < at(best)) {
            best = x;
        }
    }
    return best;
}

QPainterPath Ridge::area(const QRectF& frame) const {
    QPainterPath path;
    // The outline runs 4 pixels past the frame on the sides and bottom, which keeps its smoothed
    // edges out of the picture.
    path.moveTo(frame.left() - 4, frame.bottom() + 4);
    for (double x = frame.left() - 4; x < frame.right() + 4; x += 3.0) {
        path.lineTo(x, at(x));
    }
    // The loop stops short of the right margin, so the last crest point is added by itself;
    // without it the outline would drop away early.
    path.lineTo(frame.right() + 4, at(frame.right() + 4));
    path.lineTo(frame.right() + 4, frame.bottom() + 4);
    path.closeSubpath();
    return path;
}

void paintSky(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a, Rng& rng) {
    const double skyHeight = horizonY - frame.top();
    // Below horizonY the gradient goes on with its last colour, so any gap above the land shows
    // the horizon tone.
    QLinearGradient g(0, frame.top(), 0, horizonY);
    g.setColorAt(0.0, a.skyTop);
    g.setColorAt(0.55, a.skyMid);
    g.setColorAt(1.0, a.skyHorizon);
    p.fillRect(frame, g);

    const QPointF sun(frame.left() + a.sunAt.x() * frame.width(),
                      frame.top() + a.sunAt.y() * skyHeight);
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
        const double r = frame.width() * 0.028;
        // The gradient reaches 2.2 r, so the steep drop between stops 0.4 and 0.47 falls at about
        // r and forms the rim of the disc; the rest is halo. It is painted after the clouds, and
        // so in front of them.
        QRadialGradient disc(sun, r * 2.2);
        disc.setColorAt(0.0, QColor(255, 252, 240));
        disc.setColorAt(0.4, withAlpha(mix(a.sun, QColor(255, 255, 255), 0.5), 250));
        disc.setColorAt(0.47, withAlpha(a.sun, 150));
        disc.setColorAt(1.0, withAlpha(a.sun, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(disc);
        p.drawEllipse(sun, r * 2.2, r * 2.2);
    }
}

void paintHill(QPainter& p, const QRectF& frame, const Ridge& ridge, const HillStyle& st,
               const Atmosphere& a, const Foliage& f, Rng& rng) {
    const QPainterPath hill = ridge.area(frame);
    const double crest = hill.boundingRect().top();
    const QColor base = st.snow ? QColor(238, 242, 248) : f.grass;
    QLinearGradient g(0, crest, 0, frame.bottom());
    g.setColorAt(0.0, a.land(scaled(base, 1.06), st.distance));
    // The foot of the hill is nearer than its crest, so it gets less haze: distance 0.8 counts as
    // 0.56 here.
    g.setColorAt(1.0, a.land(scaled(base, 0.8), st.distance * 0.7));
    p.setPen(Qt::NoPen);
    p.fillPath(hill, g);

    const double s = frame.width() / 1024.0 * st.detail;
    if (st.fields) {
        // One texture serves all the woods of the hill, as building it for each field would be
        // wasteful.
        const QBrush woods = woodsFor(st, a, f, s, rng);
        // Fields meet fields of a similar colour: smooth edges would not show, yet cost
        // several times more to fill.
        p.setRenderHint(QPainter::Antialiasing, false);
        // The first column starts at or left of the frame by a random amount, so field borders do
        // not line up with the picture's edge.
        double x0 = frame.left() - rng.uniform(0, 120) * s;
        double slant0 = rng.uniform(-0.6, 0.6);
        while (x0 < frame.right()) {
            const double x1 = x0 + rng.uniform(110, 300) * s;
            const double slant1 = rng.uniform(-0.6, 0.6);
            double off0 = 0.5;
            for (int band = 0; band < 12; ++band) {
                // Bands below the first are 1.5 times deeper on average, as the lower slope is
                // closer to the viewer.
                const double off1 = off0 + rng.uniform(35, 110) * s * (band == 0 ? 1.0 : 1.5);
                const bool last = band == 11;
                const double tilt = rng.uniform(-0.08, 0.08);
                const QPainterPath cell =
                    fieldCell(ridge, x0, x1, slant0, slant1, off0, off1, tilt);
                paintField(p, cell, pickField(rng), woods, st, a, f, rng, s);
                // A hedgerow now and then along the lower edge of a field.
                if (rng.chance(0.35) && !last) {
                    // Crowns are set 1.3 r apart and are 2 r wide, so they merge into an unbroken
                    // hedge.
                    const double r = std::max(1.6, 3.5 * s * (1.0 - 0.5 * st.distance));
                    const QColor dark =
                        a.land(st.snow ? QColor(70, 64, 60) : QColor(46, 66, 34), st.distance);
                    p.setPen(Qt::NoPen);
                    for (double x = x0; x < x1; x += r * 1.3) {
                        // The same height as the field's lower edge, tilt included. Lifting the
                        // crowns by half a radius leaves most of each above that edge, where the
                        // next band, painted later, is less likely to cover it.
                        const double y = ridge.at(x) + off1 + tilt * (x - x0);
                        p.setBrush(scaled(dark, rng.uniform(0.85, 1.15)));
                        p.drawEllipse(QPointF(x, y - r * 0.5), r, r * 0.9);
                    }
                }
                // Stops once the lower edge is well below the frame at both ends of the column;
                // the margin of 20 pixels allows for the tilt and for the crest's curve in
                // between.
                if (ridge.at(x0) + off1 > frame.bottom() + 20 &&
                    ridge.at(x1) + off1 > frame.bottom() + 20) {
                    break;
                }
                off0 = off1;
            }
            // The next column takes over this one's right side, position and lean alike, so that
            // the two meet along one line.
            x0 = x1;
            slant0 = slant1;
        }
        p.setRenderHint(QPainter::Antialiasing, true);
    }
    // Light from the crest, shade at the foot: gives the hill its roundness.
    QLinearGradient shade(0, crest, 0, crest + frame.height() * 0.45);
    shade.setColorAt(0.0, withAlpha(a.sun, 36));
    shade.setColorAt(0.15, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 60));
    // Has to follow the fields, since it shades them too. Below 45% of the frame height from the
    // crest the shade stays at its darkest.
    p.fillPath(hill, shade);

    // A fringe of trees on the crest of far hills.
    if (!st.fields && st.distance > 0.35) {
        const double r = 2.2 * s;
        p.setPen(Qt::NoPen);
        const QColor trees =
            a.land(st.snow ? QColor(120, 120, 130) : QColor(60, 80, 50), st.distance);
        // Steps of 1.6 r with just over half the places filled give clumps and gaps. The crowns
        // are sunk by 0.4 r so that no sky shows beneath them.
        for (double x = frame.left(); x < frame.right(); x += r * 1.6) {
            if (rng.chance(0.55)) {
                p.setBrush(trees);
                p.drawEllipse(QPointF(x, ridge.at(x) + r * 0.4), r * rng.uniform(0.8, 1.3), r);
            }
        }
    }
}

void paintFog(QPainter& p, const QRectF& frame, double y, double thickness, const QColor& colour,
              int alpha) {
    // The fog is densest at y and thins to a third at y plus thickness. The fill goes on at that
    // third to the bottom of the frame: alpha 90 leaves a veil of 30 over the foreground.
    QLinearGradient g(0, y - thickness, 0, y + thickness);
    g.setColorAt(0.0, withAlpha(colour, 0));
    g.setColorAt(0.5, withAlpha(colour, alpha));
    g.setColorAt(1.0, withAlpha(colour, alpha / 3));
    p.fillRect(QRectF(frame.left(), y - thickness, frame.width(), frame.bottom() - y + thickness),
               g);
}

void paintSunBeams(QPainter& p, const QRectF& frame, QPointF origin, const QColor& colour,
                   Rng& rng) {
    const int rays = 5 + rng.below(3);
    const double reach = frame.height() * 1.2;
    // The rays start above the cloud base, so they do not meet in a visible point.
    origin -= QPointF(0, frame.height() * 0.12);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < rays; ++i) {
        // Angles are measured from straight down, so sine gives x and cosine gives y; 0.7 radians
        // is about 40 degrees to either side.
        const double angle = rng.uniform(-0.7, 0.7);
        const double spread = rng.uniform(0.04, 0.09);
        QPolygonF ray;
        ray << origin
            << origin + QPointF(std::sin(angle - spread) * reach, std::cos(angle - spread) * reach)
            << origin + QPointF(std::sin(angle + spread) * reach, std::cos(angle + spread) * reach);
        QLinearGradient g(origin,
                          origin + QPointF(std::sin(angle) * reach, std::cos(angle) * reach));
        // Each ray starts and ends fully transparent and is brightest a fifth of the way along,
        // which hides both its tip and its far edge.
        g.setColorAt(0.0, withAlpha(colour, 0));
        g.setColorAt(0.2, withAlpha(colour, 45));
        g.setColorAt(1.0, withAlpha(colour, 0));
        p.setBrush(g);
        p.drawPolygon(ray);
    }
}

void paintGlow(QPainter& p, QPointF centre, double radius, const QColor& colour, int alpha) {
    p.save();
    // Screen blending can only lighten, and overlapping glows approach white gradually. The
    // restore at the end brings back the former mode; otherwise later painting would be blended
    // this way too.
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
