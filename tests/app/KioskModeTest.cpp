#include "app/modes/KioskMode.h"

#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "app/modes/ContentCache.h"
#include "app/modes/FullScreenFrame.h"
#include "app/panels/GlassPanel.h"
#include "tests/app/WindowTest.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using sound::PlayerMode;
using Time = std::chrono::steady_clock::time_point;

// A kiosk in a frame the size of a 1920 x 1080 screen's logical pixels, on a clock of the test's.
class KioskModeTest : public WindowTest {
protected:
    // The files must be on disk before startKiosk() creates the window, which reads them as it
    // starts.
    void SetUp() override { content.writeStartFiles(); }

    void startKiosk(LaunchOptions options = {}) {
        options.fullScreen = options.kiosk = true;
        window = std::make_unique<TFrmMain>(content.programFolder());
        runGuarded([&] { window->FormCreate(); });
        frame = std::make_unique<FullScreenFrame>(*window);
        runGuarded([&] { window->FormShow(); });
        frame->resize(1244, 700);
        frame->show();
        window->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->CntAlbum != nullptr; }));
        kiosk = std::make_unique<KioskMode>(
            *window, *frame, options, [this] { return now; }, [this] { return timeOfDay; });
        QObject::connect(kiosk.get(), &KioskMode::screenWanted,
                         [this](bool on) { screenOrders << on; });
    }

    // The kiosk was handed both the window and the frame, so it goes first, and the frame goes
    // before the window.
    void TearDown() override {
        kiosk.reset();
        frame.reset();
    }

    // Lets time pass with nobody there; the kiosk looks at the clock as its timer would.
    void wait(std::chrono::seconds time) {
        // However long the time, the kiosk gets a single check at its end; a test that needs steps
        // in between calls wait() for each.
        now += time;
        kiosk->check();
    }

    // A point of the design, as the frame's window sees it.
    QPoint designPoint(QPoint inDesign) const { return inDesign + window->pos(); }
    // The click goes to the frame's window and not to a widget, so Qt itself finds what lies under
    // the point, as for a real pointer.
    void clickDesign(QPoint inDesign) {
        QTest::mouseClick(frame->windowHandle(), Qt::LeftButton, {}, designPoint(inDesign));
    }
    void moveTo(QPoint inDesign) { QTest::mouseMove(frame->windowHandle(), designPoint(inDesign)); }

    // Panels that exist but are hidden are left out, so an empty list means the bare start screen.
    QStringList panelsShown() const {
        QStringList shown;
        for (const QWidget* panel : window->findChildren<GlassPanel*>()) {
            if (panel->isVisible())
                shown << panel->objectName();
        }
        return shown;
    }

    // Centres of the 52 x 52 buttons: the album's left edge 216 plus 26 gives 242, and its top 496
    // plus 26 gives 522.
    static constexpr QPoint albumButton{216 + 26, 496 + 26};
    static constexpr QPoint exitButton{328 + 26, 496 + 26};
    static constexpr QPoint audioOffButton{924 + 26, 496 + 26};

    Time now{};
    QTime timeOfDay{12, 0};
    QList<bool> screenOrders; // every order to switch the screen on (true) or off
    std::unique_ptr<FullScreenFrame> frame;
    std::unique_ptr<KioskMode> kiosk;
};

// Events still queued by the click are handled before close() is tried, so an exit that comes late
// would show too. Q ends the kiosk only with Ctrl, Alt and Shift together.
TEST_F(KioskModeTest, TheExitButtonAndTheWindowsCloseDoNothingButTheStaffKeyEnds) {
    startKiosk();
    clickDesign(exitButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(frame->isVisible());
    // Letters that are not the staff's combination leave it running too.
    QTest::keyClick(frame->windowHandle(), Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
    QTest::keyClick(frame->windowHandle(), Qt::Key_Escape);
    EXPECT_TRUE(frame->isVisible());

    QTest::keyClick(frame->windowHandle(), Qt::Key_Q,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_FALSE(frame->isVisible());
}

struct IdleCase {
    std::chrono::minutes option;
};

class KioskIdleTest : public KioskModeTest, public testing::WithParamInterface<IdleCase> {};

// With 1min the waits are 59 s, when the album and the silence must still stand, and 1 s more,
// which reaches the limit exactly. The music is paused first, so that its playing at the end is
// the kiosk's doing.
TEST_P(KioskIdleTest, ReturnsToTheStartWithTheMusicOnOnceNobodyIsThereThatLong) {
    LaunchOptions options;
    options.idleReturn = GetParam().option;
    startKiosk(options);
    clickDesign(audioOffButton);
    ASSERT_EQ(window->MplBackground.Mode(), PlayerMode::Paused);
    clickDesign(albumButton);
    ASSERT_EQ(panelsShown(), QStringList{"CntAlbum"});

    wait(GetParam().option - 1s);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Paused);
    wait(1s);
    EXPECT_TRUE(panelsShown().isEmpty());
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
    EXPECT_TRUE(display.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Options, KioskIdleTest,
                         testing::Values(IdleCase{3min}, IdleCase{1min}, IdleCase{10min}));

// Four minutes pass before the key press, more than the default three, yet the album stays because
// the move restarted the count. The key restarts it again, and the panel goes at 2 min 59 s plus 1
// s.
TEST_F(KioskModeTest, AnyInputStartsTheIdleTimeAgain) {
    startKiosk();
    clickDesign(albumButton);
    wait(2min);
    moveTo({500, 300});
    wait(2min);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
    QTest::keyClick(frame->windowHandle(), Qt::Key_Right);
    EXPECT_EQ(window->album().CurrentPage, 2);
    wait(2min + 59s);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
    wait(1s);
    EXPECT_TRUE(panelsShown().isEmpty());
}

// The second wait looks again at 13 minutes, where a slideshow that started late would show.
TEST_F(KioskModeTest, WithoutASlideshowNobodyThereMeansTheStartScreenAlone) {
    startKiosk();
    wait(3min);
    wait(10min);
    EXPECT_TRUE(panelsShown().isEmpty());
    EXPECT_FALSE(kiosk->slideshowRunning());
}

TEST_F(KioskModeTest, TheSlideshowStepsThroughEveryPhotoSilentlyAndStartsOverAfterTheLast) {
    LaunchOptions options;
    options.slideshow = 8s;
    startKiosk(options);
    play(400ms);
    wait(3min);
    ASSERT_TRUE(kiosk->slideshowRunning());
    EXPECT_EQ(panelsShown(), QStringList{"CntZoom"});
    EXPECT_EQ(window->album().CurrentPhoto, 185);
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    wait(7s);
    EXPECT_EQ(window->album().CurrentPhoto, 185);
    wait(1s);
    EXPECT_EQ(window->album().CurrentPhoto, 186);
    // Each wait() brings one photo: 186 plus 48 steps is 234, the last of the 50 that begin at
    // 185, and the step after it wraps.
    for (int step = 0; step < 48; ++step)
        wait(8s);
    EXPECT_EQ(window->album().CurrentPhoto, 234);
    wait(8s);
    EXPECT_EQ(window->album().CurrentPhoto, 185);
    EXPECT_EQ(panelsShown(), QStringList{"CntZoom"});
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    EXPECT_TRUE(display.boxes.empty());
}

// A whole 5 s interval after the movement brings no photo back. The slideshow itself is silent, so
// MplClick playing after the last click shows that the cue works again for visitors.
TEST_F(KioskModeTest, AMovementEndsTheSlideshowOnTheStartScreenWithTheCuesBack) {
    LaunchOptions options;
    options.slideshow = 5s;
    startKiosk(options);
    wait(3min);
    ASSERT_TRUE(kiosk->slideshowRunning());
    moveTo({20, 20});
    EXPECT_FALSE(kiosk->slideshowRunning());
    EXPECT_TRUE(panelsShown().isEmpty());
    wait(5s);
    EXPECT_TRUE(panelsShown().isEmpty());
    play(400ms);
    clickDesign(albumButton);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Playing);
}

// The touch brings the start screen and nothing else, whatever lay under it once the zoom is gone:
// with the pointer already there, or a movement made up for a touch somewhere else.
class KioskTouchTest : public KioskModeTest, public testing::WithParamInterface<bool> {};

// The pointer is placed before the wait, since a movement during the slideshow would end it by
// itself. In both cases the click lands on the album's button, and the album must stay closed.
TEST_P(KioskTouchTest, AClickDuringTheSlideshowOnlyBringsTheStartScreen) {
    const bool pointerThere = GetParam();
    LaunchOptions options;
    options.slideshow = 5s;
    startKiosk(options);
    moveTo(pointerThere ? albumButton : QPoint(900, 100));
    wait(3min);
    ASSERT_TRUE(kiosk->slideshowRunning());
    clickDesign(albumButton);
    EXPECT_FALSE(kiosk->slideshowRunning());
    EXPECT_TRUE(panelsShown().isEmpty());
    // The idle time runs from that touch, and then the slideshow comes again.
    wait(2min + 59s);
    EXPECT_FALSE(kiosk->slideshowRunning());
    wait(1s);
    EXPECT_TRUE(kiosk->slideshowRunning());
    // Once the start screen is back, the next click is the visitor's own.
    clickDesign(albumButton);
    // The slideshow was running again, so the click above was spent on ending it; once the pending
    // events are handled, the same click opens the album.
    QCoreApplication::processEvents();
    clickDesign(albumButton);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
}

INSTANTIATE_TEST_SUITE_P(Pointer, KioskTouchTest, testing::Bool());

// A touch screen delivers a tap as a movement to the new place and, a turn later, the press.
TEST_F(KioskModeTest, ATapArrivingAsAMovementThenAPressOnlyBringsTheStartScreen) {
    LaunchOptions options;
    options.slideshow = 5s;
    startKiosk(options);
    moveTo({900, 100});
    wait(3min);
    ASSERT_TRUE(kiosk->slideshowRunning());
    moveTo(albumButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(kiosk->slideshowRunning());
    clickDesign(albumButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(panelsShown(), QStringList{});
    // A press a moment later, or somewhere else, is the visitor's own.
    now += 1s;
    clickDesign(albumButton);
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
}

TEST_F(KioskModeTest, TheExitButtonIsNotShown) {
    startKiosk();
    EXPECT_FALSE(window->ImgExit->isVisible());
    EXPECT_TRUE(window->ImgAlbum->isVisible());
}

// However the frame leaves the screen, it is back at once, as it was put there.
enum class Away { Minimised, Hidden };

class KioskAwayTest : public KioskModeTest, public testing::WithParamInterface<Away> {};

TEST_P(KioskAwayTest, TheFrameComesBackWithoutWaitingForTheNextCheck) {
    startKiosk();
    if (GetParam() == Away::Minimised)
        frame->showMinimized();
    else
        frame->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return frame->isVisible() && !frame->isMinimized(); }, 500));
}

INSTANTIATE_TEST_SUITE_P(Ways, KioskAwayTest, testing::Values(Away::Minimised, Away::Hidden));

// A day of the kiosk's clock: at each time, whether it is open, and the screen switched only at
// the changes, the music with it.
struct HoursStep {
    QTime time;
    bool open;
};

struct HoursCase {
    const char* hours;
    std::vector<HoursStep> day;
};

void PrintTo(const HoursCase& c, std::ostream* out) {
    *out << c.hours;
}

class KioskHoursTest : public KioskModeTest, public testing::WithParamInterface<HoursCase> {};

TEST_P(KioskHoursTest, TheScreenAndTheMusicGoOffOutOfTheHoursAndOnInside) {
    LaunchOptions options;
    options.hours = parseOpeningHours(QString::fromUtf8(GetParam().hours));
    ASSERT_TRUE(options.hours);
    timeOfDay = GetParam().day.front().time;
    startKiosk(options);
    ASSERT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
    QList<bool> expectedOrders;
    bool open = true; // as the kiosk starts
    for (const HoursStep& step : GetParam().day) {
        timeOfDay = step.time;
        // Somebody there all along: the hours alone decide.
        moveTo(QPoint(600, 100 + static_cast<int>(expectedOrders.size())));
        wait(1s);
        if (step.open != open)
            expectedOrders << step.open;
        open = step.open;
        EXPECT_EQ(kiosk->open(), step.open) << step.time.toString().toStdString();
        EXPECT_EQ(screenOrders, expectedOrders) << step.time.toString().toStdString();
        EXPECT_EQ(window->MplBackground.Mode(), open ? PlayerMode::Playing : PlayerMode::Paused)
            << step.time.toString().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Days, KioskHoursTest,
                         testing::ValuesIn(std::vector<HoursCase>{
                             {"08:00-20:00",
                              {{{12, 0}, true},
                               {{19, 59, 59}, true},
                               {{20, 0}, false},
                               {{23, 59}, false},
                               {{0, 0}, false},
                               {{7, 59}, false},
                               {{8, 0}, true}}},
                             // Started in the night, across midnight.
                             {"20:00-02:00",
                              {{{3, 0}, false},
                               {{19, 59}, false},
                               {{20, 0}, true},
                               {{23, 59, 59}, true},
                               {{0, 0}, true},
                               {{1, 59}, true},
                               {{2, 0}, false},
                               {{12, 0}, false}}},
                         }));

TEST_F(KioskModeTest, OutOfTheHoursTheIdleReturnLeavesTheMusicOffAndATouchLightsTheScreenAMinute) {
    LaunchOptions options;
    options.hours = parseOpeningHours(QStringLiteral("08:00-20:00"));
    timeOfDay = QTime(21, 0);
    startKiosk(options);
    kiosk->checkHours();
    ASSERT_EQ(screenOrders, QList<bool>{false});
    clickDesign(albumButton);
    wait(3min);
    EXPECT_TRUE(panelsShown().isEmpty());
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Paused);
    // The touch woke the screen, as the X server does: off again once nobody is there.
    EXPECT_EQ(screenOrders, (QList<bool>{false, false}));
    moveTo({600, 300});
    wait(59s);
    EXPECT_EQ(screenOrders, (QList<bool>{false, false}));
    wait(1s);
    EXPECT_EQ(screenOrders, (QList<bool>{false, false, false}));
    wait(10min);
    EXPECT_EQ(screenOrders, (QList<bool>{false, false, false}));
}

// One finger drawn over a panel: the arrow on the side it goes to, where that arrow is shown.
struct SwipeCase {
    const char* name;
    bool zoom;      // over the zoom view, else over the album board
    int stepsFirst; // pages or photos stepped on before
    QPoint way;     // from where the finger comes down to where it leaves
    int stepped;    // pages or photos stepped by the swipe
};

void PrintTo(const SwipeCase& c, std::ostream* out) {
    *out << c.name;
}

class KioskSwipeTest : public KioskModeTest, public testing::WithParamInterface<SwipeCase> {
protected:
    // Touches in the frame's window as the screen's driver delivers them.
    void swipe(QPoint fromInDesign, QPoint toInDesign) {
        static QPointingDevice* const screen = QTest::createTouchDevice();
        QWindow* target = frame->windowHandle();
        QTest::touchEvent(target, screen).press(0, designPoint(fromInDesign), target);
        QTest::touchEvent(target, screen)
            .move(0, designPoint((fromInDesign + toInDesign) / 2), target);
        QTest::touchEvent(target, screen).release(0, designPoint(toInDesign), target);
        QCoreApplication::processEvents();
    }
};

TEST_P(KioskSwipeTest, StepsLikeTheArrowOnThatSideWithItsCue) {
    const SwipeCase& swipeCase = GetParam();
    startKiosk();
    runGuarded([&] {
        window->ImgAlbumClick();
        if (swipeCase.zoom)
            window->ImageEnViewClick(
                window->CntAlbum->findChild<ImageView*>(AlbumDesign::viewName(1)));
        for (int step = 0; step < swipeCase.stepsFirst; ++step)
            swipeCase.zoom ? window->ImgZoomNextClick() : window->ImgAlbumNextClick();
    });
    const QStringList shown = panelsShown();
    const int before = swipeCase.zoom ? window->album().CurrentPhoto : window->album().CurrentPage;
    play(400ms);
    ASSERT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);

    // Over the middle of the photo or the thumbnails, where a tap would open or close a view.
    const QWidget* panel = swipeCase.zoom ? window->CntZoom : window->CntAlbum;
    const QPoint middle = panel->geometry().center();
    swipe(middle - swipeCase.way / 2, middle + swipeCase.way / 2);

    const int after = swipeCase.zoom ? window->album().CurrentPhoto : window->album().CurrentPage;
    EXPECT_EQ(after - before, swipeCase.stepped);
    EXPECT_EQ(panelsShown(), shown);
    if (!swipeCase.zoom) {
        EXPECT_EQ(window->MplClick.Mode(),
                  swipeCase.stepped != 0 ? PlayerMode::Playing : PlayerMode::Stopped);
    }
    EXPECT_TRUE(display.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Swipes, KioskSwipeTest,
    testing::ValuesIn(std::vector<SwipeCase>{
        {"AlbumToTheLeftTurnsToTheNextPage", false, 0, {-240, 10}, 1},
        {"AlbumToTheRightTurnsBack", false, 1, {240, -10}, -1},
        {"AlbumToTheRightOnTheFirstPageWithoutItsArrow", false, 0, {240, 0}, 0},
        {"AlbumMoreUpThanAcrossIsNoSwipe", false, 0, {-90, 120}, 0},
        {"ZoomToTheLeftShowsTheNextPhoto", true, 0, {-240, 0}, 1},
        {"ZoomToTheRightShowsThePreviousPhoto", true, 2, {240, 0}, -1},
        {"ZoomToTheRightOnTheFirstPhotoWithoutItsArrow", true, 0, {240, 0}, 0},
    }));

// A tap is a click; after idle, the first tap only wakes the presentation.
TEST_F(KioskModeTest, ATapIsAClickButDuringTheSlideshowOnlyWakes) {
    static QPointingDevice* const screen = QTest::createTouchDevice();
    LaunchOptions options;
    options.slideshow = 5s;
    startKiosk(options);
    QWindow* target = frame->windowHandle();
    // The finger slides a little on the button, as a finger does.
    const auto tap = [&] {
        QTest::touchEvent(target, screen)
            .press(0, designPoint(albumButton - QPoint(10, 0)), target);
        QTest::touchEvent(target, screen).move(0, designPoint(albumButton), target);
        QTest::touchEvent(target, screen)
            .release(0, designPoint(albumButton + QPoint(10, 2)), target);
        QCoreApplication::processEvents();
    };
    wait(3min);
    ASSERT_TRUE(kiosk->slideshowRunning());
    tap();
    EXPECT_FALSE(kiosk->slideshowRunning());
    EXPECT_TRUE(panelsShown().isEmpty());
    now += 1s;
    tap();
    EXPECT_EQ(panelsShown(), QStringList{"CntAlbum"});
}

// New content in the folder the kiosk was given waits for the return to the start; content with
// an error never comes.
class KioskContentTest : public KioskModeTest, public testing::WithParamInterface<bool> {};

TEST_P(KioskContentTest, NewGoodContentIsSwitchedToOnlyAtTheReturnToTheStart) {
    const bool good = GetParam();
    QTemporaryDir cacheFolder;
    ContentCache cache(QString::fromStdString(content.programFolder()), cacheFolder.path(),
                       [good](const QString&) {
                           return good ? QString() : QStringLiteral("Foto: not a picture");
                       });
    startKiosk();
    ASSERT_FALSE(cache.start().isEmpty());
    kiosk->watchContent(cache, QString::fromStdString(content.programFolder()));
    content.write(QStringLiteral("Testi.txt"), "title: Forno Bianchi\n");
    // Seen changed, then still: copied and checked.
    wait(5s);
    wait(5s);
    EXPECT_EQ(cache.pending().isEmpty(), !good);
    // Somebody is there: no switch in front of them.
    moveTo({600, 300});
    wait(2min + 59s);
    EXPECT_FALSE(kiosk->switchingContent());
    wait(1s);
    wait(1s);
    EXPECT_EQ(kiosk->switchingContent(), good);
    wait(10min);
    EXPECT_EQ(kiosk->switchingContent(), good);
}

INSTANTIATE_TEST_SUITE_P(Content, KioskContentTest, testing::Values(true, false),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Good" : "WithAnError";
                         });

} // namespace
