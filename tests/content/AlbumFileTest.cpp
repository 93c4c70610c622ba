/*
 * Checks the album model and the readers of its text files against inputs with known results. The
 * first tests size a model by its number of photos and walk it from the album page to the zoom.
 * The next parse settings from bytes in memory, then from a temporary folder on disk. The rest
 * follow description lines and interface wording from raw bytes to the text shown. The settings
 * and texts parsers return usable values together with a list of problems by line, so their tests
 * compare both sides.
 */
#include "TempFolder.h"
#include "content/AlbumFile.h"
#include "content/AlbumModel.h"
#include "content/InterfaceTexts.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using content::AlbumSettings;
using content::DescriptionEncoding;

// An album of photos in pages of 15, as its file sizes it.
struct SizeCase {
    int photos;
    // Photos divided by 15, rounded up: 37 photos fill two pages with 30 and leave 7 for a third,
    // hence the case {37, 3, 7}.
    int pages;
    int lastPhotoSlot; // slot of the last photo on the last page
};

class AlbumSizeTest : public testing::TestWithParam<SizeCase> {
protected:
    content::AlbumModel album() const {
        content::AlbumModel model;
        // SetDefaults alone gives a model of 50 photos, as FiftyPhotosAreTheBuiltInCatalogue
        // checks, so the number of the case goes in after it.
        model.SetDefaults();
        model.SetPhotoCount(GetParam().photos);
        return model;
    }
};

TEST_P(AlbumSizeTest, PagesArrowsAndSlotsFollowTheNumberOfPhotos) {
    const SizeCase c = GetParam();
    content::AlbumModel model = album();
    EXPECT_EQ(model.PhotoCount, c.photos);
    EXPECT_EQ(model.PageCount, c.pages);
    EXPECT_EQ(model.AlbumArrows(1).next, c.pages > 1);
    // The last page never leads onward, and it leads back only when there is a page before it; an
    // album of one page shows neither arrow.
    EXPECT_EQ(model.AlbumArrows(c.pages), (content::ArrowVisibility{c.pages > 1, false}));
    if (c.pages > 1) {
        EXPECT_TRUE(model.AlbumArrows(c.pages - 1).next);
    }
    // One description line for each cell of every page, whatever the number of photos.
    EXPECT_EQ(model.DescriptionLinesAsked(), std::size_t(15 * c.pages));

    model.OpenAlbum();
    // Pages count from 1, so reaching the last takes one step fewer than there are pages: two
    // steps for 37 photos. SlotDescriptionIndex and SelectSlot take only a slot and depend on the
    // page reached here.
    for (int page = 1; page < c.pages; ++page)
        model.PageNext();
    // Slots count from 1 but description indexes from 0. With 37 photos, slot 15 of page 3 is
    // index 44, the last of 45 lines, even though that cell holds no photo.
    EXPECT_EQ(model.SlotDescriptionIndex(15), 15 * c.pages - 1);
    // Photo numbers start at 185, so the last of 37 photos is 221.
    EXPECT_EQ(model.SlotPhoto(c.pages, c.lastPhotoSlot), 184 + c.photos);
    if (c.lastPhotoSlot < 15) {
        // Choosing the first empty cell is refused, yet CurrentPhoto still moves to the number
        // that cell would have: 222 for 37 photos. A full last page has no such cell and skips
        // this block.
        EXPECT_FALSE(model.SelectSlot(c.lastPhotoSlot + 1));
        EXPECT_EQ(model.CurrentPhoto, 185 + c.photos);
        EXPECT_FALSE(model.SelectSlot(15));
    }
    // An assertion that stops the test, since the zoom checks below mean nothing unless the last
    // photo was really selected.
    ASSERT_TRUE(model.SelectSlot(c.lastPhotoSlot));
    EXPECT_EQ(model.CurrentPhoto, 184 + c.photos);
    EXPECT_EQ(model.ZoomArrows(), (content::ArrowVisibility{c.photos > 1, false}));
    EXPECT_EQ(model.ZoomDescriptionIndex(), c.photos - 1);
    if (c.photos > 1) {
        model.ZoomBack();
        // One step back from the last photo there is again a photo ahead, so the next arrow
        // returns.
        EXPECT_EQ(model.ZoomArrows().next, true);
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, AlbumSizeTest,
                         testing::Values(SizeCase{1, 1, 1}, SizeCase{14, 1, 14},
                                         SizeCase{15, 1, 15}, SizeCase{16, 2, 1},
                                         SizeCase{37, 3, 7}, SizeCase{50, 4, 5},
                                         SizeCase{51, 4, 6}, SizeCase{999, 67, 9}),
                         [](const testing::TestParamInfo<SizeCase>& info) {
                             return "Of" + std::to_string(info.param.photos);
                         });

// Ties the sizing rule to the defaults: asking for 50 photos must give the same counts as not
// asking at all.
TEST(AlbumSizeTest, FiftyPhotosAreTheBuiltInCatalogue) {
    content::AlbumModel sized;
    sized.SetDefaults();
    sized.SetPhotoCount(50);
    content::AlbumModel builtIn;
    builtIn.SetDefaults();
    EXPECT_EQ(sized.PageCount, builtIn.PageCount);
    EXPECT_EQ(sized.PhotoCount, builtIn.PhotoCount);
}

struct FileCase {
    const char* name;
    std::string bytes;
    // Empty when the bytes give no usable number, which leaves the built-in count in force.
    std::optional<int> photos;
    DescriptionEncoding descriptions;
    std::vector<int> problemLines; // the line of each problem, in order
};

// GoogleTest finds this overload through the namespace of FileCase and prints the short name
// instead of the raw bytes of the case.
void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.name;
}

class AlbumFileTest : public testing::TestWithParam<FileCase> {};

TEST_P(AlbumFileTest, GivesItsSettingsOrKeepsTheBuiltInOnesWithTheReason) {
    const FileCase& c = GetParam();
    const AlbumSettings settings = content::parseAlbumSettings(c.bytes);
    EXPECT_EQ(settings.photos, c.photos);
    EXPECT_EQ(settings.descriptions, c.descriptions);
    std::vector<int> lines;
    for (const auto& problem : settings.problems)
        lines.push_back(problem.line);
    EXPECT_EQ(lines, c.problemLines);
}

// A rejected line costs only itself: with "pages: 3", "photos 20", "photos: 20" the first two are
// reported and the third still gives 20. A repeated key is reported at its second line, whose
// value wins. The Damaged case passes its length, 20, because its zero bytes would otherwise end
// the string, and writes the digit as \x33 because \0 followed by 3 would read as one octal
// escape.
const FileCase kFiles[] = {
    {"Empty", "", std::nullopt, DescriptionEncoding::Windows1252, {}},
    {"CommentsOnly", "# an album\n\n   # nothing yet\n", std::nullopt,
     DescriptionEncoding::Windows1252, {}},
    {"Both", "\xEF\xBB\xBF# made by hand\r\nPhotos : 37\r\nDESCRIPTIONS: UTF-8\r\n", 37,
     DescriptionEncoding::Utf8, {}},
    {"Fewest", "photos: 1", 1, DescriptionEncoding::Windows1252, {}},
    {"Most", "photos: 999\n", 999, DescriptionEncoding::Windows1252, {}},
    {"Zero", "photos: 0\n", std::nullopt, DescriptionEncoding::Windows1252, {1}},
    {"AboveTheMost", "photos: 1000\n", std::nullopt, DescriptionEncoding::Windows1252, {1}},
    {"Negative", "photos: -5\n", std::nullopt, DescriptionEncoding::Windows1252, {1}},
    {"Huge", "photos: 99999999999999999999\n", std::nullopt, DescriptionEncoding::Windows1252,
     {1}},
    {"NotANumber", "\nphotos: thirty\n", std::nullopt, DescriptionEncoding::Windows1252, {2}},
    {"NumberWithText", "photos: 37 photos\n", std::nullopt, DescriptionEncoding::Windows1252,
     {1}},
    {"Empty value", "photos:\n", std::nullopt, DescriptionEncoding::Windows1252, {1}},
    {"UnknownEncoding", "descriptions: latin-2\nphotos: 20\n", 20,
     DescriptionEncoding::Windows1252, {1}},
    {"ExplicitWindows1252", "descriptions: Windows-1252\n", std::nullopt,
     DescriptionEncoding::Windows1252, {}},
    {"UnknownKeyAndNoKey", "pages: 3\nphotos 20\nphotos: 20\n", 20,
     DescriptionEncoding::Windows1252, {1, 2}},
    {"GivenTwiceTheLaterCounts", "photos: 20\nphotos: 30\n", 30,
     DescriptionEncoding::Windows1252, {2}},
    {"Damaged", std::string("\xFF\xFEp\0h\0o\0t\0o\0s\0:\0 \0\x33\0", 20), std::nullopt,
     DescriptionEncoding::Windows1252, {1, 1}},
};

INSTANTIATE_TEST_SUITE_P(Files, AlbumFileTest, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<FileCase>& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept spaces in test names, and "Empty value"
                             // has one.
                             std::erase(name, ' ');
                             return name;
                         });

// An absent file is a normal state, not a problem, unlike a folder of that name in the next test.
TEST(AlbumFileReadTest, NoFileGivesTheBuiltInSettings) {
    TempFolder temp;
    const AlbumSettings settings = content::readAlbumSettings(temp.folder());
    EXPECT_FALSE(settings.photos);
    EXPECT_EQ(settings.descriptions, DescriptionEncoding::Windows1252);
    EXPECT_TRUE(settings.problems.empty());
}

TEST(AlbumFileReadTest, AFolderInItsPlaceKeepsTheBuiltInSettingsWithTheReason) {
    TempFolder temp;
    temp.makeFolder("Album.txt");
    const AlbumSettings settings = content::readAlbumSettings(temp.folder());
    EXPECT_FALSE(settings.photos);
    ASSERT_EQ(settings.problems.size(), 1u);
    EXPECT_EQ(settings.problems[0].line, 0);
}

TEST(AlbumFileReadTest, TheFileIsFoundUnderOtherLetterCase) {
    TempFolder temp;
    // The case differs from Album.txt in both name and extension, which matters on file systems
    // that tell letter case apart.
    temp.makeFile("album.TXT", "photos: 12\n");
    EXPECT_EQ(content::readAlbumSettings(temp.folder()).photos, 12);
}

// Description bytes read as UTF-8: the line breaks and the NUL as ever, the mark dropped, bytes
// that are not UTF-8 read as Windows-1252.
struct Utf8Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines; // in UTF-8
};

void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8DescriptionsTest : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8DescriptionsTest, SplitsAsEverAndDecodesEachLine) {
    content::DescriptionList lines = content::splitDescriptionLines(GetParam().bytes);
    // Needs the whole list, because only a mark at the start of the first line is dropped; one
    // that opens a later line stays. The decoding after it sees a single line and could not tell
    // the two apart.
    content::takeDescriptionsAs(lines, DescriptionEncoding::Utf8);
    for (std::string& line : lines)
        line = content::decodeUtf8OrWindows1252(line);
    EXPECT_EQ(lines, GetParam().lines);
}

// CR LF is one break, while LF CR and CR CR are two with an empty line between. A break at the
// very end opens no further line. Literals are split before "A" and "B", and a d is written \x64,
// because a hex escape swallows every hex digit that follows.
const Utf8Case kUtf8[] = {
    {"ByteOrderMark", "\xEF\xBB\xBF\xC5\x81\xC3\xB3\x64\xC5\xBA\r\nB\r\n", {"Łódź", "B"}},
    {"OnlyTheFirstMark", "\xEF\xBB\xBF\xEF\xBB\xBF" "A\n\xEF\xBB\xBF" "B", {"\xEF\xBB\xBF" "A",
                                                                        "\xEF\xBB\xBF" "B"}},
    {"Emoji", "Caff\xC3\xA8 \xE2\x98\x95 e uva \xF0\x9F\x8D\x87\n", {"Caffè ☕ e uva 🍇"}},
    {"Greek", "\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
     {"Καλημέρα"}},
    {"BytesNotUtf8", "Citt\xE0 \x80 5\r\n\xC3(\r\n", {"Città € 5", "Ã("}},
    {"CutSequenceAtTheEnd", "Ol\xC3", {"OlÃ"}},
    {"LfCr", "A\n\rB", {"A", "", "B"}},
    {"CrCr", "A\r\rB", {"A", "", "B"}},
    {"CrLfAlone", "\r\n", {""}},
    {"NulEndsTheText", "\xC5\x81\x00\xC5\x81\nB", {"Ł"}},
    {"NulInsideASequence", "\xC5\x00\x81", {"Å"}},
    {"Ampersand", "Rossi & Figli && co.\n", {"Rossi & Figli && co."}},
};

INSTANTIATE_TEST_SUITE_P(Bytes, Utf8DescriptionsTest, testing::ValuesIn(kUtf8),
                         [](const testing::TestParamInfo<Utf8Case>& info) {
                             return std::string(info.param.name);
                         });

TEST(Windows1252DescriptionsTest, KeepTheMarkAsTheBytesItIs) {
    content::DescriptionList lines = content::splitDescriptionLines("\xEF\xBB\xBF" "A\n");
    content::takeDescriptionsAs(lines, DescriptionEncoding::Windows1252);
    EXPECT_EQ(lines, content::DescriptionList{"\xEF\xBB\xBF" "A"});
}

// One space goes between neighbouring characters and none at the end. A space in the title counts
// as a character, so words end up three spaces apart. Ü takes two bytes in UTF-8 and must not be
// cut.
TEST(InterfaceTextsTest, TitlesAreSpacedCharacterByCharacter) {
    EXPECT_EQ(content::letterSpaced("Le nostre foto"), "L e   n o s t r e   f o t o");
    EXPECT_EQ(content::letterSpaced("Über uns"), "Ü b e r   u n s");
    EXPECT_EQ(content::letterSpaced("Фото ☕"), "Ф о т о   ☕");
    EXPECT_EQ(content::letterSpaced("A"), "A");
    EXPECT_EQ(content::letterSpaced(""), "");
}

// Case and surrounding spaces are ignored, but only the codes of known languages match; a full
// name such as "english" gives nothing.
TEST(InterfaceTextsTest, LanguagesAreNamedByTheirCodes) {
    EXPECT_EQ(content::languageNamed("it"), content::Language::Italian);
    EXPECT_EQ(content::languageNamed(" EN "), content::Language::English);
    EXPECT_EQ(content::languageNamed("De"), content::Language::German);
    EXPECT_EQ(content::languageNamed("fr"), content::Language::French);
    EXPECT_EQ(content::languageNamed("es"), content::Language::Spanish);
    EXPECT_FALSE(content::languageNamed("english"));
    EXPECT_FALSE(content::languageNamed("pl"));
    EXPECT_FALSE(content::languageNamed(""));
}

TEST(InterfaceTextsTest, TheTextsFileChoosesTheLanguageAndWordsWhatItGives) {
    const content::CompanyTexts texts = content::parseCompanyTexts(
        "Language: de\nzoom title: Das Bild\nClose Hint: Zumachen\nno photo:\n");
    EXPECT_TRUE(texts.problems.empty());
    EXPECT_EQ(texts.language, content::Language::German);
    const auto wording = [&](std::string_view control) {
        // value() throws for a control that has no interface text, so a mistyped name fails the
        // test instead of reading a wrong entry.
        const std::size_t index = content::interfaceTextOf(control).value();
        return content::shownWording(index, texts.language, texts.interfaceTexts[index]);
    };
    EXPECT_EQ(wording("LblAlbumTitle").text, "U n s e r e   F o t o s");
    EXPECT_FALSE(wording("LblAlbumTitle").asWritten);
    // Wording from the file is letter-spaced for a title just like the built-in one; asWritten
    // tells that it came from the file.
    EXPECT_EQ(wording("LblZoomTitle").text, "D a s   B i l d");
    EXPECT_TRUE(wording("LblZoomTitle").asWritten);
    EXPECT_EQ(wording("ImgInfoClose").text, "Zumachen");
    // "no photo:" is given but empty, so nothing is shown. Only a key left out falls back to the
    // wording of the language, as ImgAlbumNext does below.
    EXPECT_EQ(wording("LblAlbumDescription").text, "");
    EXPECT_EQ(wording("ImgAlbumNext").text, "Weiter");
    // The company's own texts keep their rule: absent is empty.
    EXPECT_FALSE(texts.texts[0]);
}

TEST(InterfaceTextsTest, AnUnknownLanguageKeepsItalianWithTheReason) {
    const content::CompanyTexts texts = content::parseCompanyTexts("title: X\nlanguage: pl\n");
    EXPECT_EQ(texts.language, content::Language::Italian);
    ASSERT_EQ(texts.problems.size(), 1u);
    EXPECT_EQ(texts.problems[0].line, 2);
}

} // namespace
