#pragma once

#include "app/HintWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <memory>

class ImageControl;

// Shows the picture buttons' hints: the pause after the pointer comes onto a button, then the
// hint near the pointer until its display time runs out or the pointer leaves the button.
// Moving straight on to another button while a hint shows shows that button's hint at once;
// once a hint is gone, the next one waits the whole pause again.
class HintController : public QObject {
    Q_OBJECT

public:
    // Milliseconds since any fixed moment.
    using Clock = std::function<qint64()>;

    explicit HintController(QObject* parent = nullptr);

    // Shows the button's hint when the pointer rests on it.
    void watch(ImageControl* button);

    // The button whose hint shows now; null while none does.
    ImageControl* showing() const;
    // The window the hints show in; null until the first hint shows.
    const HintWindow* window() const { return window_.get(); }

    // Measures the pauses by another clock, as tests do to drive time themselves.
    void setClock(Clock clock);
    // Shows or hides whatever the clock says is due; the controller's own timer calls it.
    void catchUp();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Phase {
        None,    // the pointer is on no button, or on one whose hint is over
        Waiting, // on a button, until the pause runs out
        Showing, // the hint shows, until its display time runs out
    };

    void entered(ImageControl* button, QPoint pointer);
    void left(ImageControl* button);
    void show(ImageControl* button);
    void hide();
    void scheduleNext();
    qint64 now() const;

    Phase phase_ = Phase::None;
    QPointer<ImageControl> button_; // the button waited for, or whose hint shows
    QPoint pointer_;                // in global coordinates
    qint64 due_ = 0;                // when the hint shows, or when it goes
    // The pointer has left the button whose hint shows: the hint goes unless the same pointer
    // move brings it straight onto another button.
    bool leaving_ = false;
    QElapsedTimer sinceStart_;
    Clock clock_;
    QTimer timer_;
    // Made for the first hint: nothing of it is needed for the window's first frame.
    std::unique_ptr<HintWindow> window_;
};
