/*
 * Draws a contact sheet of a folder in which a few thumbnails were removed or replaced, then
 * probes its pixels. SetUpTestSuite makes the folder and the image; the tests share the image
 * through sheet_ and find a cell by asking contactSheetSlot with the default album.
 * ContactSheetTest covers the layout and the ordinary cells, while ContactSheetCellTest takes
 * single points of the altered cells 6 to 9 of page 1.
 */
#include "tools/vetrina-check/ContactSheet.h"

#include "content/AlbumModel.h"
#include "tests/check/CheckFolder.h"

#include <QImage>
#include <gtest/gtest.h>
#include <memory>

namespace {

content::AlbumModel defaultAlbum() {
    content::AlbumModel album;
    album.SetDefaults();
    return album;
}

// The sheet of a complete folder but for a few thumbnails, drawn once for every test here.
class ContactSheetTest : public testing::Test {
protected:
    // Googletest runs this for each suite, so ContactSheetCellTest, which inherits it, draws a
    // sheet of its own. The folder object ends with this function; the tests need only the image.
    static void SetUpTestSuite() {
        const CheckFolder folder;
        writeCompleteContent(folder);
        folder.remove("Ombre/Immagine 190.jpg");
        folder.writeJpeg("Ombre/Immagine 191.jpg", solid({60, 45}, photoColour(191)));
        folder.writeJpeg("Ombre/Immagine 192.jpg", solid({40, 40}, photoColour(192)));
        folder.write("Ombre/Immagine 193.jpg", "not a picture");
        // Photo 236 lies past the album's last, 185 + 50 - 1 = 234, but its cell is still expected
        // to show this file.
        folder.writeJpeg("Ombre/Immagine 236.jpg", solid(thumbnailSize, qRgb(250, 0, 0)));
        sheet_ = std::make_unique<QImage>(check::renderContactSheet(folder.folder()));
    }
    // Frees the image while main still runs; the static pointer would otherwise keep it until
    // after the QApplication is gone.
    static void TearDownTestSuite() { sheet_.reset(); }

    // The colour at a point of a cell's picture, counted from its top-left corner.
    static QRgb at(int page, int slot, QPoint point) {
        // Points run from (0, 0) to (136, 104) in a cell of 137 x 105; beyond that the pixel read
        // is not the cell's.
        const QRect cell = check::contactSheetSlot(album_, page, slot);
        return sheet_->pixel(cell.topLeft() + point);
    }

    static inline std::unique_ptr<QImage> sheet_;
    static inline const content::AlbumModel album_ = defaultAlbum();
};

// JPEG is lossy, so a decoded colour may differ a little from the one encoded.
bool closeTo(QRgb a, QRgb b) {
    return closeColours(a, b, 8);
}

TEST_F(ContactSheetTest, HoldsEveryPageInCellsOfTheAlbumsSize) {
    ASSERT_EQ(sheet_->size(), check::contactSheetSize(album_));
    std::vector<QRect> cells;
    for (int page = 1; page <= album_.PageCount; ++page) {
        for (int slot = 1; slot <= album_.PhotosPerPage; ++slot) {
            const QRect cell = check::contactSheetSlot(album_, page, slot);
            EXPECT_EQ(cell.size(), QSize(137, 105));
            EXPECT_TRUE(sheet_->rect().contains(cell)) << page << " " << slot;
            // Comparing with the earlier cells only still covers each pair once.
            for (const QRect& other : cells)
                EXPECT_FALSE(cell.intersects(other)) << page << " " << slot;
            cells.push_back(cell);
        }
    }
}

TEST_F(ContactSheetTest, EachCellShowsItsThumbnail) {
    const QPoint centre(137 / 2, 105 / 2);
    for (int page = 1; page <= album_.PageCount; ++page) {
        for (int slot = 1; slot <= album_.PhotosPerPage; ++slot) {
            const int number = album_.SlotPhoto(page, slot);
            // The altered thumbnails do not fill their cells with the plain colour;
            // ContactSheetCellTest checks them.
            if (number >= 190 && number <= 193)
                continue;
            const bool inAlbum = number < album_.FirstPhoto + album_.PhotoCount;
            const QRgb expected = number == 236 ? qRgb(250, 0, 0)
                                  : inAlbum     ? photoColour(number)
                                                : qRgb(255, 255, 255);
            EXPECT_TRUE(closeTo(at(page, slot, centre), expected))
                << "photo " << number << ": " << std::hex << at(page, slot, centre);
        }
    }
}

struct CellPoint {
    const char* name;
    int slot; // on page 1
    QPoint point;
    QRgb colour;
};

void PrintTo(const CellPoint& c, std::ostream* os) {
    *os << c.name;
}

class ContactSheetCellTest : public ContactSheetTest,
                             public testing::WithParamInterface<CellPoint> {};

// Photo 191's 60 x 45 thumbnail is drawn 137 x 103 one row down, 192's 40 x 40 one 105 x 105
// sixteen columns in; the cells of a missing and of an unreadable thumbnail are blank.
TEST_P(ContactSheetCellTest, IsDrawnByTheFitRule) {
    const CellPoint& c = GetParam();
    EXPECT_TRUE(closeTo(at(1, c.slot, c.point), c.colour)) << std::hex << at(1, c.slot, c.point);
}

const QRgb white = qRgb(255, 255, 255);

// Edges are tested by two points one pixel apart. The square starts at column (137 - 105) / 2 =
// 16, so 15 is white and 16 coloured; it ends at 16 + 105 - 1 = 120, so 121 is white again.
const CellPoint kCellPoints[] = {
    {"MissingIsBlank", 6, {68, 52}, white},
    {"WideAboveItsTop", 7, {68, 0}, white},
    {"WideTopRow", 7, {68, 1}, photoColour(191)},
    {"WideBottomRow", 7, {68, 103}, photoColour(191)},
    {"WideBelowItsBottom", 7, {68, 104}, white},
    {"WideLeftColumn", 7, {0, 52}, photoColour(191)},
    {"WideRightColumn", 7, {136, 52}, photoColour(191)},
    {"SquareLeftOfIt", 8, {15, 52}, white},
    {"SquareLeftColumn", 8, {16, 52}, photoColour(192)},
    {"SquareRightColumn", 8, {120, 52}, photoColour(192)},
    {"SquareRightOfIt", 8, {121, 52}, white},
    {"UnreadableIsBlank", 9, {68, 52}, white},
};

INSTANTIATE_TEST_SUITE_P(Table, ContactSheetCellTest, testing::ValuesIn(kCellPoints),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
