/*
 * Shows a hint as a top-level label dressed like a platform tooltip. The constructor sets the look
 * once; showAt() sizes and places the window for each text, and paintEvent() draws the style's
 * panel beneath it.
 */
#include "app/HintWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStylePainter>
#include <QToolTip>

namespace {

// Where the platform's tooltips stand from the pointer: clear of the arrow's tip.
constexpr QPoint kBelowPointer(2, 16);

} // namespace

// Transparent for input, so a hint that comes up under the pointer does not take it away from the
// button.
HintWindow::HintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::BypassGraphicsProxyWidget | Qt::WindowTransparentForInput) {
    setObjectName("HintWindow");
    setForegroundRole(QPalette::ToolTipText);
    setBackgroundRole(QPalette::ToolTipBase);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());
    setTextFormat(Qt::PlainText);
    ensurePolished();
    setMargin(1 + style()->pixelMetric(QStyle::PM_ToolTipLabelFrameWidth, nullptr, this));
    setFrameStyle(QFrame::NoFrame);
    setIndent(1);
    setWindowOpacity(style()->styleHint(QStyle::SH_ToolTipLabel_Opacity, nullptr, this) / 255.0);
}

void HintWindow::showAt(const QString& text, QPoint pointer) {
    setText(text);
    resize(sizeHint());
    QPoint place = pointer + kBelowPointer;
    const QScreen* screen = QGuiApplication::screenAt(pointer);
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        // right() is the last column inside, hence the + 1: on a screen 1920 px wide starting at
        // 0, a 100 px hint due at 1850 moves to 1820.
        const QRect area = screen->geometry();
        // Near the screen's right or bottom edge the hint moves left, or above the pointer.
        if (place.x() + width() > area.right() + 1)
            place.setX(area.right() + 1 - width());
        if (place.y() + height() > area.bottom() + 1)
            place.setY(pointer.y() - 4 - height());
        // Applied last, so a hint larger than the screen keeps its beginning in view.
        place.setX(std::max(place.x(), area.left()));
        place.setY(std::max(place.y(), area.top()));
    }
    move(place);
    show();
}

void HintWindow::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before QLabel opens its own on the same widget.
        QStylePainter painter(this);
        QStyleOptionFrame frame;
        frame.initFrom(this);
        painter.drawPrimitive(QStyle::PE_PanelTipLabel, frame);
    }
    QLabel::paintEvent(event);
}
