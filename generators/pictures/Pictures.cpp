/*
 * Paints the button pictures and the program icon with QPainter, in fixed logical units that one
 * scale() call at the start turns into pixels. A button is the tile first and then one symbol over
 * it; the icon is the disc first and then the camera that partly covers it. The drawing functions
 * share the painter and may leave its pen, brush and transform changed, so each sets the pen and
 * brush it needs, and one that others continue from restores the transform.
 */
#include "Pictures.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <cmath>
#include <iterator>
#include <numbers>

namespace {

// The visible tile is smaller than the picture: it spans 1 to 49 in both directions, so symbols
// are laid out around (25, 25) and not around 26.
constexpr int buttonSize = 52;
constexpr int iconSize = 48;
// These two have to equal magenta and yellow in IndexedImage.cpp, or toIndexed() would no longer
// find the key ground by its exact colour.
const QColor keyColour(255, 0, 255);
const QColor tileColour(255, 255, 128);
const QColor ink(0, 0, 0);

// One stroke weight for every symbol keeps the row of buttons even. Odd width: line centres sit on
// half pixels so straight edges stay crisp.
constexpr double stroke = 3.0;

QPen inkPen(double width = stroke) {
    return QPen(ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The y axis points down, so positive angles turn clockwise and -90 degrees points up: radius 7 at
// -90 around (17.5, 14) gives (17.5, 7).
QPointF polar(QPointF centre, double radius, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(radians), radius * std::sin(radians));
}

void drawTile(QPainter& p) {
    // Covers the whole picture, which drawButton() relies on, as it hands over an image whose
    // pixels are not yet set.
    p.fillRect(QRect(0, 0, buttonSize, buttonSize), keyColour);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 48, 48), 7, 7);
    p.fillPath(tile, tileColour);
}

// A vine leaf of three pointed lobes, drawn upright with its stalk notch at the origin.
QPainterPath vineLeaf() {
    const QPointF outline[] = {{0, -1.5},    {-2.5, 0.8}, {-5.5, -0.2}, {-6.8, -5.5},
                               {-3.2, -5.2}, {-3.6, -9},  {0, -11.5},   {3.6, -9},
                               {3.2, -5.2},  {6.8, -5.5}, {5.5, -0.2},  {2.5, 0.8}};
    QPainterPath leaf;
    leaf.addPolygon(QPolygonF(QList<QPointF>(std::begin(outline), std::end(outline))));
    leaf.closeSubpath();
    return leaf;
}

void drawGrapes(QPainter& p) {
    // Laid out on a slightly larger grid, then brought into the same margins as the other symbols.
    p.translate(25, 25);
    // With the two translations this shrinks around (25, 25). The left edge of the first grape, at
    // 8.6, moves to 25 - 16.4 * 0.93, about 9.75.
    p.scale(0.93, 0.93);
    p.translate(-25, -25);
    const QPointF leafBase(29, 16);
    p.save();
    // Puts the leaf's origin, its stalk notch, on leafBase, the point where the stem ends; the
    // leaf turns and grows around it.
    p.translate(leafBase);
    p.rotate(40);
    p.scale(1.15, 1.15);
    p.fillPath(vineLeaf(), ink);
    // The width is divided by the leaf's own scale of 1.15, so that the veins are not thickened by
    // it. They are drawn in the tile colour to show on the black leaf.
    p.setPen(QPen(tileColour, 1.0 / 1.15, Qt::SolidLine, Qt::RoundCap));
    for (QPointF tip : {QPointF(0, -9), QPointF(-4.8, -4.6), QPointF(4.8, -4.6)})
        p.drawLine(QPointF(0, -1.2), tip);
    p.restore();

    QPainterPath stem;
    stem.moveTo(22.5, 20.5);
    stem.cubicTo(22.5, 17, 24.5, 15.5, leafBase.x(), leafBase.y());
    p.strokePath(stem, inkPen(2.5));
    QPainterPath tendril;
    tendril.moveTo(23, 17);
    tendril.cubicTo(21.5, 11, 16, 10.5, 16, 14);
    tendril.cubicTo(16, 16.5, 19.5, 16.5, 19.3, 14);
    p.strokePath(tendril, inkPen(1.6));

    // Rows of 4, 3, 2 and 1 grapes, packed so each row sits in the hollows of the one above.
    constexpr double r = 3.25;
    // Neighbours in a row lie 7.1 apart, and those in adjoining rows as well: half of across and
    // down give the square root of 3.55² + 6.15², about 7.1. With a radius of 3.25 this leaves a
    // gap of about 0.6.
    constexpr double across = 7.1;
    constexpr double down = 6.15;
    constexpr double centreX = 22.5;
    for (int row = 0; row < 4; ++row) {
        const int count = 4 - row;
        for (int i = 0; i < count; ++i) {
            // Centres each row on centreX. Four grapes start at 22.5 - 1.5 * 7.1 = 11.85 and three
            // at 15.4, midway between the first two above.
            const QPointF centre(centreX + (i - (count - 1) / 2.0) * across, 23.5 + row * down);
            p.setPen(Qt::NoPen);
            p.setBrush(ink);
            p.drawEllipse(centre, r, r);
            // A glint makes each grape read as round fruit rather than a dot.
            p.setBrush(tileColour);
            p.drawEllipse(centre + QPointF(-1.25, -1.25), 0.75, 0.75);
        }
    }
}

void drawCamera(QPainter& p) {
    // Not undone here, as the symbol is the last thing drawn on a button.
    p.translate(0, 1);
    QPainterPath body;
    body.addRoundedRect(QRectF(9.5, 20.5, 31, 19), 3.5, 3.5);
    QPainterPath flash;
    flash.addRoundedRect(QRectF(13.5, 16.5, 8, 5), 1.5, 1.5);
    // Joining the shapes first gives one outline. The flash reaches 1 unit into the body, and
    // stroking the two apart would draw lines across that overlap.
    p.strokePath(body.united(flash), inkPen());

    const QPointF lens(25, 30.5);
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(lens, 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    p.drawEllipse(lens, 1.8, 1.8);
    p.fillRect(QRectF(31, 17.5, 5, 3), ink);

    const QPointF spark(17.5, 14);
    p.setPen(inkPen(2.5));
    // Three rays pointing up and outwards, each running from 3.5 to 7 units away from the spark's
    // centre.
    for (double angle : {-150.0, -90.0, -30.0})
        p.drawLine(polar(spark, 3.5, angle), polar(spark, 7, angle));
}

void drawEnvelope(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(9.5, 14.5, 31, 21), 2.5, 2.5);
    QPainterPath flap;
    flap.moveTo(10.5, 15.5);
    flap.lineTo(25, 27);
    flap.lineTo(39.5, 15.5);
    p.drawPath(flap);
    p.setPen(inkPen(2.0));
    // The folds end about 1 unit below the flap's line, within the thickness of the strokes, so
    // that they join it without crossing.
    p.drawLine(QPointF(11, 34), QPointF(20.5, 24.5));
    p.drawLine(QPointF(39, 34), QPointF(29.5, 24.5));
}

// An arrow lying on y = 25.5 whose tip is at tipX and whose tail is at tailX.
void drawShortArrow(QPainter& p, double tailX, double tipX) {
    const double back = tipX > tailX ? -4.5 : 4.5;
    // The shaft stops a third of the head's depth, 1.5 units, before the tip, so that its round
    // cap ends at the tip: for a tip at 23 it stops at 21.5 and the cap reaches 23.
    p.drawLine(QPointF(tailX, 25.5), QPointF(tipX + back / 3, 25.5));
    QPainterPath head;
    head.moveTo(tipX + back, 21);
    head.lineTo(tipX, 25.5);
    head.lineTo(tipX + back, 30);
    p.drawPath(head);
}

void drawExit(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(10.5, 10.5, 30, 30), 3, 3);
    drawShortArrow(p, 15.5, 23);
    drawShortArrow(p, 35.5, 28);
}

void drawNotes(QPainter& p) {
    // drawNotesOff() goes on drawing after this function in the tile's own coordinates, so the
    // shift must be undone at the end.
    p.save();
    p.translate(1, 0);
    const QPointF heads[] = {{15.5, 36}, {31.5, 32}};
    p.setPen(Qt::NoPen);
    p.setBrush(ink);
    for (QPointF head : heads) {
        p.save();
        p.translate(head);
        p.rotate(-22);
        p.drawEllipse(QPointF(0, 0), 4.7, 3.3);
        p.restore();
    }
    QPainterPath beam;
    beam.moveTo(18, 12);
    beam.lineTo(37, 8);
    beam.lineTo(37, 13);
    beam.lineTo(18, 17);
    beam.closeSubpath();
    p.drawPath(beam);
    p.setPen(QPen(ink, stroke, Qt::SolidLine, Qt::FlatCap));
    // With a width of 3 the stems cover 18 to 21 and 34 to 37, flush with the two ends of the
    // beam.
    p.drawLine(QPointF(19.5, 14), QPointF(19.5, 35));
    p.drawLine(QPointF(35.5, 10), QPointF(35.5, 31));
    p.restore();
}

void drawNotesOff(QPainter& p) {
    drawNotes(p);
    p.setPen(inkPen());
    p.drawLine(QPointF(10, 10), QPointF(40, 40));
}

void drawArrowBack(QPainter& p) {
    p.setPen(inkPen());
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(12, 25.5), QPointF(38.5, 25.5));
    QPainterPath head;
    head.moveTo(22.5, 15);
    head.lineTo(12, 25.5);
    head.lineTo(22.5, 36);
    p.drawPath(head);
}

// Call it after drawTile() and as the last step, since several symbols leave the painter moved or
// mirrored.
void drawSymbol(QPainter& p, Symbol symbol) {
    switch (symbol) {
    case Symbol::Grapes:
        drawGrapes(p);
        break;
    case Symbol::Camera:
        drawCamera(p);
        break;
    case Symbol::Envelope:
        drawEnvelope(p);
        break;
    case Symbol::Exit:
        drawExit(p);
        break;
    case Symbol::Notes:
        drawNotes(p);
        break;
    case Symbol::NotesOff:
        drawNotesOff(p);
        break;
    case Symbol::ArrowBack:
        drawArrowBack(p);
        break;
    case Symbol::ArrowNext:
        // Mirrored about the tile's middle column so both arrows share one shape.
        p.translate(50, 0);
        // Together with the translation this maps x to 50 - x, so the tip at 12 lands on 38. The
        // translation has to come first; the other way round, the arrow would leave the picture.
        p.scale(-1, 1);
        drawArrowBack(p);
        break;
    }
}

// The remainder brings 360 and beyond back into the range that fromHsvF() takes. Degrees must not
// be negative, as fmod() keeps the sign.
QColor hue(double degrees, int alpha) {
    return QColor::fromHsvF(std::fmod(degrees, 360.0) / 360.0, 0.6, 1.0, alpha / 255.0);
}

void drawDisc(QPainter& p) {
    const QPointF centre(31, 16.5);
    constexpr double radius = 16.5;
    QPainterPath disc;
    disc.addEllipse(centre, radius, radius);

    QRadialGradient silver(centre, radius, centre + QPointF(-6, -6));
    silver.setColorAt(0.0, QColor(250, 251, 253));
    silver.setColorAt(0.55, QColor(214, 219, 226));
    silver.setColorAt(1.0, QColor(160, 168, 180));
    p.fillPath(disc, silver);

    QConicalGradient rainbow(centre, 30);
    // Twelve steps of 60 degrees run through the hues twice. The last, 720, wraps to 0 and equals
    // the first, so no seam shows where the gradient closes.
    for (int i = 0; i <= 12; ++i)
        rainbow.setColorAt(i / 12.0, hue(i * 60.0, 80));
    p.fillPath(disc, rainbow);

    // The bright streaks that light catches on opposite sides of a disc.
    QConicalGradient glare(centre, 45);
    const QColor clear(255, 255, 255, 0);
    const QColor white(255, 255, 255, 230);
    // The white peaks at 0.06 and 0.56 are half a turn apart, which puts the streaks opposite each
    // other.
    glare.setColorAt(0.0, clear);
    glare.setColorAt(0.06, white);
    glare.setColorAt(0.14, clear);
    glare.setColorAt(0.5, clear);
    glare.setColorAt(0.56, white);
    glare.setColorAt(0.64, clear);
    glare.setColorAt(1.0, clear);
    p.fillPath(disc, glare);

    p.setPen(QPen(QColor(120, 128, 142), 1.0));
    p.setBrush(Qt::NoBrush);
    // Half the pen's width is taken off the radius, so the rim stays inside the disc's edge.
    p.drawEllipse(centre, radius - 0.5, radius - 0.5);

    p.setPen(QPen(QColor(150, 158, 170), 1.0));
    p.setBrush(QColor(226, 230, 236, 230));
    p.drawEllipse(centre, 6.0, 6.0);
    // Punches the centre hole through to transparency; the brush only has to be solid, its colour
    // has no effect. The mode must be set back afterwards, or the ring and the whole camera would
    // erase instead of paint.
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 2.6, 2.6);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(QColor(120, 128, 142), 0.8));
    p.setBrush(Qt::NoBrush);
    // The ring covers radii from 2.5 to 3.3 and so hides the cut edge of the hole at 2.6.
    p.drawEllipse(centre, 2.9, 2.9);
}

void drawFrontCamera(QPainter& p) {
    QPainterPath body;
    body.addRoundedRect(QRectF(2.5, 23.5, 35, 21), 3.5, 3.5);
    QPainterPath prism;
    prism.moveTo(11.5, 24);
    prism.lineTo(14, 18.5);
    prism.lineTo(26, 18.5);
    prism.lineTo(28.5, 24);
    prism.closeSubpath();
    const QPainterPath shell = body.united(prism);

    QLinearGradient dark(0, 18, 0, 45);
    dark.setColorAt(0.0, QColor(92, 99, 110));
    dark.setColorAt(0.35, QColor(52, 57, 66));
    dark.setColorAt(1.0, QColor(22, 24, 29));
    p.fillPath(shell, dark);

    // A leatherette band across the middle, darker than the metal top.
    p.save();
    // Trims the band, which is wider than the camera, to the shell. The clip is lifted before the
    // outline is drawn, since it would cut off the outer half of that line.
    p.setClipPath(shell);
    p.fillRect(QRectF(0, 29, 48, 12), QColor(28, 30, 35));
    p.restore();
    p.setPen(QPen(QColor(10, 11, 14), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shell);

    p.fillRect(QRectF(4.5, 21.5, 5, 2), QColor(214, 48, 40));
    p.fillRect(QRectF(29.5, 25.5, 5.5, 3), QColor(236, 240, 246));

    const QPointF lens(20, 34);
    QLinearGradient metal(lens + QPointF(-8, -8), lens + QPointF(8, 8));
    metal.setColorAt(0.0, QColor(232, 236, 242));
    metal.setColorAt(1.0, QColor(88, 95, 106));
    p.setPen(QPen(QColor(10, 11, 14), 1.0));
    p.setBrush(metal);
    p.drawEllipse(lens, 8.5, 8.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(16, 17, 21));
    p.drawEllipse(lens, 6.5, 6.5);
    QRadialGradient glass(lens, 5.2, lens + QPointF(1.5, 1.5));
    glass.setColorAt(0.0, QColor(84, 116, 196));
    glass.setColorAt(0.6, QColor(38, 52, 120));
    glass.setColorAt(1.0, QColor(12, 16, 40));
    p.setBrush(glass);
    p.drawEllipse(lens, 5.0, 5.0);
    p.setBrush(QColor(255, 255, 255, 210));
    p.drawEllipse(lens + QPointF(-2, -2), 1.5, 1.2);
}

} // namespace

QImage drawButton(Symbol symbol, int scale) {
    // The new image holds undefined pixels. Nothing clears them here because drawTile() paints
    // over all of them.
    QImage image(buttonSize * scale, buttonSize * scale, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    drawTile(p);
    drawSymbol(p, symbol);
    // Ends painting before the image is handed back, so no painter is still active on it.
    p.end();
    return image;
}

QImage drawProgramIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // Needed here, unlike in drawButton(): the disc and camera leave parts of the picture
    // unpainted, and those must be transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Floating-point division, as sizes below 48 shrink the drawing: 16 gives a factor of one
    // third, where whole numbers would give 0.
    p.scale(double(size) / iconSize, double(size) / iconSize);
    drawDisc(p);
    drawFrontCamera(p);
    p.end();
    return image;
}
