#include "app/MainWindow.h"
#include "app/album/ImageView.h"
#include "app/panels/GlassPanel.h"
#include "tests/app/WindowTest.h"

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

namespace {

using namespace std::chrono_literals;

// What a visitor can tell apart after a key or a click: the panels shown, where the album and
// the zoom stand, and whether the click cue sounded.
struct Outcome {
    QStringList panels;
    int page = 0;
    int photo = 0;
    bool cue = false;
    bool operator==(const Outcome&) const = default;
};

void PrintTo(const Outcome& outcome, std::ostream* os) {
    *os << "panels [" << outcome.panels.join(' ').toStdString() << "] page " << outcome.page
        << " photo " << outcome.photo << (outcome.cue ? " cue" : " silent");
}

// The table's steps reach the fixture from outside it.
class KeyNavigationTest : public WindowTest {
public:
    using WindowTest::click;
    using WindowTest::clickAt;
    using WindowTest::pointAt;

    void SetUp() override { content.writeStartFiles(); }

    QPoint slotCentre(int slot) const {
        auto* view = control<ImageView>(qPrintable("ImageEnView" + QString::number(slot)));
        return view->mapTo(window.get(), view->rect().center());
    }

    // A point on the board between two rows of slots.
    QPoint boardGap() const { return slotCentre(1) + QPoint(0, 64); }

    void openAlbumAtPage(int page) {
        click("ImgAlbum");
        for (int step = 1; step < page; ++step)
            click("ImgAlbumNext");
    }

    void openZoomAt(int page, int slot) {
        openAlbumAtPage(page);
        clickAt(slotCentre(slot));
    }

    // Lets every cue of the steps so far end, so that only the next action can start one.
    void quiet() { play(400ms); }

    Outcome outcome() const {
        Outcome result;
        for (const char* name : {"CntAlbum", "CntZoom", "CntCompany", "CntInfo"}) {
            if (control<QWidget>(name)->isVisible())
                result.panels << name;
        }
        result.page = window->album().CurrentPage;
        result.photo = window->album().CurrentPhoto;
        result.cue = window->MplClick.Mode() == sound::PlayerMode::Playing;
        return result;
    }

    void press(int key) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window->windowHandle(), Qt::Key(key));
    }

    // Turns the wheel over a point of the window, as far as the angle says.
    void turnWheel(QPoint at, int angle) {
        QWidget* target = window->childAt(at);
        if (target == nullptr)
            target = window.get();
        const QPointF local = target->mapFrom(window.get(), at);
        QWheelEvent event(local, window->mapToGlobal(at), {}, {0, angle}, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Only a wheel turned by hand passes on to the widgets beneath, and sending an event
        // marks it as the program's own.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(target, &event);
    }
};

using Step = std::function<void(KeyNavigationTest&)>;

struct KeyCase {
    const char* name;
    Step setUp;
    Step byKey;
    Step byMouse; // empty: the mouse can do nothing of the kind there, so neither may the key
};

Step key(int k) {
    return [k](KeyNavigationTest& test) { test.press(k); };
}

Step clickOn(const char* control) {
    return [control](KeyNavigationTest& test) { test.click(control); };
}

Step wheel(int angle) {
    return [angle](KeyNavigationTest& test) { test.turnWheel(test.slotCentre(8), angle); };
}

const Step mainWindow = [](KeyNavigationTest&) {};
const Step company = clickOn("ImgCompany");
const Step info = clickOn("ImgInfo");
Step album(int page) {
    return [page](KeyNavigationTest& test) { test.openAlbumAtPage(page); };
}
Step pointerOn(int page, int slot) {
    return [page, slot](KeyNavigationTest& test) {
        test.openAlbumAtPage(page);
        // The pointer comes in from the window's edge, as a hand would bring it.
        test.pointAt(QPoint(5, 5));
        test.pointAt(test.slotCentre(slot));
    };
}
Step zoom(int page, int slot) {
    return [page, slot](KeyNavigationTest& test) { test.openZoomAt(page, slot); };
}
Step clickSlot(int slot) {
    return [slot](KeyNavigationTest& test) { test.clickAt(test.slotCentre(slot)); };
}

const KeyCase keyCases[] = {
    {"EscOnTheMainWindow", mainWindow, key(Qt::Key_Escape), {}},
    {"ArrowsOnTheMainWindow", mainWindow, key(Qt::Key_Right), {}},
    {"EnterOnTheMainWindow", mainWindow, key(Qt::Key_Return), {}},
    {"EscClosesCompany", company, key(Qt::Key_Escape), clickOn("ImgCompanyClose")},
    {"ArrowOnCompany", company, key(Qt::Key_Left), {}},
    {"EscClosesInfo", info, key(Qt::Key_Escape), clickOn("ImgInfoClose")},
    {"EscClosesAlbum", album(1), key(Qt::Key_Escape), clickOn("ImgAlbumClose")},
    {"RightOnPageOne", album(1), key(Qt::Key_Right), clickOn("ImgAlbumNext")},
    {"LeftOnPageOneHasNoArrow", album(1), key(Qt::Key_Left), {}},
    {"WheelTowardsOnPageOne", album(1), wheel(-120), clickOn("ImgAlbumNext")},
    {"WheelAwayOnPageOneHasNoArrow", album(1), wheel(120), {}},
    {"HalfANotchDoesNothing", album(1), wheel(-60), {}},
    {"LeftOnPageFour", album(4), key(Qt::Key_Left), clickOn("ImgAlbumBack")},
    {"RightOnPageFourHasNoArrow", album(4), key(Qt::Key_Right), {}},
    {"WheelAwayOnPageFour", album(4), wheel(120), clickOn("ImgAlbumBack")},
    {"EnterOpensTheSlotUnderThePointer", pointerOn(1, 7), key(Qt::Key_Return), clickSlot(7)},
    {"KeypadEnterToo", pointerOn(2, 15), key(Qt::Key_Enter), clickSlot(15)},
    {"EnterOnAnEmptyPageFourSlot", pointerOn(4, 10), key(Qt::Key_Return), clickSlot(10)},
    {"EnterWithNoSlotUnderThePointer", album(1), key(Qt::Key_Return), {}},
    {"EscBackFromZoomToAlbum", zoom(2, 3), key(Qt::Key_Escape), clickOn("ImgZoomClose")},
    {"RightInTheZoom", zoom(1, 1), key(Qt::Key_Right), clickOn("ImgZoomNext")},
    {"LeftOnTheFirstPhotoHasNoArrow", zoom(1, 1), key(Qt::Key_Left), {}},
    {"LeftInTheZoom", zoom(4, 5), key(Qt::Key_Left), clickOn("ImgZoomBack")},
    {"RightOnTheLastPhotoHasNoArrow", zoom(4, 5), key(Qt::Key_Right), {}},
    {"WheelInTheZoom", zoom(2, 1), wheel(-120), clickOn("ImgZoomNext")},
    {"EnterInTheZoom", zoom(2, 1), key(Qt::Key_Return), {}},
};

class KeyTableTest : public KeyNavigationTest, public testing::WithParamInterface<KeyCase> {};

// Each key is run against the same action by the mouse on a window started afresh.
TEST_P(KeyTableTest, DoesWhatTheMouseDoesThereAndNothingWhereItCannot) {
    const KeyCase& keyCase = GetParam();
    start();
    keyCase.setUp(*this);
    quiet();
    const Outcome before = outcome();
    keyCase.byKey(*this);
    const Outcome byKey = outcome();

    window.reset();
    start();
    keyCase.setUp(*this);
    quiet();
    ASSERT_EQ(outcome(), before);
    if (keyCase.byMouse) {
        keyCase.byMouse(*this);
        EXPECT_NE(outcome(), before) << "the mouse action changes nothing";
    }
    EXPECT_EQ(byKey, outcome());
    EXPECT_TRUE(display.boxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTableTest, testing::ValuesIn(keyCases),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(KeyNavigationTest, TwoNotchesStepTwoPagesAndTheRestOfATurnStopsAtTheLastPage) {
    start();
    openAlbumAtPage(1);
    turnWheel(slotCentre(8), -240);
    EXPECT_EQ(window->album().CurrentPage, 3);
    turnWheel(slotCentre(8), -360);
    EXPECT_EQ(window->album().CurrentPage, 4);
    // The notches that found no arrow are not kept for later.
    turnWheel(slotCentre(8), 120);
    EXPECT_EQ(window->album().CurrentPage, 3);
}

TEST_F(KeyNavigationTest, AnArrowCoveredByAnotherControlIsNotPressed) {
    start();
    openZoomAt(1, 1);
    QWidget* arrow = control<QWidget>("ImgZoomNext");
    QWidget cover(window->CntZoom);
    cover.setGeometry(arrow->geometry());
    cover.show();
    press(Qt::Key_Right);
    EXPECT_EQ(window->album().CurrentPhoto, 185);
    cover.hide();
    press(Qt::Key_Right);
    EXPECT_EQ(window->album().CurrentPhoto, 186);
}

TEST_F(KeyNavigationTest, KeysWithAModifierAndHeldKeysAreLeftAlone) {
    start();
    openAlbumAtPage(1);
    QTest::keyClick(window->windowHandle(), Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(window->album().CurrentPage, 1);
    QTest::sendKeyEvent(QTest::Press, window->windowHandle(), Qt::Key_Right, QString(),
                        Qt::NoModifier);
    EXPECT_EQ(window->album().CurrentPage, 2);
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(window.get(), &repeat);
    EXPECT_EQ(window->album().CurrentPage, 2);
}

} // namespace
