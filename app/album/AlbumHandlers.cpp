// The album board and the zoom view: page fill, zoom refresh, pointer and click handlers.
#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/Windows1252.h"
#include "app/album/AlbumDesign.h"
#include "app/album/ImageView.h"
#include "app/panels/BorderedPanel.h"
#include "app/panels/GlassPanel.h"
#include "content/ContentFolder.h"
#include "content/Errors.h"

#include <QApplication>
#include <optional>

namespace {

// The hourglass for as long as a page fill lasts, however it ends.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Loads a picture file into a view. A view never keeps a picture of another photo: a file
// with nothing decodable, or one that cannot be opened, blanks it. The open error is handed
// back so that the caller reports it once its work is done.
std::optional<content::FileOpenError> loadOrBlank(ImageView& view, const std::string& path) {
    try {
        if (view.loadJpeg(path) == JpegLoadResult::NotDecoded)
            view.blank();
    } catch (const content::FileOpenError& error) {
        view.blank();
        return error;
    }
    return std::nullopt;
}

} // namespace

int slotOfViewName(const QString& name) {
    return name.mid(qsizetype(std::char_traits<char>::length(AlbumDesign::viewNamePrefix))).toInt();
}

void TFrmMain::buildAlbumViews() {
    for (int slot = 1; slot <= AlbumDesign::slotCount; ++slot) {
        auto* view = new ImageView;
        view->setObjectName(AlbumDesign::viewName(slot));
        view->setBackground(Qt::white);
        Panel1->placeInside(view, AlbumDesign::slotBounds(slot));
        connect(view, &ImageView::mouseEntered, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewMouseEnter(sender); }); });
        connect(view, &ImageView::mouseLeft, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewMouseLeave(sender); }); });
        connect(view, &ImageView::clicked, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewClick(sender); }); });
    }
    ImgZoom = new ImageView(CntZoom);
    ImgZoom->setObjectName("ImgZoom");
    ImgZoom->setGeometry(AlbumDesign::zoomBounds);
    ImgZoom->setBackground(palette().color(QPalette::Button));
}

ImageView* TFrmMain::slotView(int slot) const {
    return findChild<ImageView*>(AlbumDesign::viewName(slot));
}

void TFrmMain::LoadAlbumPage(int page) {
    std::optional<content::FileOpenError> firstOpenError;
    {
        const WaitCursor hourglass;
        const content::ArrowVisibility arrows = Album.AlbumArrows(page);
        ImgAlbumBack->setVisible(arrows.back);
        ImgAlbumNext->setVisible(arrows.next);
        for (int slot = 1; slot <= Album.PhotosPerPage; ++slot) {
            const std::string path = content::numberedPicturePath(
                programFolder_, content::kThumbnailPrefix, Album.SlotPhoto(page, slot));
            ImageView* view = slotView(slot);
            if (!content::isPresent(path)) {
                view->blank();
                continue;
            }
            auto openError = loadOrBlank(*view, path);
            if (openError && !firstOpenError)
                firstOpenError = std::move(openError);
        }
    }
    if (firstOpenError)
        throw *firstOpenError;
}

void TFrmMain::ShowZoomPhoto() {
    playCue(MplClick);
    const std::string path =
        content::numberedPicturePath(programFolder_, content::kPhotoPrefix, Album.CurrentPhoto);
    std::optional<content::FileOpenError> openError;
    if (content::isPresent(path)) {
        openError = loadOrBlank(*ImgZoom, path);
        if (const auto line = Album.DescriptionLine(Album.ZoomDescriptionIndex()))
            LblZoomDescription->setText(fromWindows1252(*line));
    }
    const content::ArrowVisibility arrows = Album.ZoomArrows();
    ImgZoomBack->setVisible(arrows.back);
    ImgZoomNext->setVisible(arrows.next);
    if (openError)
        throw *openError;
}

void TFrmMain::ImageEnViewMouseEnter(ImageView* sender) {
    playCue(MplMouse);
    const int slot = slotOfViewName(sender->objectName());
    if (const auto line = Album.DescriptionLine(Album.SlotDescriptionIndex(slot)))
        LblAlbumDescription->setText(fromWindows1252(*line));
}

void TFrmMain::ImageEnViewMouseLeave(ImageView*) {
    LblAlbumDescription->setText(QString::fromUtf8(AlbumDesign::noPhotoHint));
}

void TFrmMain::ImageEnViewClick(ImageView* sender) {
    if (!Album.SelectSlot(slotOfViewName(sender->objectName())))
        return;
    CntAlbum->hide();
    centreOverBackground(CntZoom);
    CntZoom->show();
    ShowZoomPhoto();
}

void TFrmMain::ImgAlbumBackClick() {
    playCue(MplClick);
    Album.PageBack();
    LoadAlbumPage(Album.CurrentPage);
}

void TFrmMain::ImgAlbumNextClick() {
    playCue(MplClick);
    Album.PageNext();
    LoadAlbumPage(Album.CurrentPage);
}

void TFrmMain::ImgZoomBackClick() {
    Album.ZoomBack();
    ShowZoomPhoto();
}

void TFrmMain::ImgZoomNextClick() {
    Album.ZoomNext();
    ShowZoomPhoto();
}
