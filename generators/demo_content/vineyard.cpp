/*
 * Draws a vineyard in perspective with QPainter, along with the vine leaves and grape bunches that
 * fill it. paint clips to the field, lays the ground, then paints the rows from the outermost
 * inwards, either leafy or bare, and ends with haze. Positions in the view are computed in metres
 * and go through project, while scaleAt turns sizes into pixels, so depth z must stay above zero.
 * Detail depends on size in pixels: small things become lines or ellipses, large ones get full
 * shapes. One Rng is shared by nearly all steps, so adding, removing or reordering a draw changes
 * everything painted after it.
 */
#include "vineyard.h"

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

// A tile of small overlapping leaves that repeats seamlessly; filling a hedge with it gives the
// whole wall a leafy surface for the price of one fill, and the painted leaves on top add depth.
QBrush leafTexture(const Atmosphere& a, const Foliage& f, Rng& rng) {
    constexpr int kTile = 96;
    QImage tile(kTile, kTile, QImage::Format_RGB32);
    // This base colour shows through wherever the scattered leaves leave gaps, so it is darkened
    // to read as the shadow inside the hedge.
    const QColor base = f.autumn ? scaled(f.leafMid, 0.6) : scaled(f.leafDark, 0.85);
    tile.fill(a.land(base, 0.05));
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 160; ++i) {
        const QPointF at(rng.uniform(0, kTile), rng.uniform(0, kTile));
        const double r = rng.uniform(3.0, 7.0);
        QColor leaf = scaled(f.leaf(rng), rng.uniform(0.6, 1.0));
        p.setBrush(a.land(leaf, 0.05));
        // Drawn again across every edge it crosses, so the tile wraps without seams.
        for (const QPointF& copy : tileCopies(at, r, kTile)) {
            p.drawEllipse(copy, r, r * 0.8);
        }
    }
    // Painting ends before the brush takes the image, so no active painter still holds the tile.
    p.end();
    return QBrush(tile);
}

} // namespace

// The focal length is tied to the frame width, so the same scene keeps its proportions at any
// output size. A frame 1000 wide gives 620, which is 62 pixels per metre at 10 m.
VineyardView::VineyardView(const QRectF& frame, double horizonY, double vanishX)
    : frame_(frame), horizonY_(horizonY), vanishX_(vanishX), focal_(frame.width() * 0.62) {}

// Dividing by z pulls points towards the horizon as they recede. With a focal length of 620 and
// the eye at 1.9, ground at z = 10 lies 1.9 * 62 = 118 pixels below horizonY_. Because skew is
// multiplied by z before the division, it becomes a constant shift: all rows converge at vanishX_
// + skew * focal_, not at vanishX_ itself.
QPointF VineyardView::project(double x, double y, double z) const {
    return {vanishX_ + (x + skew * z - lateral) * focal_ / z, horizonY_ + (eye - y) * focal_ / z};
}

// Solves project for the depth at which a point 0.6 m beyond the row's offset sits about 1.5 frame
// widths to the side. For width 1000, no skew and a row 1.25 m away, this is 1.85 * 620 / 1500 =
// 0.76. The floor of 0.7 keeps z away from zero for a row right beside the eye.
double VineyardView::nearestDepth(double x) const {
    return std::max(0.7, (std::abs(x - lateral) + 0.6) * focal_ /
                             (1.5 * frame_.width() + std::abs(skew) * focal_));
}

// The range is inclusive at both ends. Its upper end has one row more because the default eye, at
// 1.25, stands between row 0 and row 1, which leaves equal numbers on either side. With a skew of
// 0.2 and a spacing of 2.5, extra is ceil(2.4) = 3, added at the low end because positive skew
// carries those rows into view. rowSpacing must not be zero.
std::pair<int, int> VineyardView::rowRange() const {
    // Turned rows sweep across the view with distance: add rows on the side they come from.
    const int extra = static_cast<int>(std::ceil(std::abs(skew) * 30.0 / rowSpacing));
    return {-rowsEachSide - (skew > 0 ? extra : 0), rowsEachSide + 1 + (skew < 0 ? extra : 0)};
}

void VineyardView::paint(QPainter& p, const Ridge& farEdge, const Atmosphere& a, const Foliage& f,
                         Rng& rng) const {
    const QPainterPath field = farEdge.area(frame_);
    p.save();
    // IntersectClip narrows a clip the caller may have set instead of replacing it. The restore at
    // the end brings back that clip, and also the pen, brush and render hints changed by the row
    // painters.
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
    // Made once and shared by all rows, since filling the tile costs 160 leaves or more. It also
    // draws from rng, so moving it changes how the rows come out.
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
    // Painted after the rows so that it veils them too. Above and below its two stops the gradient
    // keeps its end colours, so filling the whole frame leaves everything under the 14% band
    // untouched.
    QLinearGradient haze(0, edge, 0, edge + frame_.height() * 0.14);
    haze.setColorAt(0.0, withAlpha(a.haze, 100));
    haze.setColorAt(1.0, withAlpha(a.haze, 0));
    p.fillRect(frame_, haze);
    p.restore();
}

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
        // A strip of bare earth one metre wide under the row, drawn as a single quad from the
        // nearest useful depth to 300 m.
        QPolygonF strip;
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
        // Squaring the draw crowds the tufts near the eye, where they are large enough to see: a
        // draw of 0.5 gives 4.8 m, not 8.8 m.
        const double z = 0.8 + std::pow(rng.unit(), 2.0) * 16.0;
        const double x = lateral + rng.uniform(-4.0, 4.0);
        const QPointF root = project(x, 0, z);
        // The margin of 20 pixels keeps tufts rooted just outside the frame, whose blades may
        // still reach into it.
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

void VineyardView::paintRow(QPainter& p, double x, const QBrush& leaves, const Atmosphere& a,
                            const Foliage& f, Rng& rng) const {
    // side points from the row towards the eye along x. xNear is therefore the face the eye sees
    // and xFar the hidden one, which makes the hedge 0.44 m thick whichever side it stands on.
    const double side = lateral > x ? 1.0 : -1.0;
    const double xNear = x + side * 0.22;
    const double xFar = x - side * 0.22;
    const double top = youngVines > 0.5 ? 0.95 : foliageTop;
    const double bottom = youngVines > 0.5 ? 0.45 : foliageBottom;
    const double zNear = nearestDepth(x);
    std::vector<double> depths;
    // Depths shrink by a constant ratio, not a constant step. Leaf size and spacing on screen both
    // go with 1 / z, so the overlap of leaves stays even along the row. The list runs from far to
    // near, and both the wall outline and the leaf loop rely on that order.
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
        // The trunk ends 5 cm inside the foliage, so the wall painted afterwards covers the joint.
        // Posts instead rise 15 cm above the leaves and stay visible there.
        const QPointF head = project(x, bottom + 0.05, z);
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
    // The trunk and post pens must be cleared here, or the wall and every small leaf would get an
    // outline.
    p.setPen(Qt::NoPen);

    // The leaf wall: its face towards the eye and its top.
    QPolygonF wall;
    // The outline runs along the top edge of the hidden side towards the eye, then back along the
    // bottom edge of the near side. With the eye above the foliage, as by default, this one
    // polygon covers both the face and the top.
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
    int sample = 0;
    for (double z : depths) {
        ++sample;
        const double sc = scaleAt(z);
        const double r = 0.12 * sc;
        // Leaves this small are left to the wall's texture. At a frame width of 1000 that happens
        // beyond 124 m.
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
        // For a frame 1000 wide, full-grown vines at 10 m have r = 7.4 and get 3 leaves a step. At
        // 7 m r is 10.6, giving 5 leaves on every second step, and at 5 m it is 14.9, giving 3 on
        // every sixth.
        const int count = thinned            ? 0
                          : youngVines > 0.5 ? 2
                                             : (r < 2.0 ? 1 : (r < 8.0 ? 3 : (r < 14.0 ? 5 : 3)));
        for (int i = 0; i < count; ++i) {
            const double y = rng.uniform(bottom + 0.05, top);
            // The comparison counts as 0 or 1: leaves in the top 12 cm move 0.3 m back across the
            // hedge, which covers its upper surface as well as its face.
            const double across =
                xNear + side * rng.uniform(-0.06, 0.08) - side * 0.3 * (y > top - 0.12);
            const QPointF c = project(across, y, z * rng.uniform(0.985, 1.015));
            QColor leaf = f.leaf(rng);
            const double height = (y - bottom) / (top - bottom);
            // Leaves brighten from the shaded foot of the hedge to its top, from 0.8 to 1.1 of
            // their own colour.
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
        if (grapes && z < 14.0 && rng.chance(0.28)) {
            // Inside this block top is the screen point the bunch hangs from and hides the foliage
            // height of the same name.
            const QPointF top = project(xNear + side * 0.06, rng.uniform(0.72, 0.85), z);
            const double length = 0.17 * sc;
            const double berry = 0.012 * sc;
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
    // Beyond 60 m a single line stands for the whole run of vines. Individual plants take over
    // from there and are drawn far to near, so nearer wood overlaps.
    p.drawLine(project(x, 0.55, 60.0), project(x, 0.55, 250.0));
    for (double z = 60.0; z > 0.9; z -= 1.1) {
        const double sc = scaleAt(z);
        const QPointF root = project(x, 0, z);
        if (!visible.contains(root)) {
            continue;
        }
        const QPointF head = project(x, 0.55, z);
        curvedStroke(p, root, head, rng.uniform(-0.2, 0.2), std::max(0.8, 0.06 * sc), wood);
        // The cordon: an arm bent from the trunk's head along the wire, 0.8 m away from the eye.
        // The canes start at random points on it.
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

void paintVineLeaf(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour) {
    // Five lobes and the deep notch where the stalk joins.
    constexpr std::array<double, 5> lobes{0.0, 1.05, -1.05, 2.1, -2.1};
    constexpr std::array<double, 5> reach{1.0, 0.9, 0.9, 0.68, 0.68};
    QPolygonF outline;
    const int steps = 56;
    for (int i = 0; i < steps; ++i) {
        // phi is measured from the tip, which points up, and grows clockwise to reach the stalk at
        // plus or minus pi. The angles in lobes use the same measure.
        const double phi = -kPi + 2.0 * kPi * i / steps;
        double lobe = 0.0;
        for (std::size_t k = 0; k < lobes.size(); ++k) {
            // Taking the strongest lobe instead of a sum keeps the value at or below 1 and leaves
            // hollows between lobes. The radius thus runs from half to full before the notch is
            // cut.
            lobe = std::max(lobe, reach[k] * std::exp(-std::pow((phi - lobes[k]) / 0.42, 2.0)));
        }
        double r = radius * (0.5 + 0.5 * lobe);
        // At the stalk this leaves a quarter of the radius: 0.5 * 0.25, or about 0.125 of the full
        // size.
        r *= 1.0 - 0.75 * std::exp(-std::pow((kPi - std::abs(phi)) / 0.28, 2.0));
        // The teeth depend on steps being 56: phi * 14 then advances by a quarter turn per point,
        // so the sine alternates between 0 and 1 and gives 28 teeth. With 28 steps every point
        // would fall on a zero and the edge would be smooth.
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
    p.scale(0.9, 0.9);
    p.drawPolygon(outline);
    // The scale is undone before the veins, because it would also shrink their lengths and pen
    // widths.
    p.scale(1.0 / 0.9, 1.0 / 0.9);
    p.setPen(QPen(withAlpha(mix(colour, QColor(230, 230, 180), 0.35), 160),
                  std::max(0.5, radius * 0.03)));
    for (std::size_t k = 0; k < lobes.size(); ++k) {
        // Veins stop at 0.85 of each lobe's reach, inside the blade drawn at 0.9.
        const double r = radius * (0.5 + 0.5 * reach[k]) * 0.85;
        p.drawLine(QPointF(0, 0), QPointF(std::sin(lobes[k]) * r, -std::cos(lobes[k]) * r));
    }
    p.setPen(QPen(scaled(colour, 0.7), std::max(0.8, radius * 0.05), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 0), QPointF(0, radius * 0.45));
    p.restore();
}

// Scatters berries in a tapering cone with a side wing, sorts them by depth and paints them back
// to front. berry must be above zero because it is a divisor. The painter's state is not saved: on
// return the pen is off and the brush is that of the last shape.
void paintGrapeBunch(QPainter& p, QPointF top, double length, double berry, const QColor& colour,
                     Rng& rng, bool bloom, double unripe) {
    struct Berry {
        QPointF at;
        double depth;
        bool green;
    };
    std::vector<Berry> berries;
    // At least three rows, which also keeps the division by rows - 1 valid. A length of 170 with
    // berries of 12 gives 170 / 13.2, so 12 rows.
    const int rows = std::max(3, static_cast<int>(length / (1.1 * berry)));
    const double wingSide = rng.chance(0.5) ? -1.0 : 1.0;
    for (int i = 0; i < rows; ++i) {
        const double t = static_cast<double>(i) / (rows - 1);
        // The bunch starts at 0.55 of its width and widens until t = 0.15, where 0.55 + 0.45 meets
        // the plain taper without a jump. The taper reaches zero at the tip, so the next line
        // holds the width to one berry.
        double width = length * 0.5 * std::pow(1.0 - t, 0.7) * (t < 0.15 ? 0.55 + 3.0 * t : 1.0);
        width = std::max(width, berry);
        const int count = std::max(1, static_cast<int>(width / (0.75 * berry)));
        for (int j = 0; j < count; ++j) {
            const double x = top.x() + rng.uniform(-0.5, 0.5) * width;
            const double y =
                top.y() + berry + t * (length - 2 * berry) + rng.uniform(-0.35, 0.35) * berry;
            // Berries near the axis get more depth, so they tend to be painted later and brighter,
            // which rounds the bunch. Wing berries stay below 0.5 and mostly fall behind.
            const double centred = 1.0 - std::abs(x - top.x()) / (width * 0.5 + berry);
            berries.push_back(
                {QPointF(x, y), rng.unit() * 0.6 + centred * 0.6, rng.chance(unripe)});
        }
    }
    // A small wing on one shoulder.
    for (int j = 0; j < rows * 2; ++j) {
        const QPointF wing = top + QPointF(wingSide * length * 0.3, length * 0.22);
        berries.push_back(
            {wing + QPointF(rng.uniform(-0.12, 0.12) * length, rng.uniform(-0.1, 0.14) * length),
             rng.unit() * 0.5, rng.chance(unripe)});
    }
    std::sort(berries.begin(), berries.end(),
              [](const Berry& l, const Berry& r) { return l.depth < r.depth; });
    if (berry < 2.5) {
        // Seen from afar a bunch is a dark cone: a third of its berries, a little larger, cover it.
        p.setPen(Qt::NoPen);
        p.setBrush(scaled(colour, 0.75));
        // Stepping through the sorted list takes berries from every depth, and so from the middle
        // and the edges alike.
        for (std::size_t i = 0; i < berries.size(); i += 3) {
            p.drawEllipse(berries[i].at, berry * 1.6, berry * 1.6);
        }
        return;
    }

    p.setPen(QPen(QColor(96, 84, 50), std::max(0.8, berry * 0.3), Qt::SolidLine, Qt::RoundCap));
    p.drawLine(top - QPointF(0, length * 0.12), top + QPointF(0, length * 0.5));
    p.drawLine(top + QPointF(0, length * 0.1),
               top + QPointF(wingSide * length * 0.28, length * 0.2));
    p.setPen(Qt::NoPen);
    const QColor green(150, 176, 84);
    for (const Berry& b : berries) {
        // depth can reach 1.2, so it is capped to keep the shade between 0.55 and 1.
        const double shade = 0.55 + 0.45 * std::min(1.0, b.depth);
        const double r = berry * rng.uniform(0.9, 1.1);
        const QColor own = b.green ? mix(green, colour, rng.uniform(0.0, 0.35)) : colour;
        // Judged before shading, so a pale berry deep in the bunch does not count as dark. The
        // default grape colour has a lightness of 54 and is dark; the unripe green has 130 and is
        // not, so it gets a stronger highlight and no bloom.
        const bool dark = own.lightness() < 110;
        const QColor c = scaled(own, shade);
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
        if (bloom && dark) {
            p.setBrush(QColor(196, 204, 226, 40));
            p.drawEllipse(b.at, r * 0.9, r * 0.9);
        }
        if (r > 2.5) {
            p.setBrush(QColor(255, 255, 255, static_cast<int>(150 * shade)));
            p.drawEllipse(b.at + QPointF(-0.38 * r, -0.42 * r), r * 0.17, r * 0.13);
        }
    }
}
