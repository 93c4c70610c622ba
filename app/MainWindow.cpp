#include "app/MainWindow.h"

#include "app/BitmapFile.h"
#include "app/BuiltInPictures.h"
#include "app/ExceptionDisplay.h"
#include "app/Fonts.h"
#include "app/ImageControl.h"
#include "app/MainWindowDesign.h"
#include "app/modes/KeyNavigation.h"
#include "app/album/AlbumDesign.h"
#include "content/ContentFolder.h"
#include "content/Descriptions.h"
#include "content/RegularFile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cassert>
#include <iterator>
#include <string_view>

namespace {

// What each of the design's main buttons sets and calls, by its name: the design holds its look.
struct MainButtonBinding {
    std::string_view name;
    ImageControl* TFrmMain::*control;
    void (TFrmMain::*onClick)();
};

constexpr MainButtonBinding mainButtonBindings[] = {
    {"ImgCompany", &TFrmMain::ImgCompany, &TFrmMain::ImgCompanyClick},
    {"ImgAlbum", &TFrmMain::ImgAlbum, &TFrmMain::ImgAlbumClick},
    {"ImgInfo", &TFrmMain::ImgInfo, &TFrmMain::ImgInfoClick},
    {"ImgExit", &TFrmMain::ImgExit, &TFrmMain::ImgExitClick},
    {"ImgAudioOn", &TFrmMain::ImgAudioOn, &TFrmMain::ImgAudioOnClick},
    {"ImgAudioOff", &TFrmMain::ImgAudioOff, &TFrmMain::ImgAudioOffClick},
};

} // namespace

QPoint centredPosition(QSize screen, QSize window) {
    return {std::max(0, (screen.width() - window.width()) / 2),
            std::max(0, (screen.height() - window.height()) / 2)};
}

TFrmMain::TFrmMain(std::string programFolder)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      programFolder_(std::move(programFolder)),
      companyTexts_(content::readCompanyTexts(programFolder_)),
      noPhotoText_(QString::fromUtf8(AlbumDesign::noPhotoHint)) {
    setObjectName("FrmMain");
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setFixedSize(MainWindowDesign::clientSize);
    // The button-face colour shows wherever no picture covers the window.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    ImgBackground = new ImageControl(this);
    ImgBackground->setObjectName("ImgBackground");
    ImgBackground->setGeometry(rect());
    // It has no click of its own: clicks on it belong to the window.
    ImgBackground->setAttribute(Qt::WA_TransparentForMouseEvents);

    // The picture takes a while to read; the controls are built meanwhile.
    backgroundPicture_ =
        std::async(std::launch::async, [path = contentFile(content::kBackgroundPicture)] {
            return loadBitmapFile(path);
        });
    buildMainButtons();
    showCompanyLogo();
    new KeyNavigation(this);

    Timer.setInterval(100);
    connect(&Timer, &QTimer::timeout, this, [this] { runGuarded([this] { TimerTimer(); }); });
    Timer.start();
}

TFrmMain::~TFrmMain() = default;

void TFrmMain::buildHiddenControls() {
    if (hiddenControlsBuilt_)
        return;
    hiddenControlsBuilt_ = true;
    // The panels' labels are the first text the program shows: the font search waits for them.
    ensureTahoma();
    buildPanels();
    buildAlbumViews();
}

void TFrmMain::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (firstFrameSeen_)
        return;
    firstFrameSeen_ = true;
    // Nothing hidden holds up the first frame: the panels are built once it is out.
    QTimer::singleShot(0, this, [this] {
        emit firstFramePainted();
        runGuarded([this] { buildHiddenControls(); });
    });
}

void TFrmMain::buildMainButtons() {
    for (const auto& design : MainWindowDesign::mainButtons) {
        auto* button = new ImageControl(this);
        button->setObjectName(design.name);
        button->setGeometry(QRect(QPoint(design.left, design.top), MainWindowDesign::buttonSize));
        button->setPicture(builtInPicture(design.picture));
        button->setTransparent(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setHint(interfaceWording(design.name).value_or(QString::fromUtf8(design.hint)));
        Hints.watch(button);
        const auto binding = std::ranges::find(mainButtonBindings, std::string_view(design.name),
                                               &MainButtonBinding::name);
        assert(binding != std::end(mainButtonBindings));
        this->*binding->control = button;
        bindClick(button, binding->onClick);
    }
}

std::optional<QString> TFrmMain::interfaceWording(std::string_view control) const {
    if (!companyTexts_)
        return std::nullopt;
    const std::optional<std::size_t> index = content::interfaceTextOf(control);
    if (!index)
        return std::nullopt;
    const content::ShownWording wording = content::shownWording(
        *index, companyTexts_->language, companyTexts_->interfaceTexts[*index]);
    QString text = QString::fromStdString(wording.text);
    // Hints show no underline markers; a caption the company wrote is shown as written.
    if (wording.asWritten && content::kInterfaceTexts[*index].kind != content::Wording::Hint)
        text.replace(u'&', QStringLiteral("&&"));
    return text;
}

void TFrmMain::bindClick(ImageControl* button, void (TFrmMain::*onClick)()) {
    connect(button, &ImageControl::clicked, this,
            [this, onClick] { runGuarded([&] { (this->*onClick)(); }); });
}

namespace {

// A picture of the content folder read as PNG, only when it is an ordinary file of a button's
// size; a null picture otherwise.
QImage readButtonPicture(const std::string& path, QSize size) {
    content::RegularFile file(path, std::int64_t(1) << 20);
    const std::optional<std::string> bytes = file.readAll();
    if (!bytes)
        return {};
    QByteArray data = QByteArray::fromStdString(*bytes);
    QBuffer buffer(&data);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    if (reader.size() != size)
        return {};
    return reader.read();
}

} // namespace

void TFrmMain::showCompanyLogo() {
    const QSize size = MainWindowDesign::buttonSize;
    QImage logo = readButtonPicture(contentFile(content::kCompanyLogo), size);
    if (logo.isNull())
        return;
    // On a denser screen the doubled symbol, where there is one, as for the built-in pictures.
    if (devicePixelRatioF() > 1.0) {
        QImage doubled = readButtonPicture(contentFile(content::kCompanyLogoDoubled), size * 2);
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2.0);
            logo = doubled;
        }
    }
    ImgCompany->setPicture(logo);
}

std::string TFrmMain::contentFile(std::string_view relativePath) const {
    return content::contentPath(programFolder_, relativePath);
}

void TFrmMain::openPlayer(sound::MediaPlayer& player, std::string_view relativePath) {
    player.FileName = contentFile(relativePath);
    // The output may turn a sound down only once it opens, after the window shows: reported
    // then, as an opening that failed.
    player.OnOutputFailure = [this](const sound::EMCIDeviceError& error) {
        QMetaObject::invokeMethod(
            this, [error] { ExceptionDisplay::show(error); }, Qt::QueuedConnection);
    };
    player.Open();
}

// A sound that failed to open at start stays silent; the handler goes on with its own action.
void TFrmMain::playCue(sound::MediaPlayer& player) {
    if (silentCues && &player != &MplBackground)
        return;
    if (player.Mode() != sound::PlayerMode::NotOpen)
        player.Play();
}

void TFrmMain::FormCreate() {
    // A sound that cannot be opened is reported and the start-up goes on without it.
    runGuarded([this] {
        openPlayer(MplBackground, content::kBackgroundMusic);
        MplBackground.Play();
    });
    runGuarded([this] { openPlayer(MplMouse, content::kHoverSound); });
    runGuarded([this] { openPlayer(MplClick, content::kClickSound); });
    Album.SetDefaults();
    const content::AlbumSettings settings = content::readAlbumSettings(programFolder_);
    if (settings.photos)
        Album.SetPhotoCount(*settings.photos);
    descriptionEncoding_ = settings.descriptions;
    // Lines past the last page and the ends of very long lines can never show: not kept.
    content::readDescriptions(contentFile(content::kDescriptionsFile), Album.Descriptions,
                              Album.DescriptionLinesAsked(), Album.kDescriptionBytesShown);
    content::takeDescriptionsAs(Album.Descriptions, descriptionEncoding_);
}

void TFrmMain::FormShow() {
    // Read ahead at construction the first time; its failure is raised here, as a read here.
    ImgBackground->setPicture(backgroundPicture_.valid()
                                  ? backgroundPicture_.get()
                                  : loadBitmapFile(contentFile(content::kBackgroundPicture)));
    // Scaled, a larger background where there is one draws finer than the enlarged bitmap.
    largeBackground_ =
        loadScaledBackground(contentFile(content::kLargeBackgroundPicture), devicePixelRatioF());
    if (!largeBackground_.isNull())
        ImgBackground->setPicture(largeBackground_.designPart);
}

void TFrmMain::showAtStart() {
    runGuarded([this] { FormShow(); });
    if (!positioned_) {
        positioned_ = true;
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(centredPosition(screen->size(), size()));
    }
    show();
}

void TFrmMain::resizeEvent(QResizeEvent* event) {
    ImgBackground->setGeometry(QRect(QPoint(0, 0), event->size()));
    QWidget::resizeEvent(event);
}

void TFrmMain::ImgExitClick() {
    playCue(MplClick);
    close();
}

void TFrmMain::ImgAudioOnClick() {
    playCue(MplClick);
    playCue(MplBackground);
}

void TFrmMain::ImgAudioOffClick() {
    playCue(MplClick);
    // Pausing a paused player would resume it: a second click must keep the music off.
    if (MplBackground.Mode() == sound::PlayerMode::Playing)
        MplBackground.Pause();
}

// Starts the music again once it has run to its end; a paused player is left alone.
void TFrmMain::TimerTimer() {
    if (MplBackground.Mode() == sound::PlayerMode::Stopped)
        MplBackground.Play();
}
