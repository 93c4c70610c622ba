#include "app/Label.h"

#include "tests/support/PeakMemory.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

namespace {

struct MnemonicCase {
    const char* caption;
    const char* plain;
    // Indexes into plain, not into caption: in "A&&&B" the first two markers become one "&" and
    // the third marks the B, which then stands at index 2.
    std::vector<int> underlined;
};

class MnemonicTest : public testing::TestWithParam<MnemonicCase> {};

TEST_P(MnemonicTest, HidesMarkersAndUnderlinesTheNextCharacter) {
    const MnemonicText shown = parseMnemonics(QString::fromUtf8(GetParam().caption));
    EXPECT_EQ(shown.plain, QString::fromUtf8(GetParam().plain));
    EXPECT_EQ(shown.underlined, GetParam().underlined);
}

INSTANTIATE_TEST_SUITE_P(Captions, MnemonicTest,
                         testing::ValuesIn(std::vector<MnemonicCase>{
                             {"Vino rosso", "Vino rosso", {}},
                             {"&Vino", "Vino", {0}},
                             {"Cantina && degustazione", "Cantina & degustazione", {}},
                             {"A&&&B", "A&B", {2}},
                             {"fine&", "fine", {}},
                             {"&à la carte", "à la carte", {0}},
                             {"a&b&c", "abc", {1, 2}},
                         }));

// A label drawn in white on black, as the glass panels show it.
class LabelDrawing : public testing::Test {
protected:
    QImage draw(const QString& text, QSize size, bool wrap) {
        QWidget ground;
        ground.setFixedSize(size);
        ground.setAutoFillBackground(true);
        ground.setPalette(QPalette(Qt::black));
        // Owned by ground and destroyed with it on return; the image handed back is independent of
        // both.
        auto* label = new Label(&ground);
        QFont font("Tahoma");
        font.setPixelSize(15);
        label->setTextFont(font);
        label->setTextColour(Qt::white);
        label->setWordWrap(wrap);
        label->setGeometry(QRect(QPoint(0, 0), size));
        label->setText(text);
        return ground.grab().toImage();
    }

    // Rows that hold any drawn pixel.
    static std::vector<int> inkedRows(const QImage& image) {
        // Filled from top to bottom, each row at most once, so back() is the lowest inked row. A
        // blank image gives an empty list, on which back() must not be called.
        std::vector<int> rows;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) > 0) {
                    rows.push_back(y);
                    break;
                }
        return rows;
    }
};

TEST_F(LabelDrawing, AFixedLabelWrapsAtWordsAndIsCutAtItsHeight) {
    const QString words = "uva vino botte cantina filare vendemmia rosso bianco";
    const std::vector<int> oneLine = inkedRows(draw(words, {150, 200}, false));
    const std::vector<int> wrapped = inkedRows(draw(words, {150, 200}, true));
    ASSERT_FALSE(oneLine.empty());
    EXPECT_LT(oneLine.back(), 18);
    EXPECT_GT(wrapped.back(), 36); // at least three lines of 18 px

    // 30 px hold one line of 18 and the top 12 rows of a second; a box too short for the text must
    // still draw some of it.
    const std::vector<int> cut = inkedRows(draw(words, {150, 30}, true));
    ASSERT_FALSE(cut.empty());
    EXPECT_LT(cut.back(), 30);
}

TEST_F(LabelDrawing, AMnemonicUnderlinesWithoutChangingTheLetters) {
    const QImage plain = draw("Vino", {80, 18}, false);
    const QImage marked = draw("&Vino", {80, 18}, false);
    EXPECT_NE(plain, marked);
    // Above the baseline both are the same letters.
    EXPECT_EQ(plain.copy(0, 0, 80, 12), marked.copy(0, 0, 80, 12));
}

TEST_F(LabelDrawing, ShowsMarkupAsPlainText) {
    const std::vector<int> bold = inkedRows(draw("<b>x</b>", {200, 18}, false));
    const QImage markup = draw("<b>x</b>", {200, 18}, false);
    const QImage letter = draw("x", {200, 18}, false);
    EXPECT_NE(markup, letter);
    // A bold x made from parsed markup would also differ from the plain x, so the comparison above
    // does not settle it. The rightmost inked column does: a single letter at 15 px ends well
    // before column 40.
    int widest = 0;
    for (int y = 0; y < markup.height(); ++y)
        for (int x = 0; x < markup.width(); ++x)
            if (qGray(markup.pixel(x, y)) > 0)
                widest = std::max(widest, x);
    EXPECT_GT(widest, 40); // all eight characters are drawn
    EXPECT_FALSE(bold.empty());
}

TEST(LabelSizeTest, AnAutoSizeLabelTakesTheSizeOfItsText) {
    Label label;
    QFont font("Tahoma");
    font.setPixelSize(15);
    label.setTextFont(font);
    label.setAutoSize(true);
    label.setText("Descrizione:");
    const QSize first = label.size();
    EXPECT_EQ(first.height(), 18);
    label.setText("Descrizione: più lunga");
    EXPECT_GT(label.width(), first.width());
    EXPECT_EQ(label.height(), 18);
}

// A caption of any length on a fixed, wrapping label: painting lays out only what the box can
// show, and shows what it would show of the whole caption.
struct LongCaptionCase {
    const char* name;
    QString piece; // repeated to 16 million characters
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second testing::Test
// base beside the one from LabelDrawing.
class LongCaptionTest : public LabelDrawing, public testing::WithParamInterface<LongCaptionCase> {};

TEST_P(LongCaptionTest, CostsWhatAFullBoxCosts) {
    ASSERT_TRUE(PeakMemory::available()) << "the allocations of the process are not counted";
    // The division rounds down: the 11 characters of "vino rosso " repeat 1525201 times, giving
    // 16777211 of the 16777216.
    const QString caption =
        GetParam().piece.repeated(qsizetype(16 << 20) / GetParam().piece.size());
    QWidget ground;
    ground.setFixedSize(705, 65);
    auto* label = new Label(&ground);
    QFont font("Tahoma");
    font.setPixelSize(15);
    label->setTextFont(font);
    label->setWordWrap(true);
    label->setGeometry(0, 0, 705, 65);
    label->setText(caption);
    // Created after setText, just ahead of the painting it measures. QString takes two bytes a
    // character, so one more copy of the caption would need about 32 MB and break the limit of 24.
    const PeakMemory memory;
    const QImage whole = ground.grab().toImage();
    EXPECT_LT(memory.risenMegabytes(), 24);
    // shownLimit() is read while the whole caption is still set, and counts caption characters,
    // markers included.
    label->setText(caption.left(label->shownLimit()));
    EXPECT_TRUE(ground.grab().toImage() == whole) << "the cut shows otherwise than the whole";
}

INSTANTIATE_TEST_SUITE_P(Captions, LongCaptionTest,
                         testing::ValuesIn(std::vector<LongCaptionCase>{
                             {"OneWord", "x"},
                             {"Words", "vino rosso "},
                             {"Markers", "&&&a"},
                         }),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
