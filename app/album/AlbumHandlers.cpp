// The album board and the zoom view: page fill, zoom refresh, pointer and click handlers.
#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/Windows1252.h"
#include "app/album/AlbumDesign.h"
#include "app/album/DecodeHelpers.h"
#include "app/album/ImageView.h"
#include "app/album/JobQueue.h"
#include "app/album/NeighbourPictures.h"
#include "app/panels/BorderedPanel.h"
#include "app/panels/GlassPanel.h"
#include "content/ContentFolder.h"
#include "content/Errors.h"
#include "platform/Processors.h"

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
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

// One slot of a page fill: decoded on any thread, handed to its view on the window's thread.
struct SlotLoad {
    ImageView* view = nullptr;
    std::string path;
    QImage picture; // the view's own, decoded into where the new picture fits it
    JpegViewFit fit;
    JpegLoadResult result = JpegLoadResult::NotDecoded;
    std::optional<content::FileOpenError> openError;
    std::exception_ptr failure; // anything else, rethrown in slot order
};

// The page fill's own threads, lent to one another's pictures: a thread with no slot left to
// start decodes parts of the pictures still being decoded, so that the last of a page of large
// pictures is not left to one core.
class SlotHelpers final : public DecodeHelpers {
public:
    SlotHelpers(std::size_t threads, std::size_t slotCount)
        : helpers_(threads - 1), slots_(slotCount) {}

    std::size_t count() const override { return helpers_; }
    void post(std::function<void()> job) override { jobs_.post(std::move(job)); }

    void slotDone() {
        jobs_.update([this] { ++slotsDone_; });
    }

    // Runs posted parts until every slot is done. A part some decoder already has is left to it.
    void helpUntilAllDone() {
        jobs_.serve([this] { return slotsDone_ == slots_; });
    }

private:
    const std::size_t helpers_;
    const std::size_t slots_;
    JobQueue jobs_;
    std::size_t slotsDone_ = 0; // under the queue's lock
};

void decodeSlot(SlotLoad& load, DecodeHelpers& helpers) {
    try {
        load.result = loadJpegFile(load.path, load.picture, jpegPixelLimit, &helpers, &load.fit);
    } catch (const content::FileOpenError& error) {
        load.openError = error;
    } catch (...) {
        load.failure = std::current_exception();
    }
}

// Above this much decoding still ahead, a page is worth sharing with other threads. Below it
// this thread goes on alone: a thread that has taken a slot on a machine whose other core is busy
// can keep the whole page waiting for far longer than the slot takes.
constexpr std::chrono::microseconds worthSharing{4000};

// Decodes every slot, this thread included, on all cores once the page proves worth it; returns
// once all are done.
void decodeAll(std::vector<SlotLoad>& loads) {
    if (loads.empty())
        return;
    // Asking costs a file read on Linux; the count does not change while the program runs.
    static const std::size_t threadCount = usableProcessorCount();
    SlotHelpers helpers(threadCount, loads.size());
    std::atomic<std::size_t> next{0};
    const auto decodeNext = [&] {
        const std::size_t i = next++;
        if (i >= loads.size())
            return false;
        decodeSlot(loads[i], helpers);
        helpers.slotDone();
        return true;
    };
    const auto work = [&] {
        while (decodeNext()) {
        }
        helpers.helpUntilAllDone();
    };
    std::vector<std::thread> threads;
    const auto start = std::chrono::steady_clock::now();
    while (threadCount > 1 && decodeNext()) {
        const std::size_t done = next;
        if (done >= loads.size())
            break;
        const auto ahead =
            (std::chrono::steady_clock::now() - start) / done * (loads.size() - done);
        if (ahead > worthSharing) {
            for (std::size_t i = 1; i < threadCount; ++i)
                threads.emplace_back(work);
            break;
        }
    }
    work();
    for (std::thread& thread : threads)
        thread.join();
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
            load.view = view;
            load.path = std::move(thumbnail.path);
            load.fit.area = area;
            load.picture = view->takePicture();
        }
        // The slots are independent: decoded side by side, they come out as one by one.
        decodeAll(loads);
        // A view never keeps a picture of another photo: nothing decodable or a file that cannot
        // be opened blanks it, and the first such open error is reported once the page is full.
        for (std::size_t i = 0; i < loads.size(); ++i) {
            SlotLoad& load = loads[i];
            if (load.failure) {
                // Out of memory or the like: the slots not yet filled stay blank.
                for (std::size_t rest = i; rest < loads.size(); ++rest)
                    loads[rest].view->blank();
                std::rethrow_exception(load.failure);
            }
            if (load.result == JpegLoadResult::NotDecoded)
                load.view->blank();
            else
                load.view->setPicture(std::exchange(load.picture, QImage()), load.fit.fullSize);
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
