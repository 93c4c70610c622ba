#pragma once

#include "app/modes/LaunchOptions.h"

#include <QObject>
#include <QPoint>
#include <QTime>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

class ContentCache;
class FullScreenFrame;
class QKeyEvent;
class TFrmMain;

// A presentation left alone in a shop window: the exit locked but for a staff key, and the
// start screen back after some time without input, with the music on and, if asked, a
// slideshow of the photos until somebody comes.
class KioskMode : public QObject {
    Q_OBJECT

public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    // The wall clock's time of day, for the opening hours.
    using TimeOfDay = std::function<QTime()>;

    // Locks the frame's exit and watches every input of the application. The clocks are for
    // tests; the checks run once a second on their own.
    KioskMode(TFrmMain& window, FullScreenFrame& frame, const LaunchOptions& options,
              Clock clock = &std::chrono::steady_clock::now,
              TimeOfDay timeOfDay = &QTime::currentTime);

    // Acts on the time passed since the last input: the return to the start, the next slide;
    // and on the time of day.
    void check();

    // Switches the screen and the music off out of the opening hours and on inside them; at
    // start, for a kiosk started at night, and then with every check.
    void checkHours();

    bool open() const { return open_; }

    // Looks at the content folder the kiosk was given every few seconds, and as soon as it
    // changes; new good content is switched to once nobody is there, by ending the event loop
    // with contentSwitchExitCode for the program to build its window again on the new copy.
    void watchContent(ContentCache& cache, const QString& source);
    static constexpr int contentSwitchExitCode = 75;
    bool switchingContent() const { return switching_; }

signals:
    // The screen is to be switched off (out of the hours, and again after a touch there) or on;
    // the screen saver's hold goes with it.
    void screenWanted(bool on);

public:
    bool slideshowRunning() const { return slideshow_; }

    // The staff's way out: Ctrl+Alt+Shift+Q.
    static bool isStaffKey(const QKeyEvent& event);

    // Brings the frame back full screen and on top if it was minimised, hidden, covered or left
    // full screen; ends the program with a code of failure if its window was destroyed from
    // outside, for whatever supervises it to start it again.
    void keepOnScreen();

    // One line on standard error for each event of the kiosk, for the journal.
    static void logEvent(const char* what);

    // The exit code of a kiosk whose window was taken away from outside.
    static constexpr int windowLostExitCode = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Somebody is there: the idle time starts again, and a slideshow gives way to the start.
    // Returns whether the input is used up by that.
    bool inputSeen(QEvent* event);
    static QPoint pointerPlace(const QEvent& event);
    // A finger drawn left or right over the album board or the zoom view steps like the arrow
    // on that side, where it is shown. Returns whether the input is used up by that.
    bool swipeSeen(QObject* watched, QEvent* event);
    bool sameTouchAsWake(const QEvent& press) const;
    // Closes every panel and message, hides the hint and switches the music back on.
    void returnToStart();
    void startSlideshow();
    void nextSlide();
    void stopSlideshow();
    void lookAtContent();

    TFrmMain& window_;
    FullScreenFrame& frame_;
    const std::chrono::minutes idleReturn_;
    const std::optional<std::chrono::seconds> slideEvery_;
    const Clock clock_;
    QTimer checks_;
    std::chrono::steady_clock::time_point lastInput_;
    std::chrono::steady_clock::time_point nextSlide_;
    bool returned_ = false; // the start screen is back since the last input
    bool slideshow_ = false;
    bool endingTouch_ = false; // the input that ended the slideshow is still being delivered
    // Where and when a movement ended the slideshow: a press there soon after is the same touch,
    // which a touch screen delivers as a movement and then, a turn later, a press.
    static constexpr QPoint noPlace{-1, -1};
    QPoint wakePlace_ = noPlace;
    std::chrono::steady_clock::time_point wakeTime_;
    bool swallowingRelease_ = false;
    std::optional<QPointF> swipeStart_;        // where the one finger on the screen came down
    bool swallowingSwipeRelease_ = false;      // the press made up for the finger must not click
    const char* backOnScreenLogged_ = nullptr; // the last way back logged, until on screen
    const bool fullScreen_;                    // as the frame was put on the screen, and must stay
    const std::optional<OpeningHours> hours_;
    const TimeOfDay timeOfDay_;
    bool open_ = true;
    ContentCache* cache_ = nullptr;
    std::chrono::steady_clock::time_point nextLook_;
    bool switching_ = false;
    bool screenOffSinceInput_ = false; // out of the hours, and no input since the screen went off
};
