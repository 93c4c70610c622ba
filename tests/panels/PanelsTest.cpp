#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindowDesign.h"
#include "app/panels/GlassPanel.h"
#include "app/panels/PanelDesign.h"
#include "content/CompanyTexts.h"
#include "content/InterfaceTexts.h"
#include "tests/app/WindowTest.h"

#include <QApplication>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using sound::PlayerMode;

struct CentringCase {
    QSize panel;
    QPoint topLeft;
};

class PanelCentringTest : public testing::TestWithParam<CentringCase> {};

TEST_P(PanelCentringTest, CentresOverTheBackgroundRoundingDown) {
    EXPECT_EQ(centredOver(QRect(0, 0, 1024, 700), GetParam().panel), GetParam().topLeft);
}

INSTANTIATE_TEST_SUITE_P(Panels, PanelCentringTest,
                         testing::ValuesIn(std::vector<CentringCase>{
                             {{777, 425}, {123, 137}},
                             {{801, 457}, {111, 121}},
                             {{881, 617}, {71, 41}},
                             {{801, 673}, {111, 13}},
                         }));

// The background: white on the left half, pure red on the right.
class PanelsTest : public WindowTest {
protected:
    void SetUp() override {
        content.writeStartFiles();
        QImage picture(1024, 700, QImage::Format_RGB32);
        picture.fill(Qt::white);
        for (int y = 0; y < 700; ++y)
            for (int x = 512; x < 1024; ++x)
                picture.setPixel(x, y, qRgb(255, 0, 0));
        content.writePicture("Immagini/Sfondo.bmp", picture, "BMP");
        start();
    }

    QWidget* panel(const char* name) { return control<GlassPanel>(name); }
    QRgb shown(QPoint point) { return window->grab().toImage().pixel(point); }

    // Lets the click cue run out so that a new cue can be told apart.
    void quiet() {
        play(400ms);
        ASSERT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    }
};

TEST_F(PanelsTest, NoPanelIsVisibleAtStart) {
    for (const char* name : {"CntAlbum", "CntZoom", "CntCompany", "CntInfo"})
        EXPECT_FALSE(panel(name)->isVisible()) << name;
}

TEST_F(PanelsTest, EachMainButtonOpensItsPanelCentredWithTheClickCue) {
    struct Case {
        const char* button;
        const char* panel;
        QRect bounds;
        const char* close;
    };
    for (const Case& c : {Case{"ImgCompany", "CntCompany", {123, 137, 777, 425}, "ImgCompanyClose"},
                          Case{"ImgInfo", "CntInfo", {111, 121, 801, 457}, "ImgInfoClose"},
                          Case{"ImgAlbum", "CntAlbum", {71, 41, 881, 617}, "ImgAlbumClose"}}) {
        SCOPED_TRACE(c.panel);
        quiet();
        click(c.button);
        EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Playing);
        EXPECT_TRUE(panel(c.panel)->isVisible());
        EXPECT_EQ(panel(c.panel)->geometry(), c.bounds);
        quiet();
        click(c.close);
        EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Playing);
        EXPECT_FALSE(panel(c.panel)->isVisible());
        // A second opening centres it again in the same place.
        panel(c.panel)->move(5, 5);
        click(c.button);
        EXPECT_EQ(panel(c.panel)->geometry(), c.bounds);
        click(c.close);
    }
}

TEST_F(PanelsTest, TheGlassDarkensWhatLiesBeneathByTheRule) {
    click("ImgCompany");
    // Bare glass over the white half and over the red half.
    EXPECT_EQ(shown({130, 300}), qRgb(100, 100, 100));
    EXPECT_EQ(shown({890, 300}), qRgb(100, 0, 0));
    // A covered main button shows through, darkened like the rest.
    const QImage buttonPicture = control("ImgExit")->picture();
    const QRgb tile = buttonPicture.pixel(10, 24);
    EXPECT_EQ(shown({328 + 10, 496 + 24}),
              qRgb(101 * qRed(tile) / 256, 101 * qGreen(tile) / 256, 101 * qBlue(tile) / 256));
    // The close button's picture keeps its colours; its magenta shows the glass.
    const QPoint close(123 + 704, 137 + 360);
    EXPECT_EQ(shown(close + QPoint(24, 5)), qRgb(255, 255, 128));
    EXPECT_EQ(shown(close + QPoint(48, 48)), qRgb(100, 0, 0));
}

// The glass is made once and kept: a change beneath an open panel must still show through it.
TEST_F(PanelsTest, TheGlassFollowsAChangeBeneathAnOpenPanel) {
    click("ImgCompany");
    const auto glassOnly = [&] { return panel("CntCompany")->grab().toImage().pixel(7, 163); };
    ASSERT_EQ(glassOnly(), qRgb(100, 100, 100));
    QImage blue(1024, 700, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    window->ImgBackground->setPicture(blue);
    QApplication::processEvents();
    EXPECT_EQ(glassOnly(), qRgb(0, 0, 100));
}

TEST_F(PanelsTest, AChangedLabelLeavesNoTraceOfItsOldText) {
    click("ImgAlbum");
    const QImage before = window->grab().toImage();
    window->LblAlbumDescription->setText("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    const QImage written = window->grab().toImage();
    window->LblAlbumDescription->setText("Seleziona una foto...");
    const QImage after = window->grab().toImage();
    EXPECT_NE(written, before);
    EXPECT_EQ(after, before);
}

TEST_F(PanelsTest, ClicksOnAPanelNeverReachWhatLiesBeneath) {
    click("ImgCompany");
    quiet();
    // Bare glass, a covered main button, and glass over another button's place.
    clickAt({200, 200});
    clickAt({216 + 26, 496 + 26});
    clickAt({328 + 26, 496 + 26});
    EXPECT_EQ(window->MplClick.Mode(), PlayerMode::Stopped);
    EXPECT_FALSE(panel("CntAlbum")->isVisible());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(PanelsTest, PartlyCoveredAudioButtonsAnswerOnlyInTheirVisibleColumns) {
    click("ImgAlbum");
    // The album covers audio on wholly and audio off up to column 951.
    clickAt({930, 520});
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
    clickAt({951, 520});
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
    clickAt({952, 520});
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Paused);
    click("ImgAlbumClose");

    click("ImgCompany");
    clickAt({899, 520}); // audio on, covered up to column 899
    clickAt({900, 520});
    EXPECT_EQ(window->MplBackground.Mode(), PlayerMode::Playing);
}

TEST_F(PanelsTest, TheZoomPanelsCloseShowsTheAlbumWhereItWasWithoutReloading) {
    click("ImgAlbum");
    QWidget* album = panel("CntAlbum");
    QWidget* zoom = panel("CntZoom");
    album->hide();
    album->move(20, 30); // a centring would move it back
    zoom->show();
    click("ImgZoomClose");
    EXPECT_FALSE(zoom->isVisible());
    EXPECT_TRUE(album->isVisible());
    EXPECT_EQ(album->pos(), QPoint(20, 30));
}

TEST_F(PanelsTest, PanelsStackAlbumZoomCompanyInfo) {
    std::vector<QString> order;
    for (QObject* child : window->children())
        if (qobject_cast<GlassPanel*>(child))
            order.push_back(child->objectName());
    EXPECT_EQ(order, (std::vector<QString>{"CntAlbum", "CntZoom", "CntCompany", "CntInfo"}));
}

// The panels are built once the first frame is out; a click that comes before still opens one.
class EarlyClickTest : public WindowTest {};

TEST_F(EarlyClickTest, AMainButtonClickedBeforeThePanelsAreBuiltOpensItsPanel) {
    content.writeStartFiles();
    for (const auto& [button, name] :
         {std::pair{"ImgCompany", "CntCompany"}, std::pair{"ImgInfo", "CntInfo"},
          std::pair{"ImgAlbum", "CntAlbum"}}) {
        SCOPED_TRACE(name);
        window = std::make_unique<TFrmMain>(content.programFolder());
        QSignalSpy firstFrame(window.get(), &TFrmMain::firstFramePainted);
        runGuarded([&] { window->FormCreate(); });
        window->showAtStart();
        ASSERT_EQ(window->findChild<GlassPanel*>(name), nullptr);
        click(button);
        const auto* panel = window->findChild<GlassPanel*>(name);
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(panel->isVisibleTo(window.get()));
        EXPECT_TRUE(display.boxes.empty());
        // The build that the first frame asks for finds everything in place and adds nothing;
        // the first frame is still told of, once, for what waits on it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return firstFrame.count() == 1; }));
        EXPECT_EQ(window->findChildren<GlassPanel*>().size(), 4);
        window->repaint();
        QApplication::processEvents();
        EXPECT_EQ(firstFrame.count(), 1);
    }
}

TEST_F(PanelsTest, EveryTextFitsTheLinesItsLabelHasRoomFor) {
    for (Label* label : window->findChildren<Label*>()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QSize extent = label->textExtent();
        EXPECT_LE(extent.width(), label->width());
        EXPECT_LE(extent.height(), label->height());
    }
}

// The company's texts file: each case writes one, or none, and looks at the two text panels.
class CompanyTextsTest : public WindowTest {
protected:
    QString shown(const char* name) { return control<Label>(name)->text(); }

    // The design's text and place of a label of the company or contacts panel.
    static const PanelDesign::Control& design(std::string_view name) {
        for (const std::span<const PanelDesign::Control> controls :
             {std::span<const PanelDesign::Control>(PanelDesign::companyControls),
              std::span<const PanelDesign::Control>(PanelDesign::infoControls)})
            for (const PanelDesign::Control& control : controls)
                if (name == control.name)
                    return control;
        throw std::logic_error("no such label");
    }
};

TEST_F(CompanyTextsTest, WithoutTheFileThePanelsShowTheirDesignTexts) {
    content.writeStartFiles();
    start();
    for (const content::CompanyTextKey& key : content::kCompanyTextKeys) {
        const PanelDesign::Control& label = design(key.label);
        EXPECT_EQ(shown(label.name), QString::fromUtf8(label.text)) << label.name;
    }
}

TEST_F(CompanyTextsTest, TheFileReplacesEveryTextAndKeepsThePlaces) {
    content.writeStartFiles();
    content.write("Testi.txt", "title: C h i   s i a m o\n"
                               "paragraph 1: Rossi & Figli vende caffè dal 1950.\n"
                               "office 1: Rossi & Figli S.n.c.\n"
                               "contact 3: E-mail: info@rossi.example\n");
    start();
    EXPECT_EQ(shown("LblCompanyTitle"), "C h i   s i a m o");
    // An "&" of the file is shown, not taken as an underline marker.
    EXPECT_EQ(control<Label>("LblRow1")->text(), "Rossi && Figli vende caffè dal 1950.");
    EXPECT_EQ(shown("Label17"), "Rossi && Figli S.n.c.");
    EXPECT_EQ(shown("Label24"), "E-mail: info@rossi.example");
    // What the file does not give stays empty: no line of the demo company remains.
    for (const char* name : {"LblRow2", "LblRow3", "LblRow4", "LblCompanySign", "Label18",
                             "Label19", "Label20", "Label22", "Label23"})
        EXPECT_EQ(shown(name), "") << name;
    for (const content::CompanyTextKey& key : content::kCompanyTextKeys) {
        if (key.label == "LblCompanyTitle")
            continue; // it takes the size of its text, as in the design
        EXPECT_EQ(control<Label>(design(key.label).name)->geometry(), design(key.label).bounds)
            << key.label;
    }
}

TEST_F(CompanyTextsTest, ADamagedFileShowsWhatItCanAndNothingOfTheDesign) {
    content.writeStartFiles();
    content.write("Testi.txt", QByteArray("signature: La Direzione\r\n"
                                          "this line has no key\r\n"
                                          "paragraph 9: unknown\r\n"
                                          "office 2: Via Roma 1, Citt\xE0\r\n"
                                          "\x00\x01\x02garbage",
                                          108));
    start();
    EXPECT_EQ(shown("LblCompanySign"), "La Direzione");
    EXPECT_EQ(shown("Label18"), "Via Roma 1, Città");
    EXPECT_EQ(shown("LblRow1"), "");
}

} // namespace

namespace {

// The interface's wording as the texts file chooses it.
class InterfaceLanguageTest : public WindowTest {
protected:
    QString caption(const char* name) { return control<Label>(name)->text(); }
    QString hint(const char* name) { return control<ImageControl>(name)->hint(); }

    // Every control of the design that shows a piece of the interface's wording, with its text.
    static std::vector<std::pair<std::string, QString>> designWording() {
        std::vector<std::pair<std::string, QString>> all;
        for (const PanelDesign::Panel& panel : PanelDesign::panels)
            for (const PanelDesign::Control& control : panel.controls)
                if (content::interfaceTextOf(control.name))
                    all.emplace_back(control.name,
                                     QString::fromUtf8(control.kind == PanelDesign::Kind::Button
                                                           ? control.hint
                                                           : control.text));
        for (const auto& button : MainWindowDesign::mainButtons)
            all.emplace_back(button.name, QString::fromUtf8(button.hint));
        return all;
    }

    QString shownBy(const std::string& name) {
        if (auto* label = window->findChild<Label*>(QString::fromStdString(name)))
            return label->text();
        return control<ImageControl>(name.c_str())->hint();
    }
};

TEST_F(InterfaceLanguageTest, ItalianIsTheDesignsOwnWordingLetterForLetter) {
    content.writeStartFiles();
    content.write("Testi.txt", "language: it\n");
    start();
    const auto wording = designWording();
    EXPECT_EQ(wording.size(), 22u); // every control of the wording table is in the design
    for (const auto& [name, text] : wording)
        EXPECT_EQ(shownBy(name), text) << name;
    window->ImageEnViewMouseLeave(nullptr);
    EXPECT_EQ(window->LblAlbumDescription->text(), "Seleziona una foto...");
}

TEST_F(InterfaceLanguageTest, EnglishWordsEveryTitleCaptionAndHint) {
    content.writeStartFiles();
    content.write("Testi.txt", "language: en\n");
    start();
    EXPECT_EQ(caption("LblAlbumTitle"), "O u r   p h o t o s");
    EXPECT_EQ(caption("LblZoomTitle"), "P h o t o   c l o s e - u p");
    EXPECT_EQ(caption("LblInfoTitle"), "I n f o r m a t i o n   a n d   c o n t a c t s");
    EXPECT_EQ(caption("LblAlbumLabelDescription"), "Description:");
    EXPECT_EQ(caption("LblZoomLabelDescription"), "Description:");
    EXPECT_EQ(caption("LblAlbumDescription"), "Point to a photo...");
    EXPECT_EQ(caption("Label16"), "Registered office:");
    EXPECT_EQ(caption("Label21"), "Contact us:");
    EXPECT_EQ(hint("ImgCompany"), "About us");
    EXPECT_EQ(hint("ImgAlbum"), "Photo album");
    EXPECT_EQ(hint("ImgExit"), "Exit");
    EXPECT_EQ(hint("ImgAudioOff"), "Sound off");
    for (const char* close : {"ImgAlbumClose", "ImgZoomClose", "ImgCompanyClose", "ImgInfoClose"})
        EXPECT_EQ(hint(close), "Close") << close;
    EXPECT_EQ(hint("ImgZoomBack"), "Back");
    EXPECT_EQ(hint("ImgAlbumNext"), "Next");
    // The company's own texts keep their rule: absent is empty.
    EXPECT_EQ(caption("LblCompanyTitle"), "");
    // The label the pointer leaves says it again.
    window->LblAlbumDescription->setText("Foto 185");
    window->ImageEnViewMouseLeave(nullptr);
    EXPECT_EQ(window->LblAlbumDescription->text(), "Point to a photo...");
}

TEST_F(InterfaceLanguageTest, TheCompanysOwnWordingComesBeforeTheLanguages) {
    content.writeStartFiles();
    content.write("Testi.txt", "language: fr\n"
                               "album title: Nos vins\n"
                               "close hint: Retour & fin\n"
                               "office label: Siège & bureaux :\n");
    start();
    EXPECT_EQ(caption("LblAlbumTitle"), "N o s   v i n s");
    EXPECT_EQ(caption("LblZoomTitle"), "L a   p h o t o   e n   g r a n d");
    EXPECT_EQ(hint("ImgZoomClose"), "Retour & fin");
    // An "&" the company writes is shown, not taken as an underline marker.
    EXPECT_EQ(caption("Label16"), "Siège && bureaux :");
    EXPECT_EQ(hint("ImgAlbumBack"), "Précédent");
}

TEST_F(InterfaceLanguageTest, AnUnknownLanguageKeepsTheDesignsItalian) {
    content.writeStartFiles();
    content.write("Testi.txt", "language: pl\n");
    start();
    for (const auto& [name, text] : designWording())
        EXPECT_EQ(shownBy(name), text) << name;
}

} // namespace
