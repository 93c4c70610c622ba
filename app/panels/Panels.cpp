// The glass panels of the main window: built from their design, centred, opened and closed.
#include "app/BuiltInPictures.h"
#include "app/ImageControl.h"
#include "app/Label.h"
#include "app/MainWindow.h"
#include "app/panels/BorderedPanel.h"
#include "app/panels/GlassPanel.h"
#include "app/panels/PanelDesign.h"
#include "content/CompanyTexts.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

using PanelDesign::Kind;

// The panel buttons' handlers, by the buttons' names in the design.
struct PanelButtonBinding {
    // A string_view, so that the search in buildPanels() compares the characters of two names and
    // not their addresses.
    std::string_view name;
    void (TFrmMain::*onClick)();
};

// A button is joined to its handler by name alone: a name here must match the design's letter for
// letter, and a design button without an entry is still built but gets no click handler.
constexpr PanelButtonBinding panelButtonBindings[] = {
    {"ImgAlbumClose", &TFrmMain::ImgAlbumCloseClick},
    {"ImgAlbumBack", &TFrmMain::ImgAlbumBackClick},
    {"ImgAlbumNext", &TFrmMain::ImgAlbumNextClick},
    {"ImgZoomClose", &TFrmMain::ImgZoomCloseClick},
    {"ImgZoomNext", &TFrmMain::ImgZoomNextClick},
    {"ImgZoomBack", &TFrmMain::ImgZoomBackClick},
    {"ImgCompanyClose", &TFrmMain::ImgCompanyCloseClick},
    {"ImgInfoClose", &TFrmMain::ImgInfoCloseClick},
};

ImageControl* makeButton(const PanelDesign::Control& design, QWidget* panel) {
    auto* button = new ImageControl(panel);
    button->setGeometry(design.bounds);
    // For a button the design's text is the picture's resource path and not a caption.
    button->setPicture(builtInPicture(design.text));
    button->setCenter(true);
    button->setTransparent(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setHint(QString::fromUtf8(design.hint));
    return button;
}

BorderedPanel* makeBoard(const PanelDesign::Control& design, QWidget* panel) {
    auto* board = new BorderedPanel(panel);
    board->setGeometry(design.bounds);
    board->setColour(Qt::white);
    return board;
}

// The company's own texts, where the content folder has a texts file, in place of the design's.
// The file's texts are shown as written, so an "&" in them is no underline marker.
void applyCompanyTexts(QWidget& window, const std::optional<content::CompanyTexts>& texts) {
    // Without a texts file the labels keep the design's wording.
    if (!texts)
        return;
    // The keys and the texts run in parallel: the text at i belongs to the label named by the key
    // at i, so both must keep the same order.
    for (std::size_t i = 0; i < content::kCompanyTextKeys.size(); ++i) {
        const std::string_view name = content::kCompanyTextKeys[i].label;
        auto* label = window.findChild<Label*>(QString::fromLatin1(name.data(), name.size()));
        const std::optional<std::string>& text = texts->texts[i];
        // A key the file leaves out empties its label instead of leaving the design's text there.
        // A text such as "Vino & Olio" is set as "Vino && Olio", which shows a single "&".
        label->setText(text ? QString::fromStdString(*text).replace(u'&', QStringLiteral("&&"))
                            : QString());
    }
}

} // namespace

// A panel of 801 x 457 over an area of 1000 x 700 at (0, 0) lands at (99, 121). A panel larger
// than the area sticks out on both sides: 881 over 800 wide gives -81 / 2 = -40, as the division
// drops the fraction.
QPoint centredOver(const QRect& area, QSize panel) {
    return {(area.width() - panel.width()) / 2 + area.left(),
            (area.height() - panel.height()) / 2 + area.top()};
}

void TFrmMain::buildPanels() {
    // Qt stacks a later sibling above an earlier one, so the order of this array is the order in
    // which the panels cover each other.
    for (const PanelDesign::Panel& design : PanelDesign::panels) {
        auto* panel = new GlassPanel(this);
        panel->setObjectName(design.name);
        panel->setGeometry(QRect(design.designPosition, design.size));
        panel->setGlass(PanelDesign::glassColour, PanelDesign::glassTranslucency);
        // A child made before its window is shown would appear along with it; the explicit hide
        // keeps the panel closed until a handler calls show().
        panel->hide();
        for (const PanelDesign::Control& control : design.controls) {
            QWidget* child = nullptr;
            switch (control.kind) {
            case Kind::Button: {
                ImageControl* button = makeButton(control, panel);
                if (!button->hint().isEmpty())
                    Hints.watch(button);
                const auto binding =
                    std::ranges::find(panelButtonBindings, std::string_view(control.name),
                                      &PanelButtonBinding::name);
                if (binding != std::end(panelButtonBindings))
                    bindClick(button, binding->onClick);
                child = button;
                break;
            }
            case Kind::Board:
                child = makeBoard(control, panel);
                break;
            // The four label kinds all come here; makeLabel() tells them apart.
            default:
                child = PanelDesign::makeLabel(control, panel);
                break;
            }
            child->setObjectName(control.name);
            // While the panel is hidden this only records the child's own state: the visible ones
            // appear when the panel does, and those the design hides stay hidden even then.
            child->setVisible(!control.hidden);
        }
    }
    // Both passes find their widgets by object name, so they can run only after the loop has named
    // them all. A label named by both ends with the interface's wording.
    applyCompanyTexts(*this, companyTexts_);
    applyInterfaceTexts();
    // The search goes through the whole tree of children, so it also reaches controls inside a
    // panel. It gives null if the name or the type does not match, so a rename in the design must
    // be repeated here.
    CntAlbum = findChild<GlassPanel*>("CntAlbum");
    CntZoom = findChild<GlassPanel*>("CntZoom");
    CntCompany = findChild<GlassPanel*>("CntCompany");
    CntInfo = findChild<GlassPanel*>("CntInfo");
    Panel1 = findChild<BorderedPanel*>("Panel1");
    LblAlbumDescription = findChild<Label*>("LblAlbumDescription");
    LblZoomDescription = findChild<Label*>("LblZoomDescription");
    ImgAlbumBack = findChild<ImageControl*>("ImgAlbumBack");
    ImgAlbumNext = findChild<ImageControl*>("ImgAlbumNext");
    ImgZoomBack = findChild<ImageControl*>("ImgZoomBack");
    ImgZoomNext = findChild<ImageControl*>("ImgZoomNext");
}

// The interface's wording in the language the texts file chooses, and the company's own.
void TFrmMain::applyInterfaceTexts() {
    for (const content::InterfaceText& text : content::kInterfaceTexts) {
        for (const std::string_view name : text.controls) {
            if (name.empty())
                continue;
            // The first name without a wording ends the whole pass, not just its own turn: the
            // controls after it keep the texts they have.
            const std::optional<QString> wording = interfaceWording(name);
            if (!wording)
                return;
            const QString objectName = QString::fromLatin1(name.data(), qsizetype(name.size()));
            if (text.kind == content::Wording::Hint) {
                if (auto* button = findChild<ImageControl*>(objectName))
                    button->setHint(*wording);
            } else if (auto* label = findChild<Label*>(objectName)) {
                label->setText(*wording);
                if (name == "LblAlbumDescription")
                    noPhotoText_ = *wording;
            }
        }
    }
}

// Worked out again at each opening, so the panel follows the background's present place and size.
// Both must have the same parent, as geometry() and move() count from the parent's corner.
void TFrmMain::centreOverBackground(QWidget* panel) {
    panel->move(centredOver(ImgBackground->geometry(), panel->size()));
}

void TFrmMain::ImgCompanyClick() {
    buildHiddenControls();
    playCue(MplClick);
    // The panel is moved before it is shown, so it is never seen at its design position.
    centreOverBackground(CntCompany);
    CntCompany->show();
}

void TFrmMain::ImgInfoClick() {
    buildHiddenControls();
    playCue(MplClick);
    centreOverBackground(CntInfo);
    CntInfo->show();
}

void TFrmMain::ImgAlbumClick() {
    buildHiddenControls();
    playCue(MplClick);
    centreOverBackground(CntAlbum);
    CntAlbum->show();
    Album.OpenAlbum();
    // CurrentPage is read only after OpenAlbum() has run, so the page loaded is the one the album
    // stands at once opened.
    LoadAlbumPage(Album.CurrentPage);
}

void TFrmMain::ImgCompanyCloseClick() {
    // The button clicked sits on the panel itself, so the panels exist by now and need no building
    // here. Hiding keeps the widgets for the next opening.
    playCue(MplClick);
    CntCompany->hide();
}

void TFrmMain::ImgInfoCloseClick() {
    playCue(MplClick);
    CntInfo->hide();
}

void TFrmMain::ImgAlbumCloseClick() {
    playCue(MplClick);
    CntAlbum->hide();
}

// The album comes back where it was, with the page it showed: nothing is reloaded.
void TFrmMain::ImgZoomCloseClick() {
    playCue(MplClick);
    CntZoom->hide();
    CntAlbum->show();
}
