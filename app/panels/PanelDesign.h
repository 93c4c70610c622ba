#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <span>

class Label;
class QWidget;

// The four glass panels as data: each panel's size and glass, then its children in painting
// order with their place, text and style.
namespace PanelDesign {

inline constexpr int glassTranslucency = 100;
inline constexpr QRgb glassColour = 0xFF000000; // black

enum class TextStyle {
    Title,   // spaced Tahoma 13 px, RGB 220, 220, 0
    Body,    // Tahoma 15 px, white
    Caption, // Tahoma 15 px, yellow
    Data,    // Tahoma 15 px, RGB 220, 220, 0
    Sign,    // Tahoma 15 px italic, RGB 220, 220, 0
};

enum class Kind {
    AutoLabel,    // takes the size of its text
    FixedLabel,   // keeps its size, one line
    WrapLabel,    // keeps its size, wraps at word boundaries, cut at its height
    CentredLabel, // keeps its size, one line centred in its width
    Button,       // 49 x 49 picture button showing a 52 x 52 picture centred
    Board,        // the white board that holds the thumbnails
};

struct Control {
    Kind kind;
    const char* name;
    QRect bounds;
    const char* text = ""; // caption, or the picture's resource path for a button
    TextStyle style = TextStyle::Body;
    const char* hint = "";
    bool hidden = false;
};

struct Panel {
    const char* name;
    QPoint designPosition; // outside the window or overwritten before it is first seen
    QSize size;
    std::span<const Control> controls;
};

inline constexpr const char* closePicture = ":/pictures/exit.png";
inline constexpr const char* backPicture = ":/pictures/back.png";
inline constexpr const char* nextPicture = ":/pictures/next.png";

inline constexpr Control albumControls[] = {
    {Kind::AutoLabel,
     "LblAlbumTitle",
     {24, 16, 131, 16},
     "L e   n o s t r e   f o t o",
     TextStyle::Title},
    {Kind::WrapLabel, "LblAlbumDescription", {136, 464, 705, 65}, "Seleziona una foto..."},
    {Kind::AutoLabel,
     "LblAlbumLabelDescription",
     {48, 464, 77, 18},
     "Descrizione:",
     TextStyle::Caption},
    {Kind::Button,
     "ImgAlbumClose",
     {808, 552, 49, 49},
     closePicture,
     TextStyle::Body,
     "Chiudi"},
    {Kind::Button,
     "ImgAlbumBack",
     {24, 552, 49, 49},
     backPicture,
     TextStyle::Body,
     "Indietro",
     true},
    {Kind::Button,
     "ImgAlbumNext",
     {80, 552, 49, 49},
     nextPicture,
     TextStyle::Body,
     "Avanti",
     true},
    {Kind::Board, "Panel1", {40, 64, 801, 393}},
};

inline constexpr Control zoomControls[] = {
    {Kind::AutoLabel,
     "LblZoomTitle",
     {24, 16, 145, 16},
     "Z o o m   d e l l a   f o t o",
     TextStyle::Title},
    {Kind::Button,
     "ImgZoomClose",
     {728, 608, 49, 49},
     closePicture,
     TextStyle::Body,
     "Chiudi"},
    {Kind::AutoLabel,
     "LblZoomLabelDescription",
     {80, 544, 77, 18},
     "Descrizione:",
     TextStyle::Caption},
    {Kind::WrapLabel, "LblZoomDescription", {168, 544, 553, 57}, ""},
    {Kind::Button,
     "ImgZoomNext",
     {80, 608, 49, 49},
     nextPicture,
     TextStyle::Body,
     "Avanti",
     true},
    {Kind::Button,
     "ImgZoomBack",
     {24, 608, 49, 49},
     backPicture,
     TextStyle::Body,
     "Indietro",
     true},
};

inline constexpr Control companyControls[] = {
    {Kind::AutoLabel, "LblCompanyTitle", {24, 16, 85, 16}, "L ' a z i e n d a", TextStyle::Title},
    {Kind::WrapLabel,
     "LblRow1",
     {24, 64, 729, 41},
     "La Tenuta Colle Ventoso è un'azienda agricola di famiglia che dal 1962 coltiva la vite "
     "sulle colline senesi, tramandando di generazione in generazione l'arte di fare il vino."},
    {Kind::WrapLabel,
     "LblRow2",
     {24, 120, 729, 41},
     "Lavoriamo le vigne a mano, senza diserbanti, e vinifichiamo soltanto le nostre uve di "
     "Sangiovese, Canaiolo e Malvasia, affinate in botti di rovere nelle cantine del Seicento."},
    {Kind::WrapLabel,
     "LblRow3",
     {24, 176, 729, 57},
     "Offriamo visite guidate ai vigneti e alla cantina, degustazioni con i prodotti del "
     "territorio, vendita diretta e spedizioni in tutta Europa. Su prenotazione organizziamo "
     "pranzi in fattoria, corsi di avvicinamento al vino ed eventi privati tra i filari."},
    {Kind::WrapLabel,
     "LblRow4",
     {24, 248, 729, 41},
     "Vi invitiamo a sfogliare il nostro album fotografico: troverete le stagioni della tenuta, "
     "dalla potatura alla vendemmia, e i volti di chi ogni giorno ne ha cura."},
    {Kind::Button,
     "ImgCompanyClose",
     {704, 360, 49, 49},
     closePicture,
     TextStyle::Body,
     "Chiudi"},
    {Kind::FixedLabel,
     "LblCompanySign",
     {280, 312, 233, 18},
     "La Direzione di Colle Ventoso",
     TextStyle::Sign},
};

inline constexpr Control infoControls[] = {
    {Kind::AutoLabel,
     "LblInfoTitle",
     {24, 16, 216, 16},
     "I n f o r m a z i o n i   e   c o n t a t t i",
     TextStyle::Title},
    {Kind::Button,
     "ImgInfoClose",
     {728, 392, 49, 49},
     closePicture,
     TextStyle::Body,
     "Chiudi"},
    {Kind::AutoLabel, "Label16", {136, 80, 78, 18}, "Sede legale:"},
    {Kind::CentredLabel,
     "Label17",
     {136, 96, 521, 18},
     "Tenuta Colle Ventoso S.r.l. Società Agricola",
     TextStyle::Data},
    {Kind::CentredLabel,
     "Label18",
     {136, 120, 521, 18},
     "Via dei Filari, 12 - Località Poggiolo",
     TextStyle::Data},
    {Kind::CentredLabel,
     "Label19",
     {136, 144, 521, 18},
     "53020 Poggio Ventoso (SI)",
     TextStyle::Data},
    {Kind::CentredLabel,
     "Label20",
     {136, 168, 521, 18},
     "Partita IVA: 01234560528",
     TextStyle::Data},
    {Kind::AutoLabel, "Label21", {136, 240, 55, 18}, "Contatti:"},
    {Kind::CentredLabel,
     "Label22",
     {136, 264, 521, 18},
     "Tel. e fax +39 0577 000 123 - Cellulare +39 333 000 4567",
     TextStyle::Data},
    {Kind::CentredLabel,
     "Label23",
     {136, 288, 521, 18},
     "Sito internet: www.colleventoso.example",
     TextStyle::Data},
    {Kind::CentredLabel,
     "Label24",
     {136, 312, 521, 18},
     "E-mail: info@colleventoso.example",
     TextStyle::Data},
};

// In stacking order, lowest first.
inline constexpr Panel panels[] = {
    {"CntAlbum", {40, 1000}, {881, 617}, albumControls},
    {"CntZoom", {40, 1000}, {801, 673}, zoomControls},
    {"CntCompany", {80, 1000}, {777, 425}, companyControls},
    {"CntInfo", {120, 0}, {801, 457}, infoControls},
};

// A label of the design as the panels show it: its place, font, colour, wrapping and text.
Label* makeLabel(const Control& design, QWidget* panel);

} // namespace PanelDesign
