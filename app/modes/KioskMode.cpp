#include "app/modes/KioskMode.h"

#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "app/modes/ContentCache.h"
#include "app/modes/FullScreenFrame.h"
#include "app/modes/NativeWindow.h"
#include "app/panels/GlassPanel.h"

#include <QApplication>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>
#include <QTouchEvent>
#include <QWindow>
#include <cmath>
#include <cstdio>

KioskMode::KioskMode(TFrmMain& window, FullScreenFrame& frame, const LaunchOptions& options,
                     Clock clock, TimeOfDay timeOfDay)
    : window_(window), frame_(frame), idleReturn_(options.idleReturn),
      slideEvery_(options.slideshow), clock_(std::move(clock)), lastInput_(clock_()),
      fullScreen_(frame.isFullScreen()), hours_(options.hours), timeOfDay_(std::move(timeOfDay)) {
    frame.setCloseLocked(true);
    // A button that does nothing only puzzles a visitor: the staff key is the way out.
    if (window.ImgExit != nullptr)
        window.ImgExit->hide();
    qApp->installEventFilter(this);
    checks_.setInterval(1000);
    connect(&checks_, &QTimer::timeout, this, &KioskMode::check);
    checks_.start();
    frame.installEventFilter(this);
    // Another window taking the screen: back at once, not at the next check.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    QTimer::singleShot(100, this, &KioskMode::keepOnScreen);
            });
    logEvent("started");
}

void KioskMode::logEvent(const char* what) {
    std::fprintf(stderr, "vetrina kiosk: %s\n", what);
    std::fflush(stderr);
}

bool KioskMode::isStaffKey(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return event.key() == Qt::Key_Q &&
           modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
}

bool KioskMode::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &frame_ &&
        (event->type() == QEvent::WindowStateChange || event->type() == QEvent::Hide))
        QTimer::singleShot(0, this, &KioskMode::keepOnScreen);
    if (event->type() == QEvent::KeyPress && isStaffKey(*static_cast<QKeyEvent*>(event))) {
        logEvent("ended by the staff key");
        frame_.closeUnlocked();
        return true;
    }
    if (event->spontaneous() && inputSeen(event))
        return true;
    if (event->spontaneous() && swipeSeen(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool KioskMode::inputSeen(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        break;
    default:
        return false;
    }
    lastInput_ = clock_();
    returned_ = false;
    screenOffSinceInput_ = false;
    const bool button = event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::MouseButtonRelease ||
                        event->type() == QEvent::MouseButtonDblClick;
    if (!slideshow_) {
        if (swallowingRelease_ && button) {
            swallowingRelease_ = event->type() != QEvent::MouseButtonRelease;
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress &&
            (endingTouch_ || sameTouchAsWake(*event))) {
            wakePlace_ = noPlace;
            swallowingRelease_ = true;
            return true;
        }
        return endingTouch_ && button;
    }
    stopSlideshow();
    returnToStart();
    logEvent("woken from the slideshow");
    // The touch that ends the slideshow only brings the start screen. A press away from the
    // pointer comes after a movement made up for it in the same turn: it goes the same way.
    endingTouch_ = true;
    QTimer::singleShot(0, this, [this] { endingTouch_ = false; });
    wakeTime_ = clock_();
    wakePlace_ = event->type() == QEvent::MouseMove ? pointerPlace(*event) : noPlace;
    swallowingRelease_ = event->type() == QEvent::MouseButtonPress;
    return event->type() != QEvent::MouseMove;
}

bool KioskMode::swipeSeen(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        // The release made up for the finger that swiped, after the step was taken: kept from
        // the widget under it, which would take it for a click, not from the window, which
        // ends the press with it.
        if (swallowingSwipeRelease_ && !watched->isWindowType()) {
            swallowingSwipeRelease_ = false;
            return true;
        }
        return false;
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        break;
    default:
        return false;
    }
    // The window has every touch first, whatever widget lies under it.
    if (!watched->isWindowType())
        return false;
    const auto& touch = static_cast<const QTouchEvent&>(*event);
    if (event->type() == QEvent::TouchBegin) {
        swallowingSwipeRelease_ = false;
        swipeStart_.reset();
        if (touch.pointCount() == 1)
            swipeStart_ = touch.points().constFirst().globalPosition();
        return false;
    }
    if (touch.pointCount() != 1 || event->type() == QEvent::TouchCancel) {
        swipeStart_.reset(); // two fingers, or taken away: no swipe
        return false;
    }
    if (event->type() != QEvent::TouchEnd || !swipeStart_)
        return false;
    const QPointF start = *swipeStart_;
    swipeStart_.reset();
    const QPointF way = touch.points().constFirst().globalPosition() - start;
    // Long enough not to be a tap that slid, and more across than up or down.
    constexpr double swipeLength = 60;
    if (std::abs(way.x()) < swipeLength || std::abs(way.x()) < 2 * std::abs(way.y()))
        return false;
    const bool forward = way.x() < 0; // drawn to the left: the next, as a page turned
    const auto over = [&](const QWidget* panel) {
        return panel != nullptr && panel->isVisible() &&
               panel->rect().contains(panel->mapFromGlobal(start).toPoint());
    };
    ImageControl* arrow = nullptr;
    if (over(window_.CntZoom))
        arrow = forward ? window_.ImgZoomNext : window_.ImgZoomBack;
    else if (over(window_.CntAlbum))
        arrow = forward ? window_.ImgAlbumNext : window_.ImgAlbumBack;
    if (arrow == nullptr || !arrow->isVisible())
        return false;
    swallowingSwipeRelease_ = true;
    // As a click on the arrow: its handler, its cue.
    emit arrow->clicked();
    return false;
}

QPoint KioskMode::pointerPlace(const QEvent& event) {
    switch (event.type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return static_cast<const QMouseEvent&>(event).globalPosition().toPoint();
    default:
        return noPlace;
    }
}

// A press where the waking movement ended, within the moment a touch screen takes between the
// two, is the waking touch itself.
bool KioskMode::sameTouchAsWake(const QEvent& press) const {
    constexpr auto touchDelivery = std::chrono::milliseconds(700);
    constexpr int slack = 2; // a finger's wobble between the two
    if (wakePlace_ == noPlace || clock_() - wakeTime_ > touchDelivery)
        return false;
    return (pointerPlace(press) - wakePlace_).manhattanLength() <= slack;
}

void KioskMode::check() {
    keepOnScreen();
    checkHours();
    lookAtContent();
    const auto now = clock_();
    // A message on screen holds everything up: its own event loop runs these checks meanwhile.
    if (!returned_ && now - lastInput_ >= idleReturn_) {
        returned_ = true;
        returnToStart();
        logEvent("back to the start after nobody was there");
        if (slideEvery_)
            startSlideshow();
        return;
    }
    if (slideshow_ && now >= nextSlide_ && QApplication::activeModalWidget() == nullptr)
        nextSlide();
}

void KioskMode::watchContent(ContentCache& cache, const QString& source) {
    cache_ = &cache;
    nextLook_ = clock_();
    // The watch hurries the look; the looks every few seconds catch what it misses: a stick
    // mounted again, a folder made anew.
    auto* watcher = new QFileSystemWatcher(this);
    const auto watch = [watcher, source] {
        for (const QString& folder :
             {source, source + QStringLiteral("/Foto"), source + QStringLiteral("/Ombre")}) {
            if (QFileInfo(folder).isDir() && !watcher->directories().contains(folder))
                watcher->addPath(folder);
        }
    };
    watch();
    connect(watcher, &QFileSystemWatcher::directoryChanged, this, [this, watch] {
        nextLook_ = clock_();
        watch();
    });
    connect(watcher, &QFileSystemWatcher::fileChanged, this, [this] { nextLook_ = clock_(); });
}

void KioskMode::lookAtContent() {
    if (cache_ == nullptr || switching_)
        return;
    const auto now = clock_();
    if (now >= nextLook_) {
        nextLook_ = now + std::chrono::seconds(5);
        const ContentCache::Look look = cache_->look();
        switch (look.change) {
        case ContentCache::Change::None:
            break;
        case ContentCache::Change::Ready:
            logEvent("new content checked: switched to at the next return to the start");
            break;
        case ContentCache::Change::Refused:
            logEvent(qPrintable(QStringLiteral("new content refused, the last good one goes on: ") +
                                look.why));
            break;
        case ContentCache::Change::Gone:
            logEvent("the content folder is gone: its copy goes on");
            break;
        }
    }
    // Never in front of a visitor: only once the start screen is back by itself.
    if (returned_ && !cache_->pending().isEmpty()) {
        switching_ = true;
        logEvent("switching to the new content");
        QCoreApplication::exit(contentSwitchExitCode);
    }
}

void KioskMode::checkHours() {
    if (!hours_)
        return;
    const bool open = hours_->openAt(timeOfDay_());
    if (open != open_) {
        open_ = open;
        if (open) {
            logEvent("opening hours: screen on");
            screenOffSinceInput_ = false;
            emit screenWanted(true);
            if (window_.MplBackground.Mode() == sound::PlayerMode::Paused)
                runGuarded([this] { window_.MplBackground.Play(); });
        } else {
            logEvent("closing time: screen off");
            screenOffSinceInput_ = true;
            emit screenWanted(false);
            if (window_.MplBackground.Mode() == sound::PlayerMode::Playing)
                runGuarded([this] { window_.MplBackground.Pause(); });
        }
        return;
    }
    // A touch at night lights the screen, as the X server does by itself: off again when the
    // passer-by has gone.
    constexpr auto nightTouch = std::chrono::minutes(1);
    if (!open_ && !screenOffSinceInput_ && clock_() - lastInput_ >= nightTouch) {
        logEvent("out of hours: screen off again after an input");
        screenOffSinceInput_ = true;
        emit screenWanted(false);
    }
}

void KioskMode::keepOnScreen() {
    if (NativeWindow::destroyedFromOutside(frame_)) {
        logEvent("the window was destroyed from outside: ending, to be started again");
        checks_.stop();
        QCoreApplication::exit(windowLostExitCode);
        return;
    }
    if (frame_.isClosingUnlocked())
        return;
    const bool shown =
        frame_.isVisible() && !frame_.isMinimized() && (frame_.isFullScreen() || !fullScreen_);
    const bool onTop = QGuiApplication::applicationState() == Qt::ApplicationActive &&
                       !NativeWindow::coveredByAnotherProgram(frame_);
    if (shown && onTop) {
        backOnScreenLogged_ = nullptr;
        return;
    }
    frame_.setWindowState((frame_.windowState() & ~Qt::WindowMinimized) |
                          (fullScreen_ ? Qt::WindowFullScreen : Qt::WindowNoState));
    frame_.show();
    frame_.raise();
    frame_.activateWindow();
    // A message of the program's own stays above its window.
    if (QWidget* modal = QApplication::activeModalWidget()) {
        modal->raise();
        modal->activateWindow();
    }
    // Once for each way it was taken away, not at every check while a menu stays over it.
    const char* what = shown ? "raised over another window" : "brought back full screen";
    if (backOnScreenLogged_ != what)
        logEvent(what);
    backOnScreenLogged_ = what;
}

void KioskMode::returnToStart() {
    // A message left open by the last visitor goes with the rest.
    for (int i = 0; i < 8; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->close())
            break;
    }
    QToolTip::hideText();
    for (GlassPanel* panel :
         {window_.CntInfo, window_.CntCompany, window_.CntZoom, window_.CntAlbum}) {
        if (panel != nullptr)
            panel->hide();
    }
    if (window_.LblAlbumDescription != nullptr)
        window_.LblAlbumDescription->setText(window_.noPhotoText());
    // Out of the hours the music stays off.
    if (open_ && window_.MplBackground.Mode() == sound::PlayerMode::Paused)
        runGuarded([this] { window_.MplBackground.Play(); });
}

void KioskMode::startSlideshow() {
    slideshow_ = true;
    window_.silentCues = true;
    nextSlide_ = clock_();
    nextSlide();
}

// The photos one by one through the zoom view, from the first after the last, as a visitor
// would open them from the album's first page and step on.
void KioskMode::nextSlide() {
    nextSlide_ = clock_() + *slideEvery_;
    runGuarded([this] {
        window_.buildHiddenControls();
        const content::AlbumModel& album = window_.album();
        if (window_.CntZoom->isVisible() && album.ZoomArrows().next) {
            window_.ImgZoomNextClick();
            return;
        }
        window_.CntZoom->hide();
        window_.ImgAlbumClick();
        window_.ImageEnViewClick(window_.CntAlbum->findChild<ImageView*>(AlbumDesign::viewName(1)));
    });
}

void KioskMode::stopSlideshow() {
    slideshow_ = false;
    window_.silentCues = false;
}
