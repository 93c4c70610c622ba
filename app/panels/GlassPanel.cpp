#include "app/panels/GlassPanel.h"

#include "app/panels/GlassRule.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

GlassPanel::GlassPanel(QWidget* window) : QWidget(window) {
    // Every pixel is painted here, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void GlassPanel::setGlass(QRgb colour, int translucency) {
    glassColour_ = colour;
    translucency_ = translucency;
    update();
}

// What the window shows beneath the area (in panel coordinates): its colour, then each sibling
// lower in the stacking order as it looks, panels with their own glass included.
void GlassPanel::paintSeeThrough(const QRect& area) {
    QWidget* window = parentWidget();
    const QRect areaInWindow = area.translated(pos());
    // The memory of the last paint is kept: writing new memory costs more than the painting.
    if (seeThrough_.size() != area.size())
        seeThrough_ = QImage(area.size(), QImage::Format_RGB32);
    QImage& image = seeThrough_;
    image.fill(window->palette().color(window->backgroundRole()));
    QPainter painter(&image);
    for (QObject* child : window->children()) {
        if (child == this)
            break;
        auto* sibling = qobject_cast<QWidget*>(child);
        if (!sibling || !sibling->isVisible() || !sibling->geometry().intersects(areaInWindow))
            continue;
        const QRect part = sibling->geometry().intersected(areaInWindow);
        sibling->render(&painter, part.topLeft() - areaInWindow.topLeft(),
                        QRegion(part.translated(-sibling->pos())), QWidget::DrawChildren);
    }
}

void GlassPanel::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    paintSeeThrough(area);
    GlassRule::apply(seeThrough_, glassColour_, translucency_);
    QPainter(this).drawImage(area.topLeft(), seeThrough_);
}

// The panel takes every click on it, its bare glass included: nothing beneath can be reached.
void GlassPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void GlassPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
