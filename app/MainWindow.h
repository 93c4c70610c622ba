#pragma once

#include "app/HintController.h"
#include "app/ScaledBackground.h"
#include "content/AlbumFile.h"
#include "content/AlbumModel.h"
#include "content/CompanyTexts.h"
#include "sound/MediaPlayer.h"

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QTimer>
#include <QWidget>
#include <future>
#include <string>
#include <vector>

class BorderedPanel;
class GlassPanel;
class ImageControl;
class ImageView;
class NeighbourPictures;
class Label;

// The program's one window: borderless, 1024 x 700, the background picture with six picture
// buttons over it. It owns the whole program's state for the run.
class TFrmMain : public QWidget {
    Q_OBJECT

public:
    // Builds the window and what its first frame shows from the design; reads content from
    // programFolder. The panels follow: see buildHiddenControls.
    explicit TFrmMain(std::string programFolder);
    ~TFrmMain() override;

    // The creation step: runs once, before the window is first shown.
    void FormCreate();
    // The showing step: loads the background picture.
    void FormShow();
    // The larger background as FormShow read it for the window's scale; null without one.
    const ScaledBackground& largeBackground() const { return largeBackground_; }
    // Runs the showing step, centres the window on the primary screen the first time, shows it.
    void showAtStart();

    // Builds the panels and the album views, hidden until their buttons open them. The window
    // builds them as soon as its first frame is painted, and whatever needs them earlier builds
    // them first; later calls do nothing.
    void buildHiddenControls();

    const content::AlbumModel& album() const { return Album; }
    // What the description under the board says while the pointer rests on no thumbnail.
    const QString& noPhotoText() const { return noPhotoText_; }
    // The pictures prepared ahead of the visitor's steps; null until the album is built.
    NeighbourPictures* neighbourPictures() const { return neighbours_; }

signals:
    // The window's first frame is out; what it does not show may follow now.
    void firstFramePainted();

public:
    // Main window controls, in stacking order.
    ImageControl* ImgBackground = nullptr;
    ImageControl* ImgCompany = nullptr;
    ImageControl* ImgAlbum = nullptr;
    ImageControl* ImgInfo = nullptr;
    ImageControl* ImgExit = nullptr;
    ImageControl* ImgAudioOn = nullptr;
    ImageControl* ImgAudioOff = nullptr;

    // The glass panels, lowest first, and the controls the handlers use.
    GlassPanel* CntAlbum = nullptr;
    GlassPanel* CntZoom = nullptr;
    GlassPanel* CntCompany = nullptr;
    GlassPanel* CntInfo = nullptr;
    BorderedPanel* Panel1 = nullptr;
    Label* LblAlbumDescription = nullptr;
    Label* LblZoomDescription = nullptr;
    ImageControl* ImgAlbumBack = nullptr;
    ImageControl* ImgAlbumNext = nullptr;
    ImageControl* ImgZoomBack = nullptr;
    ImageControl* ImgZoomNext = nullptr;
    ImageView* ImgZoom = nullptr;

    // The picture buttons' hints.
    HintController Hints;

    // The background music, the loop's timer and the two cues.
    sound::MediaPlayer MplBackground;
    QTimer Timer;
    sound::MediaPlayer MplClick;
    sound::MediaPlayer MplMouse;
    // While set, the click and hover cues stay silent: for steps that nobody clicked.
    bool silentCues = false;

    void ImgCompanyClick();
    void ImgAlbumClick();
    void ImgInfoClick();
    void ImgExitClick();
    void ImgAudioOnClick();
    void ImgAudioOffClick();
    void TimerTimer();
    void ImgCompanyCloseClick();
    void ImgInfoCloseClick();
    void ImgAlbumCloseClick();
    void ImgZoomCloseClick();
    void ImgAlbumBackClick();
    void ImgAlbumNextClick();
    void ImgZoomBackClick();
    void ImgZoomNextClick();

    void ImageEnViewMouseEnter(ImageView* sender);
    void ImageEnViewMouseLeave(ImageView* sender);
    void ImageEnViewClick(ImageView* sender);

    // Fills the album board with a page's thumbnails and sets the album arrows.
    void LoadAlbumPage(int page);
    // Loads the current photo into the zoom view with its description and arrows.
    void ShowZoomPhoto();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildMainButtons();
    // Runs a handler, guarded, on each click of a button.
    void bindClick(ImageControl* button, void (TFrmMain::*onClick)());
    void buildPanels();
    void buildAlbumViews();
    ImageView* slotView(int slot) const;
    // Once the window is idle, prepares the pictures of the pages or photos beside the shown.
    void prepareAlbumNeighbours(int page);
    void prepareZoomNeighbours();
    // Centres a panel over the background picture as it lies now.
    void centreOverBackground(QWidget* panel);
    void openPlayer(sound::MediaPlayer& player, std::string_view relativePath);
    void playCue(sound::MediaPlayer& player);
    std::string contentFile(std::string_view relativePath) const;
    // The company's own symbol in the company button, where the content folder has one.
    void showCompanyLogo();
    // The interface's wording for a control, where the texts file chooses it; nothing keeps the
    // design's.
    std::optional<QString> interfaceWording(std::string_view control) const;
    void applyInterfaceTexts();

    std::string programFolder_;
    // The background picture, read beside the building of the window; FormShow takes it.
    std::future<QImage> backgroundPicture_;
    ScaledBackground largeBackground_;
    bool positioned_ = false;
    bool firstFrameSeen_ = false;
    bool hiddenControlsBuilt_ = false;
    content::AlbumModel Album;
    // The company's texts file, read once; nothing when the folder has none.
    std::optional<content::CompanyTexts> companyTexts_;
    content::DescriptionEncoding descriptionEncoding_ = content::DescriptionEncoding::Windows1252;
    QString noPhotoText_;
    NeighbourPictures* neighbours_ = nullptr;
    // The album's views by slot, 1 at index 0: every page fill asks for each.
    std::vector<ImageView*> slotViews_;
};

// Top-left corner that centres a window on a screen, never above or left of the screen.
QPoint centredPosition(QSize screen, QSize window);

// Where a panel lies when centred over an area: halves rounded toward zero.
QPoint centredOver(const QRect& area, QSize panel);
