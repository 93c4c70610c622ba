// The album board and the zoom view: page fill, zoom refresh, pointer and click handlers.
#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/Windows1252.h"
#include "app/album/AlbumDesign.h"
#include "app/album/AlbumEngine.h"
#include "app/album/ImageView.h"
#include "app/album/NeighbourPictures.h"
#include "app/panels/BorderedPanel.h"
#include "app/panels/GlassPanel.h"
#include "content/ContentFolder.h"
#include "content/Errors.h"

#include <QApplication>
#include <QTimer>
#include <exception>
#include <optional>
#include <utility>
#include <vector>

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

// Only what the label can show is decoded: a description line may be of any length.
void showDescription(Label& label, std::string_view line, content::DescriptionEncoding encoding) {
    if (encoding == content::DescriptionEncoding::Windows1252) {
        label.setText(fromWindows1252(line.substr(0, std::size_t(label.shownLimit()))));
        return;
    }
    // No UTF-16 unit takes more than three bytes of UTF-8.
    const std::string_view shown = line.substr(0, 3 * std::size_t(label.shownLimit()));
    label.setText(QString::fromStdString(content::decodeUtf8OrWindows1252(shown)));
}

// Puts a prepared picture into its view as its own load would have.
void showPrepared(ImageView& view, PreparedPicture prepared) {
    if (prepared.result == JpegLoadResult::NotDecoded)
        view.blank();
    else
        view.setPicture(prepared.picture, prepared.fullSize);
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
        slotViews_.push_back(view);
        connect(view, &ImageView::mouseEntered, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewMouseEnter(sender); }); });
        connect(view, &ImageView::mouseLeft, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewMouseLeave(sender); }); });
        connect(view, &ImageView::clicked, this,
                [this](ImageView* sender) { runGuarded([&] { ImageEnViewClick(sender); }); });
    }
    ImgZoom = new ImageView(CntZoom);
    ImgZoom->setObjectName("ImgZoom");
    // Alone on its panel and painting every pixel: nothing beneath it needs painting first.
    ImgZoom->setAttribute(Qt::WA_OpaquePaintEvent);
    ImgZoom->setGeometry(AlbumDesign::zoomBounds);
    ImgZoom->setBackground(palette().color(QPalette::Button));
    neighbours_ = new NeighbourPictures(this);
}

void TFrmMain::prepareAlbumNeighbours(int page) {
    std::vector<NeighbourPictures::Wanted> wanted;
    // Visitors step forward more often than back.
    for (const int neighbour : {page + 1, page - 1}) {
        if (neighbour < 1 || neighbour > Album.PageCount)
            continue;
        for (int slot = 1; slot <= Album.PhotosPerPage; ++slot) {
            wanted.push_back(
                {content::numberedPicturePath(programFolder_, content::kThumbnailPrefix,
                                              Album.SlotPhoto(neighbour, slot)),
                 slotView(slot)->deviceArea()});
        }
    }
    neighbours_->want(NeighbourPictures::Group::Album, std::move(wanted));
}

void TFrmMain::prepareZoomNeighbours() {
    std::vector<NeighbourPictures::Wanted> wanted;
    const int last = Album.FirstPhoto + Album.PhotoCount - 1;
    for (const int photo : {Album.CurrentPhoto + 1, Album.CurrentPhoto - 1}) {
        if (photo >= Album.FirstPhoto && photo <= last)
            wanted.push_back(
                {content::numberedPicturePath(programFolder_, content::kPhotoPrefix, photo),
                 ImgZoom->deviceArea()});
    }
    neighbours_->want(NeighbourPictures::Group::Zoom, std::move(wanted));
}

ImageView* TFrmMain::slotView(int slot) const {
    return slotViews_.at(std::size_t(slot - 1));
}

void TFrmMain::LoadAlbumPage(int page) {
    buildHiddenControls();
    std::optional<content::FileOpenError> firstOpenError;
    {
        const WaitCursor hourglass;
        const content::ArrowVisibility arrows = Album.AlbumArrows(page);
        ImgAlbumBack->setVisible(arrows.back);
        ImgAlbumNext->setVisible(arrows.next);
        std::vector<SlotLoad> loads;
        std::vector<ImageView*> views; // of the loads
        for (int slot = 1; slot <= Album.PhotosPerPage; ++slot) {
            content::PicturePlace thumbnail = content::numberedPicture(
                programFolder_, content::kThumbnailPrefix, Album.SlotPhoto(page, slot));
            ImageView* view = slotView(slot);
            if (!thumbnail.present) {
                view->blank();
                continue;
            }
            const QSize area = view->deviceArea();
            if (auto prepared = neighbours_->take(thumbnail.path, area)) {
                showPrepared(*view, std::move(*prepared));
                continue;
            }
            SlotLoad& load = loads.emplace_back();
            views.push_back(view);
            load.path = std::move(thumbnail.path);
            load.fit.area = area;
            load.picture = view->takePicture();
        }
        // The slots are independent: decoded side by side, they come out as one by one.
        decodePage(loads);
        // A view never keeps a picture of another photo: nothing decodable or a file that cannot
        // be opened blanks it, and the first such open error is reported once the page is full.
        for (std::size_t i = 0; i < loads.size(); ++i) {
            SlotLoad& load = loads[i];
            if (load.failure) {
                // Out of memory or the like: the slots not yet filled stay blank.
                for (std::size_t rest = i; rest < loads.size(); ++rest)
                    views[rest]->blank();
                std::rethrow_exception(load.failure);
            }
            if (load.result == JpegLoadResult::NotDecoded)
                views[i]->blank();
            else
                views[i]->setPicture(std::exchange(load.picture, QImage()), load.fit.fullSize);
            if (load.openError && !firstOpenError)
                firstOpenError = std::move(load.openError);
        }
    }
    QTimer::singleShot(0, this, [this, page] { prepareAlbumNeighbours(page); });
    if (firstOpenError)
        throw *firstOpenError;
}

void TFrmMain::ShowZoomPhoto() {
    buildHiddenControls();
    playCue(MplClick);
    const content::PicturePlace photo =
        content::numberedPicture(programFolder_, content::kPhotoPrefix, Album.CurrentPhoto);
    std::optional<content::FileOpenError> openError;
    if (photo.present) {
        if (auto prepared = neighbours_->take(photo.path, ImgZoom->deviceArea()))
            showPrepared(*ImgZoom, std::move(*prepared));
        else
            openError = loadOrBlank(*ImgZoom, photo.path);
        if (const auto line = Album.DescriptionLine(Album.ZoomDescriptionIndex()))
            showDescription(*LblZoomDescription, *line, descriptionEncoding_);
    }
    const content::ArrowVisibility arrows = Album.ZoomArrows();
    ImgZoomBack->setVisible(arrows.back);
    ImgZoomNext->setVisible(arrows.next);
    QTimer::singleShot(0, this, [this] { prepareZoomNeighbours(); });
    if (openError)
        throw *openError;
}

void TFrmMain::ImageEnViewMouseEnter(ImageView* sender) {
    playCue(MplMouse);
    const int slot = slotOfViewName(sender->objectName());
    if (const auto line = Album.DescriptionLine(Album.SlotDescriptionIndex(slot)))
        showDescription(*LblAlbumDescription, *line, descriptionEncoding_);
}

void TFrmMain::ImageEnViewMouseLeave(ImageView*) {
    LblAlbumDescription->setText(noPhotoText_);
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
