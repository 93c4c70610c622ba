#include "app/modes/KioskMode.h"

#include "app/ExceptionDisplay.h"
#include "app/modes/FullScreenFrame.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "app/panels/GlassPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolTip>

KioskMode::KioskMode(TFrmMain& window, FullScreenFrame& frame, const LaunchOptions& options,
                     Clock clock)
    : window_(window), frame_(frame), idleReturn_(options.idleReturn),
      slideEvery_(options.slideshow), clock_(std::move(clock)), lastInput_(clock_()) {
    frame.setCloseLocked(true);
    qApp->installEventFilter(this);
    checks_.setInterval(1000);
    connect(&checks_, &QTimer::timeout, this, &KioskMode::check);
    checks_.start();
}

bool KioskMode::isStaffKey(const QKeyEvent& event) {
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return event.key() == Qt::Key_Q &&
           modifiers == (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
}

bool KioskMode::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && isStaffKey(*static_cast<QKeyEvent*>(event))) {
        frame_.closeUnlocked();
        return true;
    }
    if (event->spontaneous() && inputSeen(event))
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
    const bool button = event->type() == QEvent::MouseButtonPress ||
                        event->type() == QEvent::MouseButtonRelease ||
                        event->type() == QEvent::MouseButtonDblClick;
    if (!slideshow_)
        return endingTouch_ && button;
    stopSlideshow();
    returnToStart();
    // The touch that ends the slideshow only brings the start screen. A press away from the
    // pointer comes after a movement made up for it in the same turn: it goes the same way.
    endingTouch_ = true;
    QTimer::singleShot(0, this, [this] { endingTouch_ = false; });
    return event->type() != QEvent::MouseMove;
}

void KioskMode::check() {
    const auto now = clock_();
    // A message on screen holds everything up: its own event loop runs these checks meanwhile.
    if (!returned_ && now - lastInput_ >= idleReturn_) {
        returned_ = true;
        returnToStart();
        if (slideEvery_)
            startSlideshow();
        return;
    }
    if (slideshow_ && now >= nextSlide_ && QApplication::activeModalWidget() == nullptr)
        nextSlide();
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
    if (window_.MplBackground.Mode() == sound::PlayerMode::Paused)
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
