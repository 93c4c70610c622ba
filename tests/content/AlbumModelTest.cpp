/*
 * Checks the album's arithmetic: which photo a page and slot stand for, which arrows are offered,
 * and which description line belongs to a photo. Tables of cases feed the parameterised tests, and
 * plain tests at the end cover stepping and single edge cases. Each test builds its own model from
 * the defaults, sets the public fields its question depends on, then calls the model, so no state
 * passes from one test to another. The expected values assume 15 slots a page, four pages, and a
 * catalogue running from photo 185 to 234.
 */
#include "content/AlbumModel.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace content {

// Lives in the type's own namespace because GoogleTest finds a PrintTo by argument-dependent
// lookup; elsewhere a failed comparison would print raw bytes.
void PrintTo(const ArrowVisibility& arrows, std::ostream* os) {
    *os << "{back " << (arrows.back ? "shown" : "hidden") << ", next "
        << (arrows.next ? "shown" : "hidden") << "}";
}

} // namespace content

namespace {

using content::AlbumModel;
using content::ArrowVisibility;

// Initialised by position, back first and next second, so swapping the two members would silently
// reverse these constants.
constexpr ArrowVisibility kNextOnly{false, true};
constexpr ArrowVisibility kBoth{true, true};
constexpr ArrowVisibility kBackOnly{true, false};

// SetDefaults leaves the model on page 1, which the stepping tests rely on when they never set the
// page.
AlbumModel defaultModel() {
    AlbumModel model;
    model.SetDefaults();
    return model;
}

// Lines "line 0", "line 1", ... as read from a descriptions file.
content::DescriptionList numberedLines(int count) {
    content::DescriptionList lines;
    for (int i = 0; i < count; ++i) {
        lines.push_back("line " + std::to_string(i));
    }
    return lines;
}

// --- slot photos ---

struct SlotPhotoCase {
    std::int32_t page;
    std::int32_t slot;
    // Expected as 185 + (page - 1) * 15 + (slot - 1): page 4 slot 5 gives 185 + 45 + 4 = 234.
    std::int32_t photo;
};

void PrintTo(const SlotPhotoCase& c, std::ostream* os) {
    *os << "page " << c.page << " slot " << c.slot;
}

class SlotPhotoTest : public testing::TestWithParam<SlotPhotoCase> {};

TEST_P(SlotPhotoTest, NumbersRunOnAcrossPages) {
    const SlotPhotoCase& c = GetParam();
    EXPECT_EQ(defaultModel().SlotPhoto(c.page, c.slot), c.photo);
}

// The rows from page 4 slot 6 on lie past the last catalogue photo, yet still give 235 to 244: the
// number is computed without a limit.
const SlotPhotoCase kSlotPhotoCases[] = {
    {1, 1, 185}, {1, 15, 199}, {2, 1, 200}, {3, 15, 229}, {4, 5, 234}, {4, 6, 235}, {4, 15, 244},
};

INSTANTIATE_TEST_SUITE_P(Table, SlotPhotoTest, testing::ValuesIn(kSlotPhotoCases));

// --- arrows ---

struct AlbumArrowsCase {
    std::int32_t page;
    ArrowVisibility arrows;
};

void PrintTo(const AlbumArrowsCase& c, std::ostream* os) {
    *os << "page " << c.page;
}

class AlbumArrowsTest : public testing::TestWithParam<AlbumArrowsCase> {};

TEST_P(AlbumArrowsTest, OfferedStrictlyInsideThePages) {
    const AlbumArrowsCase& c = GetParam();
    // The page is passed in while the model itself stays on page 1, so the answer must come from
    // the argument.
    EXPECT_EQ(defaultModel().AlbumArrows(c.page), c.arrows);
}

const AlbumArrowsCase kAlbumArrowsCases[] = {
    {1, kNextOnly},
    {2, kBoth},
    {3, kBoth},
    {4, kBackOnly},
};

INSTANTIATE_TEST_SUITE_P(Table, AlbumArrowsTest, testing::ValuesIn(kAlbumArrowsCases));

struct ZoomArrowsCase {
    std::int32_t photo;
    ArrowVisibility arrows;
};

void PrintTo(const ZoomArrowsCase& c, std::ostream* os) {
    *os << "photo " << c.photo;
}

class ZoomArrowsTest : public testing::TestWithParam<ZoomArrowsCase> {};

TEST_P(ZoomArrowsTest, OfferedStrictlyInsideTheCatalogue) {
    const ZoomArrowsCase& c = GetParam();
    AlbumModel model = defaultModel();
    // ZoomArrows takes no argument and reads this field, so it has to be set before the call.
    model.CurrentPhoto = c.photo;
    EXPECT_EQ(model.ZoomArrows(), c.arrows);
}

// Both ends and their inner neighbours, the places where an off-by-one in a comparison would show.
const ZoomArrowsCase kZoomArrowsCases[] = {
    {185, kNextOnly},
    {186, kBoth},
    {233, kBoth},
    {234, kBackOnly},
};

INSTANTIATE_TEST_SUITE_P(Table, ZoomArrowsTest, testing::ValuesIn(kZoomArrowsCases));

// --- slot selection ---

struct SelectSlotCase {
    std::int32_t page;
    std::int32_t slot;
    bool accepted;
    std::int32_t photo;
    ArrowVisibility zoomArrows; // checked only when accepted
};

void PrintTo(const SelectSlotCase& c, std::ostream* os) {
    *os << "page " << c.page << " slot " << c.slot;
}

class SelectSlotTest : public testing::TestWithParam<SelectSlotCase> {};

TEST_P(SelectSlotTest, AcceptsPhotosWithinTheCatalogueAndStoresEveryNumber) {
    const SelectSlotCase& c = GetParam();
    AlbumModel model = defaultModel();
    // SelectSlot counts from the current page, so the page must be in place first.
    model.CurrentPage = c.page;
    EXPECT_EQ(model.SelectSlot(c.slot), c.accepted);
    // Holds for refused slots too: page 4 slot 6 returns false but still leaves 235 here.
    EXPECT_EQ(model.CurrentPhoto, c.photo);
    EXPECT_EQ(model.CurrentPage, c.page);
    if (c.accepted) {
        EXPECT_EQ(model.ZoomArrows(), c.zoomArrows);
    }
}

// 234 is the last photo accepted and 235 the first refused. The arrows in the refused rows are
// never compared.
const SelectSlotCase kSelectSlotCases[] = {
    {1, 1, true, 185, kNextOnly},  {2, 1, true, 200, kBoth},       {4, 5, true, 234, kBackOnly},
    {4, 6, false, 235, kBackOnly}, {4, 15, false, 244, kBackOnly},
};

INSTANTIATE_TEST_SUITE_P(Table, SelectSlotTest, testing::ValuesIn(kSelectSlotCases));

// --- descriptions ---

struct SlotDescriptionCase {
    int lineCount;
    std::int32_t page;
    std::int32_t slot;
    std::optional<std::string> line;
};

void PrintTo(const SlotDescriptionCase& c, std::ostream* os) {
    *os << c.lineCount << " lines, page " << c.page << " slot " << c.slot;
}

class SlotDescriptionTest : public testing::TestWithParam<SlotDescriptionCase> {};

TEST_P(SlotDescriptionTest, FollowsTheNumberOfLines) {
    const SlotDescriptionCase& c = GetParam();
    AlbumModel model = defaultModel();
    model.Descriptions = numberedLines(c.lineCount);
    model.CurrentPage = c.page;
    // The index is (page - 1) * 15 + (slot - 1), taken from the current page. Page 3 slot 10 gives
    // 39, the last of 40 lines; slot 11 gives 40 and so no line.
    EXPECT_EQ(model.DescriptionLine(model.SlotDescriptionIndex(c.slot)), c.line);
}

// The list's length alone decides: with 60 lines, page 4 slot 15 has a text although its photo
// number is beyond the catalogue.
const SlotDescriptionCase kSlotDescriptionCases[] = {
    {40, 1, 1, "line 0"},    {40, 3, 10, "line 39"},   {40, 3, 11, std::nullopt},
    {50, 4, 5, "line 49"},   {50, 4, 6, std::nullopt}, {60, 4, 15, "line 59"},
    {0, 1, 1, std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, SlotDescriptionTest, testing::ValuesIn(kSlotDescriptionCases));

TEST(AlbumModelTest, ZoomDescriptionFollowsThePhotoNumber) {
    AlbumModel model = defaultModel();
    model.Descriptions = numberedLines(40);
    model.CurrentPhoto = 224;
    EXPECT_EQ(model.DescriptionLine(model.ZoomDescriptionIndex()), "line 39");
    model.CurrentPhoto = 225;
    // 225 - 185 = 40, one past the last index. The index is not clamped; DescriptionLine turns it
    // into no line.
    EXPECT_EQ(model.ZoomDescriptionIndex(), 40);
    EXPECT_EQ(model.DescriptionLine(model.ZoomDescriptionIndex()), std::nullopt);
}

TEST(AlbumModelTest, NegativeIndexHasNoLine) {
    AlbumModel model = defaultModel();
    model.Descriptions = numberedLines(3);
    EXPECT_EQ(model.DescriptionLine(-1), std::nullopt);
}

// --- stepping ---

TEST(AlbumModelTest, OpeningTheAlbumAlwaysShowsPageOne) {
    AlbumModel model = defaultModel();
    model.PageNext();
    model.PageNext();
    EXPECT_EQ(model.CurrentPage, 3);
    model.PageBack();
    EXPECT_EQ(model.CurrentPage, 2);
    model.OpenAlbum();
    EXPECT_EQ(model.CurrentPage, 1);
}

TEST(AlbumModelTest, ZoomSteppingLeavesThePageAlone) {
    AlbumModel model = defaultModel();
    // Asserted, since the steps below start from the photo chosen here, 199.
    ASSERT_TRUE(model.SelectSlot(15));
    EXPECT_EQ(model.CurrentPhoto, 199);
    model.ZoomNext();
    EXPECT_EQ(model.CurrentPhoto, 200);
    // Photo 200 is the first slot of page 2, but zooming on to it does not turn the page.
    EXPECT_EQ(model.CurrentPage, 1);
    model.ZoomBack();
    model.ZoomBack();
    EXPECT_EQ(model.CurrentPhoto, 198);
}

// Stepping neither clamps nor wraps, so the limits come only from the arrow queries, which a
// caller has to ask before it steps.
TEST(AlbumModelTest, SteppingTestsNoBounds) {
    AlbumModel model = defaultModel();
    model.CurrentPage = 4;
    model.PageNext();
    EXPECT_EQ(model.CurrentPage, 5);
    model.CurrentPage = 1;
    model.PageBack();
    EXPECT_EQ(model.CurrentPage, 0);
    model.CurrentPhoto = 234;
    model.ZoomNext();
    EXPECT_EQ(model.CurrentPhoto, 235);
    model.CurrentPhoto = 185;
    model.ZoomBack();
    EXPECT_EQ(model.CurrentPhoto, 184);
}

} // namespace
