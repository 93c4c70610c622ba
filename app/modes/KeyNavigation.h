#pragma once

#include <QObject>

class GlassPanel;
class ImageControl;
class QKeyEvent;
class QWheelEvent;
class TFrmMain;

// Keys and the wheel as a second way to the buttons of the panel on top: Esc its close button,
// Left and Right (and the wheel) the album's or the zoom's arrows, Enter the album slot under the
// pointer. Each acts by clicking what the mouse would click, and only where the mouse could.
class KeyNavigation : public QObject {
    Q_OBJECT

public:
    // Watches the window's keys and the wheel over it; owned by the window.
    explicit KeyNavigation(TFrmMain* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool keyPressed(const QKeyEvent& event);
    bool wheelTurned(const QWheelEvent& event);
    // The highest panel shown, or none.
    GlassPanel* topPanel() const;
    // The panel's arrow one step forward or back, if it has arrows.
    ImageControl* arrow(const GlassPanel* panel, bool forward) const;
    // Clicks the button as the mouse would, where the mouse could reach it.
    bool press(ImageControl* button) const;
    // Clicks the album slot under the pointer, if the album is on top and a slot is there.
    bool pressSlotUnderPointer() const;
    // Whether a click at the widget's middle would reach it, nothing shown above it there.
    bool reachable(const QWidget* widget) const;

    TFrmMain* window_;
    int wheelTurn_ = 0; // eighths of a degree turned that have not made a whole notch yet
};
