#include "app/album/Crosshair.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

constexpr int cursorSize = 32;
constexpr QPoint hotSpot(16, 15);
constexpr int squareReach = 3; // the square's outline lies this far from the hot spot

} // namespace

QBitmap crosshairShape() {
    QBitmap shape(cursorSize, cursorSize);
    shape.fill(Qt::color0);
    QPainter painter(&shape);
    painter.setPen(Qt::color1);
    // A bitmap painter's default brush is color0, which would clear the square's inside.
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(hotSpot.x(), 0, hotSpot.x(), cursorSize - 1);
    painter.drawLine(0, hotSpot.y(), cursorSize - 1, hotSpot.y());
    painter.drawRect(hotSpot.x() - squareReach, hotSpot.y() - squareReach, 2 * squareReach,
                     2 * squareReach);
    return shape;
}

namespace {

QCursor makeCrosshairCursor() {
    const QBitmap shape = crosshairShape();
    // A set bitmap bit under a clear mask bit inverts the screen on Windows.
    if (QGuiApplication::platformName() == QLatin1String("windows")) {
        QBitmap clear(shape.size());
        clear.fill(Qt::color0);
        return QCursor(shape, clear, hotSpot.x(), hotSpot.y());
    }

    // X11 cursors have no inverting pixels: that same pair is wholly transparent there. Pixels
    // alternating black and white (black at the hot spot) keep the thin cross visible on any
    // picture instead.
    QBitmap alternating = shape;
    QPainter painter(&alternating);
    painter.setPen(Qt::color0);
    for (int y = 0; y < cursorSize; ++y) {
        for (int x = y % 2; x < cursorSize; x += 2)
            painter.drawPoint(x, y);
    }
    painter.end();
    return QCursor(alternating, shape, hotSpot.x(), hotSpot.y());
}

} // namespace

QCursor crosshairCursor() {
    // Made once for all the views; never destroyed, since a cursor must not outlive the
    // application object that a static would outlive.
    static const QCursor* const cursor = new QCursor(makeCrosshairCursor());
    return *cursor;
}
