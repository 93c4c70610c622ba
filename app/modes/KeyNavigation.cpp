/*
 * Turns keys and wheel turns that reach the main window into clicks on its own buttons and album
 * pictures. The event filter hands them to keyPressed() and wheelTurned(), which stop an event by
 * returning true. The target is looked up anew for each step, on the topmost visible panel, and is
 * clicked only if reachable() finds it uncovered at its centre. The wheel's unfinished turn is
 * carried from one event to the next.
 */
#include "app/modes/KeyNavigation.h"

#include "app/ImageControl.h"
#include "app/MainWindow.h"
#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "app/panels/GlassPanel.h"

#include <QKeyEvent>
#include <QWheelEvent>

namespace {

// One notch of a common mouse wheel, in eighths of a degree.
constexpr int wheelNotch = 120;

// Each panel's close button, by panel name.
struct PanelButtons {
    const char* panel;
    const char* close;
    const char* back; // none where the panel has no arrows
    const char* next;
};

// These are object names looked up at run time: one that matches no widget makes its key do
// nothing, without an error.
constexpr PanelButtons panelButtons[] = {
    {"CntAlbum", "ImgAlbumClose", "ImgAlbumBack", "ImgAlbumNext"},
    {"CntZoom", "ImgZoomClose", "ImgZoomBack", "ImgZoomNext"},
    {"CntCompany", "ImgCompanyClose", nullptr, nullptr},
    {"CntInfo", "ImgInfoClose", nullptr, nullptr},
};

const PanelButtons* buttonsOf(const GlassPanel* panel) {
    if (panel == nullptr)
        return nullptr;
    for (const PanelButtons& buttons : panelButtons) {
        if (panel->objectName() == QLatin1String(buttons.panel))
            return &buttons;
    }
    return nullptr;
}

} // namespace

KeyNavigation::KeyNavigation(TFrmMain* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool KeyNavigation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_) {
        if (event->type() == QEvent::KeyPress && keyPressed(*static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::Wheel && wheelTurned(*static_cast<QWheelEvent*>(event)))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

// Qt marks the keypad's Enter with KeypadModifier, so that modifier is let through, while
// Shift+Left is not handled.
bool KeyNavigation::keyPressed(const QKeyEvent& event) {
    // A held key repeats faster than pages fill; and combinations belong to someone else.
    if (event.isAutoRepeat() || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    GlassPanel* panel = topPanel();
    const PanelButtons* buttons = buttonsOf(panel);
    switch (event.key()) {
    case Qt::Key_Escape:
        if (buttons != nullptr)
            press(panel->findChild<ImageControl*>(buttons->close));
        // Swallowed even when there is no panel to close.
        return true;
    case Qt::Key_Left:
    case Qt::Key_Right:
        press(arrow(panel, event.key() == Qt::Key_Right));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        pressSlotUnderPointer();
        return true;
    default:
        return false;
    }
}

// Turning the wheel towards the visitor steps forward, away steps back, one step a notch.
bool KeyNavigation::wheelTurned(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    const int turn = delta.y() != 0 ? delta.y() : -delta.x();
    if (turn == 0)
        return false;
    // A change of direction drops the rest: after 60 one way, 120 back makes a full step at once
    // instead of leaving 60.
    if ((turn > 0) != (wheelTurn_ > 0))
        wheelTurn_ = 0;
    wheelTurn_ += turn;
    // Parts of a notch add up: three turns of -50 make -150, which gives one step forward and
    // keeps -30; a single turn of -240 gives two steps.
    while (std::abs(wheelTurn_) >= wheelNotch) {
        const bool forward = wheelTurn_ < 0;
        wheelTurn_ += forward ? wheelNotch : -wheelNotch;
        // The arrow may hide after a step: the notches left have nowhere to go.
        if (!press(arrow(topPanel(), forward))) {
            wheelTurn_ = 0;
            break;
        }
    }
    return true;
}

GlassPanel* KeyNavigation::topPanel() const {
    // Qt keeps child widgets in stacking order, the topmost last, so the search runs from the end.
    const QObjectList& children = window_->children();
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        auto* panel = qobject_cast<GlassPanel*>(*child);
        if (panel != nullptr && panel->isVisible())
            return panel;
    }
    return nullptr;
}

ImageControl* KeyNavigation::arrow(const GlassPanel* panel, bool forward) const {
    const PanelButtons* buttons = buttonsOf(panel);
    const char* name = buttons == nullptr ? nullptr : forward ? buttons->next : buttons->back;
    return name == nullptr ? nullptr : panel->findChild<ImageControl*>(name);
}

bool KeyNavigation::press(ImageControl* button) const {
    if (!reachable(button))
        return false;
    // Runs what is connected to the click without any mouse event; the result tells wheelTurned()
    // whether to go on stepping.
    emit button->clicked();
    return true;
}

bool KeyNavigation::pressSlotUnderPointer() const {
    // With another panel over the album, Enter must not click a slot beneath it.
    if (window_->CntAlbum == nullptr || topPanel() != window_->CntAlbum)
        return false;
    for (int slot = 1; slot <= AlbumDesign::slotCount; ++slot) {
        auto* view = window_->CntAlbum->findChild<ImageView*>(AlbumDesign::viewName(slot));
        if (view != nullptr && view->underMouse() && reachable(view)) {
            emit view->clicked(view);
            return true;
        }
    }
    return false;
}

bool KeyNavigation::reachable(const QWidget* widget) const {
    if (widget == nullptr || !widget->isVisible() || !window_->isVisible())
        return false;
    // childAt gives the topmost child at that point, which may be a part of the widget itself; a
    // panel lying over the centre makes the answer false.
    const QWidget* hit = window_->childAt(widget->mapTo(window_, widget->rect().center()));
    return hit != nullptr && (hit == widget || widget->isAncestorOf(hit));
}
