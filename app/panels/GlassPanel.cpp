#include "app/panels/GlassPanel.h"

#include "app/panels/GlassRule.h"

#include <QChildEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <cmath>

GlassPanel::GlassPanel(QWidget* window) : QWidget(window) {
    // Every pixel is painted here, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    window->installEventFilter(this);
}

void GlassPanel::setGlass(QRgb colour, int translucency) {
    glassColour_ = colour;
    translucency_ = translucency;
    invalidateGlass();
}

QList<QWidget*> GlassPanel::lowerSiblings() const {
    QList<QWidget*> lower;
    for (QObject* child : parentWidget()->children()) {
        if (child == this)
            break;
        if (auto* sibling = qobject_cast<QWidget*>(child))
            lower.append(sibling);
    }
    return lower;
}

void GlassPanel::watchLowerSiblings() {
    for (QWidget* sibling : lowerSiblings()) {
        sibling->removeEventFilter(this); // never twice
        sibling->installEventFilter(this);
    }
}

void GlassPanel::invalidateGlass() {
    glassValid_ = false;
    update();
}

bool GlassPanel::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::Show:
        watchLowerSiblings();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::PaletteChange:
        glassValid_ = false;
        break;
    case QEvent::Hide:
        // Nothing to keep while hidden: the memory goes, the next show makes the glass again.
        glass_ = QImage();
        glassValid_ = false;
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

// A lower sibling repainted by the window (not while some panel makes its glass), shown,
// hidden, moved or restacked, or the window's widgets changed: what lies beneath may differ.
bool GlassPanel::eventFilter(QObject* watched, QEvent* event) {
    if (isVisible() && glassBeingMade_ == 0) {
        const QEvent::Type type = event->type();
        const bool windowChanged = watched == parentWidget() &&
                                   (type == QEvent::ChildAdded || type == QEvent::ChildRemoved ||
                                    type == QEvent::PaletteChange);
        const bool siblingChanged =
            watched != parentWidget() &&
            (type == QEvent::Paint || type == QEvent::Show || type == QEvent::Hide ||
             type == QEvent::Move || type == QEvent::Resize || type == QEvent::ZOrderChange);
        if (windowChanged || siblingChanged)
            invalidateGlass();
        if (windowChanged && type == QEvent::ChildAdded)
            watchLowerSiblings();
    }
    return QWidget::eventFilter(watched, event);
}

// What the window shows beneath the panel (in panel coordinates): its colour, then each sibling
// lower in the stacking order as it looks, panels with their own glass included; then the glass.
// Made on every device pixel, so that what lies beneath keeps its detail on a scaled screen. At a
// ratio with a fraction the panel starts inside a device pixel: the glass starts at that pixel's
// edge, and what lies beneath is drawn into it shifted by the same fraction as on the screen.
void GlassPanel::makeGlass(QPointF shift) {
    QWidget* window = parentWidget();
    const QRect areaInWindow = geometry();
    const qreal ratio = devicePixelRatioF();
    const QSize pixels =
        (QSizeF(size()) * ratio + QSizeF(shift.x(), shift.y()) + QSizeF(1, 1)).toSize();
    // While the panel is shown its memory is reused: writing new memory costs more than painting.
    // The glass of a 16-bit screen is left in that screen's format: the see-through is not.
    if (glass_.size() != pixels || glass_.devicePixelRatio() != ratio ||
        glass_.format() != QImage::Format_RGB32) {
        glass_ = QImage(pixels, QImage::Format_RGB32);
        glass_.setDevicePixelRatio(ratio);
    }
    glass_.fill(window->palette().color(window->backgroundRole()));
    // The device pixels the panel covers only in part are made whole.
    const QRect covered = areaInWindow.adjusted(-1, -1, 1, 1);
    ++glassBeingMade_;
    {
        QPainter painter(&glass_);
        painter.translate(shift / ratio);
        for (QWidget* sibling : lowerSiblings()) {
            if (!sibling->isVisible() || !sibling->geometry().intersects(covered))
                continue;
            const QRect part = sibling->geometry().intersected(covered);
            sibling->render(&painter, part.topLeft() - areaInWindow.topLeft(),
                            QRegion(part.translated(-sibling->pos())), QWidget::DrawChildren);
        }
    }
    --glassBeingMade_;
    glassDepth_ = screenDepth();
    GlassRule::apply(glass_, glassColour_, translucency_, glassDepth_);
    glassShift_ = shift;
    glassValid_ = true;
}

int GlassPanel::screenDepth() const {
    const QScreen* shownOn = screen();
    return shownOn != nullptr ? shownOn->depth() : 32;
}

void GlassPanel::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // Where the panel's corner falls within a device pixel of what is painted now.
    const QPointF origin = painter.deviceTransform().map(QPointF(0, 0));
    const QPointF shift(origin.x() - std::floor(origin.x()), origin.y() - std::floor(origin.y()));
    // What lies beneath rarely changes while the panel is open: the glass is made once and
    // copied on every paint after.
    if (!glassValid_ || shift != glassShift_ || glassDepth_ != screenDepth())
        makeGlass(shift);
    // From the whole device pixel where the panel starts: a copy pixel for pixel.
    const QPointF at = -shift / glass_.devicePixelRatio();
    // Around the opaque panels on the glass the region to paint has holes, and the painter copies
    // into a region with holes span by span, on threads whose hand-over costs more than the copy.
    // A rectangle at a time it copies rows. Only at a whole ratio do the rectangles fall on
    // device pixels exactly.
    const QRegion region = event->region();
    if (region.rectCount() > 1 &&
        glass_.devicePixelRatio() == std::floor(glass_.devicePixelRatio())) {
        for (const QRect& part : region) {
            painter.setClipRect(part);
            painter.drawImage(at, glass_);
        }
    } else {
        painter.drawImage(at, glass_);
    }
}

// The panel takes every click on it, its bare glass included: nothing beneath can be reached.
void GlassPanel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void GlassPanel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}
