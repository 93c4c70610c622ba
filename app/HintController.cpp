#include "app/HintController.h"

#include "app/HintTiming.h"
#include "app/ImageControl.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <algorithm>

HintController::HintController(QObject* parent) : QObject(parent) {
    sinceStart_.start();
    timer_.setSingleShot(true);
    // A coarse timer may run 5 % late: 125 ms on the display time.
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &HintController::catchUp);
}

void HintController::watch(ImageControl* button) {
    // The hint shows where the pointer is when its pause runs out.
    button->setMouseTracking(true);
    button->installEventFilter(this);
}

ImageControl* HintController::showing() const {
    return phase_ == Phase::Showing ? button_.data() : nullptr;
}

void HintController::setClock(Clock clock) {
    clock_ = std::move(clock);
    scheduleNext();
}

qint64 HintController::now() const {
    return clock_ ? clock_() : sinceStart_.elapsed();
}

bool HintController::eventFilter(QObject* watched, QEvent* event) {
    auto* button = static_cast<ImageControl*>(watched);
    switch (event->type()) {
    case QEvent::Enter:
        // A company may word a hint as nothing: the button then has none, as if unwatched.
        if (button->hint().isEmpty())
            break;
        entered(button, static_cast<QEnterEvent*>(event)->globalPosition().toPoint());
        break;
    case QEvent::MouseMove:
        if (button == button_)
            pointer_ = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
        break;
    case QEvent::Leave:
    case QEvent::Hide:
        left(button);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        // A click ends the hint; the next comes when the pointer comes onto a button again.
        if (button == button_)
            hide();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void HintController::entered(ImageControl* button, QPoint pointer) {
    pointer_ = pointer;
    // Coming back to the same button cancels the pending hide but leaves due_ alone, so the
    // display time does not start afresh.
    if (phase_ == Phase::Showing) {
        leaving_ = false;
        if (button != button_)
            show(button);
        return;
    }
    phase_ = Phase::Waiting;
    button_ = button;
    due_ = now() + HintTiming::showPauseMs;
    scheduleNext();
}

void HintController::left(ImageControl* button) {
    if (button != button_)
        return;
    if (phase_ != Phase::Showing) {
        hide();
        return;
    }
    // The toolkit tells of the button left before the one entered, within one pointer move.
    leaving_ = true;
    // The zero timeout runs once control is back in the event loop; an entered() from the same
    // pointer move has cleared leaving_ by then.
    QTimer::singleShot(0, this, [this] {
        if (leaving_)
            hide();
    });
}

void HintController::show(ImageControl* button) {
    button_ = button;
    phase_ = Phase::Showing;
    leaving_ = false;
    if (window_ == nullptr)
        window_ = std::make_unique<HintWindow>();
    window_->showAt(button->hint(), pointer_);
    due_ = now() + HintTiming::hidePauseMs;
    scheduleNext();
}

void HintController::hide() {
    if (window_ != nullptr)
        window_->hide();
    phase_ = Phase::None;
    button_ = nullptr;
    leaving_ = false;
    timer_.stop();
}

void HintController::catchUp() {
    // The QPointer turns null when the button is destroyed, and its hint must not outlive it.
    if (button_ == nullptr) {
        hide();
        return;
    }
    if (phase_ == Phase::Waiting && now() >= due_) {
        show(button_);
    } else if (phase_ == Phase::Showing && now() >= due_) {
        // Over until the pointer leaves this button.
        window_->hide();
        phase_ = Phase::None;
        leaving_ = false;
    }
    scheduleNext();
}

void HintController::scheduleNext() {
    if (phase_ == Phase::None) {
        timer_.stop();
        return;
    }
    // An overdue moment gives 0 and fires at once. A wait cut short by the upper bound loses
    // nothing, since catchUp() finds it not yet due and schedules again.
    timer_.start(int(std::clamp<qint64>(due_ - now(), 0, HintTiming::hidePauseMs)));
}
