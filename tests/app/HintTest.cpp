#include "app/HintController.h"
#include "tests/app/WindowTest.h"

#include <QToolTip>

namespace {

// A hint shows 500 ms after the pointer comes onto its button, for 2500 ms.
constexpr int kShowPause = 500;
constexpr int kShownFor = 2500;

// The main window with the hints' clock in the test's hands: time passes only by advance().
class HintTest : public WindowTest {
protected:
    TFrmMain& startDriven() {
        TFrmMain& frm = start();
        frm.Hints.setClock([this] { return now_; });
        // The toolkit drops a move to where the pointer already is, as it may be from the last
        // test: two moves bring the pointer into this window.
        pointAt(kBackground + QPoint(1, 1));
        pointAt(kBackground);
        return frm;
    }

    void advance(qint64 ms) {
        now_ += ms;
        window->Hints.catchUp();
    }

    void pointAtButton(const char* name) { pointAt(control(name)->geometry().center()); }

    // The hint showing now: its button's name and text, or nothing.
    QString shownHint() const {
        const ImageControl* button = window->Hints.showing();
        const HintWindow* shown = window->Hints.window();
        EXPECT_EQ(button != nullptr, shown != nullptr && shown->isVisible());
        return button == nullptr || shown == nullptr ? QString()
                                                     : button->objectName() + ": " + shown->text();
    }

    // Bare background, clear of every button.
    static constexpr QPoint kBackground{600, 300};

private:
    qint64 now_ = 1'000'000;
};

TEST_F(HintTest, ShowsAfterThePauseNearThePointerInTheTooltipColours) {
    startDriven();
    pointAtButton("ImgCompany");
    advance(kShowPause - 1);
    EXPECT_EQ(shownHint(), "");
    advance(1);
    EXPECT_EQ(shownHint(), "ImgCompany: L'azienda");

    const HintWindow& shown = *window->Hints.window();
    EXPECT_EQ(shown.palette().color(QPalette::ToolTipBase),
              QToolTip::palette().color(QPalette::ToolTipBase));
    const QPoint pointer = window->mapToGlobal(control("ImgCompany")->geometry().center());
    const QPoint offset = shown.geometry().topLeft() - pointer;
    EXPECT_GT(offset.y(), 0);
    EXPECT_LE(offset.manhattanLength(), 32);
}

TEST_F(HintTest, LeavingTheButtonHidesTheHintAtOnce) {
    startDriven();
    pointAtButton("ImgCompany");
    advance(kShowPause);
    ASSERT_EQ(shownHint(), "ImgCompany: L'azienda");
    advance(800);
    pointAt(kBackground);
    EXPECT_EQ(shownHint(), "");
}

TEST_F(HintTest, AClickEndsTheHint) {
    startDriven();
    pointAtButton("ImgAudioOff");
    advance(kShowPause);
    ASSERT_EQ(shownHint(), "ImgAudioOff: Disattiva l'audio");
    click("ImgAudioOff");
    EXPECT_EQ(shownHint(), "");
    advance(kShowPause);
    EXPECT_EQ(shownHint(), "");
}

// Moments of the first hint's display at which the pointer moves straight on to the next button.
class HintMovingOnTest : public HintTest, public testing::WithParamInterface<int> {};

TEST_P(HintMovingOnTest, MovingOnWhileAHintShowsShowsTheNextAtOnceForItsWholeTime) {
    startDriven();
    pointAtButton("ImgCompany");
    advance(kShowPause);
    ASSERT_EQ(shownHint(), "ImgCompany: L'azienda");
    advance(GetParam());
    pointAtButton("ImgAlbum");
    EXPECT_EQ(shownHint(), "ImgAlbum: Album fotografico");
    pointAtButton("ImgInfo");
    EXPECT_EQ(shownHint(), "ImgInfo: Informazioni e contatti");
    advance(kShownFor - 1);
    EXPECT_EQ(shownHint(), "ImgInfo: Informazioni e contatti");
    advance(1);
    EXPECT_EQ(shownHint(), "");
}

INSTANTIATE_TEST_SUITE_P(Moments, HintMovingOnTest,
                         testing::Values(0, 1000, 1999, 2000, 2100, 2300, kShownFor - 1));

// How the hint of the first button ends before the pointer comes onto a button again.
enum class HintGone { DisplayTimeOver, PointerLeft, Clicked };

class HintComingBackTest : public HintTest, public testing::WithParamInterface<HintGone> {};

TEST_P(HintComingBackTest, ComingBackAfterTheHintIsGoneWaitsThePauseAgain) {
    startDriven();
    pointAtButton("ImgAudioOff");
    advance(kShowPause);
    ASSERT_EQ(shownHint(), "ImgAudioOff: Disattiva l'audio");
    switch (GetParam()) {
    case HintGone::DisplayTimeOver:
        advance(kShownFor);
        EXPECT_EQ(shownHint(), "");
        break;
    case HintGone::PointerLeft:
        break;
    case HintGone::Clicked:
        click("ImgAudioOff");
        break;
    }
    pointAt(kBackground);
    advance(100);
    for (const char* name : {"ImgAudioOff", "ImgAudioOn"}) {
        SCOPED_TRACE(name);
        pointAtButton(name);
        EXPECT_EQ(shownHint(), "");
        advance(kShowPause - 1);
        EXPECT_EQ(shownHint(), "");
        pointAt(kBackground);
    }
    pointAtButton("ImgAudioOn");
    advance(kShowPause);
    EXPECT_EQ(shownHint(), "ImgAudioOn: Attiva l'audio");
}

INSTANTIATE_TEST_SUITE_P(Ways, HintComingBackTest,
                         testing::Values(HintGone::DisplayTimeOver, HintGone::PointerLeft,
                                         HintGone::Clicked));

} // namespace
