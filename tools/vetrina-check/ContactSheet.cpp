/*
 * Renders a content folder's whole album into one QImage: renderContactSheet loads the settings
 * and descriptions into an AlbumModel, sizes the image from it, then draws page by page and cell
 * by cell. Positions derive from the constants below through boardSize, pageSize and pageOrigin,
 * so the public contactSheetSlot names the very rectangle drawCell paints into. The photo count
 * has to be set before anything is measured, since the image is sized from the album as it then
 * stands. Pages and slots are counted from 1.
 */
#include "tools/vetrina-check/ContactSheet.h"

#include "app/Fonts.h"
#include "app/Label.h"
#include "app/Windows1252.h"
#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "content/AlbumModel.h"
#include "tools/vetrina-check/CheckSteps.h"
#include "content/ContentFolder.h"
#include "content/Descriptions.h"
#include "content/Errors.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <optional>

namespace check {

namespace {

constexpr int margin = 24;
constexpr int headingHeight = 44;
constexpr int pageTitleHeight = 30;
constexpr int boardPadding = 16;
constexpr int pagesPerRow = 2;
constexpr int captionGap = 4;
constexpr int numberHeight = 16;
constexpr int descriptionLineHeight = 14;
constexpr int descriptionLines = 3;
constexpr int cellGap = 14;

// The step from one cell to the next, not the picture alone: 39 pixels wider than the slot, and 4
// + 16 + 3 * 14 + 14 = 76 pixels taller.
constexpr QSize cellSize{AlbumDesign::slotSize.width() + 39,
                         AlbumDesign::slotSize.height() + captionGap + numberHeight +
                             descriptionLines* descriptionLineHeight + cellGap};

const QColor sheetColour(224, 224, 224);
const QColor outlineColour(200, 200, 200);
const QColor inkColour(32, 32, 32);
const QColor quietColour(128, 128, 128);
const QColor problemColour(192, 0, 0);

// Rounds up, so a partly filled last row still gets its height: with 4 columns, 10 photos per page
// need (10 + 3) / 4 = 3 rows.
int rowsPerPage(const content::AlbumModel& album) {
    return (album.PhotosPerPage + AlbumDesign::columns - 1) / AlbumDesign::columns;
}

// Each cell's height already ends in cellGap; the last row's gap is taken off again so that the
// padding is the same above and below the cells.
QSize boardSize(const content::AlbumModel& album) {
    return {AlbumDesign::columns * cellSize.width() + 2 * boardPadding,
            rowsPerPage(album) * cellSize.height() + 2 * boardPadding - cellGap};
}

QSize pageSize(const content::AlbumModel& album) {
    return boardSize(album) + QSize(0, pageTitleHeight);
}

// Pages run left to right, then down. Page 1 begins at (24, 68); page 3 has column 2 % 2 = 0 and
// row 2 / 2 = 1, so it lies one page height plus 24 below it.
QPoint pageOrigin(const content::AlbumModel& album, int page) {
    const QSize size = pageSize(album);
    return {margin + (page - 1) % pagesPerRow * (size.width() + margin),
            margin + headingHeight + (page - 1) / pagesPerRow * (size.height() + margin)};
}

QFont sheetFont(int pixelSize, bool bold = false, bool italic = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Word-wrapped text in at most maxLines lines of the rectangle's width, the last one shortened
// with an ellipsis when the text goes on.
void drawWrapped(QPainter& painter, const QRect& area, const QString& text, const QFont& font,
                 int maxLines, int lineHeight) {
    // The layout serves only to find the line breaks: its lines get no position, and drawText
    // below places them at the caller's line height.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
        line.setLineWidth(area.width());
    layout.endLayout();
    painter.setFont(font);
    const QFontMetrics metrics(font);
    for (int i = 0; i < std::min(maxLines, layout.lineCount()); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        // Elides the whole rest of the text, not merely this line, which by itself fits the width
        // and would get no ellipsis.
        if (i == maxLines - 1 && layout.lineCount() > maxLines)
            shown = metrics.elidedText(text.mid(line.textStart()).trimmed(), Qt::ElideRight,
                                       area.width());
        painter.drawText(QRect(area.left(), area.top() + i * lineHeight, area.width(), lineHeight),
                         Qt::AlignHCenter | Qt::AlignVCenter, shown);
    }
}

// What the page fill does with a cell: load the thumbnail, or blank the view. The note says
// why a cell of the album shows no picture.
std::optional<QString> fillView(ImageView& view, const std::string& path) {
    if (!content::isPresent(path)) {
        view.blank();
        return QStringLiteral("no thumbnail");
    }
    // Damaged is the one failure that keeps the view as loadJpeg left it; the others blank it.
    // Each failure gives a note, a loaded picture none.
    try {
        switch (view.loadJpeg(path)) {
        case JpegLoadResult::Loaded:
            return std::nullopt;
        case JpegLoadResult::Damaged:
            return QStringLiteral("damaged");
        case JpegLoadResult::NotDecoded:
            view.blank();
            return QStringLiteral("not a JPEG");
        }
    } catch (const content::FileOpenError&) {
        view.blank();
        return QStringLiteral("cannot be opened");
    }
    return std::nullopt;
}

void drawCell(QPainter& painter, const content::AlbumModel& album, const std::string& folder,
              int page, int slot, content::DescriptionEncoding encoding) {
    const QRect picture = contactSheetSlot(album, page, slot);
    const int number = album.SlotPhoto(page, slot);
    // With FirstPhoto 1 and PhotoCount 45, photo 45 is in the album and 46 is not. The last page's
    // spare cells are drawn all the same, with a thumbnail if there is one.
    const bool inAlbum = number < album.FirstPhoto + album.PhotoCount;

    // A widget that is never shown, only sized and rendered into the sheet, so that ImageView
    // itself fits the picture and no second copy of its rule is needed.
    ImageView view;
    view.setBackground(Qt::white);
    view.resize(picture.size());
    const std::optional<QString> note =
        fillView(view, content::numberedPicturePath(folder, content::kThumbnailPrefix, number));
    view.render(&painter, picture.topLeft());
    // The outline lies outside the cell, so the cell itself is exactly what the album shows.
    painter.setPen(outlineColour);
    painter.setBrush(Qt::NoBrush);
    // With a one-pixel pen QPainter draws the right and bottom edges one pixel past the rectangle,
    // so only the top-left corner has to be moved out.
    painter.drawRect(picture.adjusted(-1, -1, 0, 0));

    // Steps back by the inset that contactSheetSlot added, 39 / 2 = 19 pixels, to the cell's left
    // edge. The + 1 is needed because QRect::bottom() is the last row inside the rectangle.
    const QRect caption(picture.left() - (cellSize.width() - picture.width()) / 2,
                        picture.bottom() + 1 + captionGap, cellSize.width() - 4, numberHeight);
    QString title = QString::number(number);
    if (!inAlbum)
        title += QStringLiteral(" \u00B7 not in the album");
    else if (note)
        title += QStringLiteral(" \u00B7 ") + *note;
    painter.setPen(!inAlbum ? quietColour : note ? problemColour : inkColour);
    painter.setFont(sheetFont(12, true));
    painter.drawText(caption, Qt::AlignHCenter | Qt::AlignVCenter, title);

    const QRect text(caption.left(), caption.bottom() + 1, caption.width(),
                     descriptionLines * descriptionLineHeight);
    const std::optional<std::string_view> line =
        album.DescriptionLine(album.SlotDescriptionIndex(slot));
    // A spare cell past the last photo can have a line too and shows it; the missing-description
    // text is kept for photos of the album.
    if (line) {
        painter.setPen(inkColour);
        drawWrapped(painter, text, parseMnemonics(descriptionText(*line, encoding)).plain, sheetFont(11),
                    descriptionLines, descriptionLineHeight);
    } else if (inAlbum) {
        painter.setPen(problemColour);
        drawWrapped(painter, text, QStringLiteral("(no description)"), sheetFont(11, false, true),
                    1, descriptionLineHeight);
    }
}

void drawPage(QPainter& painter, content::AlbumModel& album, const std::string& folder, int page,
              content::DescriptionEncoding encoding) {
    // Has to come before drawCell, which calls SlotDescriptionIndex with the slot alone and no
    // page; this is why the album is passed non-const.
    album.CurrentPage = page;
    const QPoint origin = pageOrigin(album, page);
    const int first = album.SlotPhoto(page, 1);
    const int last = std::min(album.SlotPhoto(page, album.PhotosPerPage),
                              album.FirstPhoto + album.PhotoCount - 1);
    painter.setPen(inkColour);
    painter.setFont(sheetFont(15, true));
    painter.drawText(QRect(origin, QSize(boardSize(album).width(), pageTitleHeight)),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Page %1: photos %2 to %3").arg(page).arg(first).arg(last));
    const QRect board(origin + QPoint(0, pageTitleHeight), boardSize(album));
    painter.fillRect(board, Qt::white);
    painter.setPen(outlineColour);
    painter.drawRect(board.adjusted(0, 0, -1, -1));
    for (int slot = 1; slot <= album.PhotosPerPage; ++slot)
        drawCell(painter, album, folder, page, slot, encoding);
}

} // namespace

// One page takes one column, more take two; rows round up, so 3 pages give (3 + 1) / 2 = 2 rows.
// Between the pages there is one margin fewer than there are columns or rows.
QSize contactSheetSize(const content::AlbumModel& album) {
    const QSize page = pageSize(album);
    const int columns = std::min(pagesPerRow, album.PageCount);
    const int rows = (album.PageCount + pagesPerRow - 1) / pagesPerRow;
    return {2 * margin + columns * page.width() + (columns - 1) * margin,
            2 * margin + headingHeight + rows * page.height() + (rows - 1) * margin};
}

QRect contactSheetSlot(const content::AlbumModel& album, int page, int slot) {
    const QPoint board =
        pageOrigin(album, page) + QPoint(boardPadding, pageTitleHeight + boardPadding);
    // Slots fill a row before the next begins: with 4 columns, slot 6 is in row 5 / 4 = 1 and
    // column 5 % 4 = 1, both counted from 0.
    const int row = (slot - 1) / AlbumDesign::columns;
    const int column = (slot - 1) % AlbumDesign::columns;
    const QPoint cell = board + QPoint(column * cellSize.width(), row * cellSize.height());
    const int inset = (cellSize.width() - AlbumDesign::slotSize.width()) / 2;
    return {cell + QPoint(inset, 0), AlbumDesign::slotSize};
}

QImage renderContactSheet(const std::string& folder) {
    // Comes before any text is drawn, since sheetFont asks for Tahoma by name.
    ensureTahoma();
    content::AlbumModel album;
    album.SetDefaults();
    const content::AlbumSettings settings = content::readAlbumSettings(folder);
    if (settings.photos)
        album.SetPhotoCount(*settings.photos);
    try {
        content::readDescriptions(content::contentPath(folder, content::kDescriptionsFile),
                                  album.Descriptions);
    } catch (const content::FileOpenError&) {
        // As in the program: no descriptions, everything else as usual.
    }
    content::takeDescriptionsAs(album.Descriptions, settings.descriptions);
    // A new QImage of a given size has undefined pixels, hence the fill before painting starts.
    QImage sheet(contactSheetSize(album), QImage::Format_RGB32);
    sheet.fill(sheetColour);
    QPainter painter(&sheet);
    painter.setPen(inkColour);
    painter.setFont(sheetFont(20, true));
    painter.drawText(QRect(margin, margin, sheet.width() - 2 * margin, headingHeight - 8),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Album pages of %1").arg(QString::fromStdString(folder)));
    for (int page = 1; page <= album.PageCount; ++page)
        drawPage(painter, album, folder, page, settings.descriptions);
    return sheet;
}

} // namespace check
