#include "app/panels/BorderedPanel.h"

#include <QMouseEvent>
#include <QPainter>

BorderedPanel::BorderedPanel(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BorderedPanel::setColour(const QColor& colour) {
    colour_ = colour;
    update();
}

void BorderedPanel::placeInside(QWidget* child, const QRect& bounds) {
    child->setParent(this);
    child->setGeometry(bounds.translated(edge, edge));
}

void BorderedPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(edge, edge, w - 2 * edge, h - 2 * edge, colour_);
    // The sunken edge: shadow above and left, light below and right, two lines deep. Drawn as
    // one-pixel rectangles, which the painter fills far faster than it draws lines.
    const QColor shadowOuter(160, 160, 160), shadowInner(105, 105, 105);
    const QColor lightOuter(255, 255, 255), lightInner(227, 227, 227);
    painter.fillRect(0, 0, w - 1, 1, shadowOuter);
    painter.fillRect(0, 1, 1, h - 2, shadowOuter);
    painter.fillRect(1, 1, w - 3, 1, shadowInner);
    painter.fillRect(1, 2, 1, h - 4, shadowInner);
    painter.fillRect(0, h - 1, w, 1, lightOuter);
    painter.fillRect(w - 1, 0, 1, h - 1, lightOuter);
    painter.fillRect(1, h - 2, w - 2, 1, lightInner);
    painter.fillRect(w - 2, 1, 1, h - 3, lightInner);
}
