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
    painter.fillRect(rect(), colour_);
    const int right = width() - 1;
    const int bottom = height() - 1;
    // The sunken edge: shadow above and left, light below and right, two lines deep.
    const QColor shadowOuter(160, 160, 160), shadowInner(105, 105, 105);
    const QColor lightOuter(255, 255, 255), lightInner(227, 227, 227);
    painter.setPen(shadowOuter);
    painter.drawLine(0, 0, right - 1, 0);
    painter.drawLine(0, 0, 0, bottom - 1);
    painter.setPen(shadowInner);
    painter.drawLine(1, 1, right - 2, 1);
    painter.drawLine(1, 1, 1, bottom - 2);
    painter.setPen(lightOuter);
    painter.drawLine(0, bottom, right, bottom);
    painter.drawLine(right, 0, right, bottom);
    painter.setPen(lightInner);
    painter.drawLine(1, bottom - 1, right - 1, bottom - 1);
    painter.drawLine(right - 1, 1, right - 1, bottom - 1);
}
