#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace content {

// The languages of the interface's built-in wording; Italian is the design's own.
enum class Language { Italian, English, German, French, Spanish };

inline constexpr std::size_t kLanguageCount = 5;

// The values of the texts file's "language" key, in the order of Language.
inline constexpr std::array<std::string_view, kLanguageCount> kLanguageCodes{"it", "en", "de",
                                                                            "fr", "es"};
inline constexpr std::string_view kLanguageNames = "it, en, de, fr and es";

// The language a code names, ignoring letter case and the spaces around it.
std::optional<Language> languageNamed(std::string_view code);

// What a piece of the interface's wording is.
enum class Wording {
    Title,   // a panel's title, shown with its letters spaced
    Caption, // a label's text
    Hint,    // a picture button's hint
};

// One piece of the interface's wording: its key in the texts file, the controls that show it
// (by name) and its built-in text in each language, in UTF-8.
struct InterfaceText {
    std::string_view key;
    Wording kind;
    std::array<std::string_view, 4> controls;
    std::array<std::string_view, kLanguageCount> wording;
};

inline constexpr std::array<InterfaceText, 16> kInterfaceTexts{{
    {"album title",
     Wording::Title,
     {"LblAlbumTitle"},
     {"Le nostre foto", "Our photos", "Unsere Fotos", "Nos photos", "Nuestras fotos"}},
    {"zoom title",
     Wording::Title,
     {"LblZoomTitle"},
     {"Zoom della foto", "Photo close-up", "Foto im Detail", "La photo en grand",
      "La foto en detalle"}},
    {"info title",
     Wording::Title,
     {"LblInfoTitle"},
     {"Informazioni e contatti", "Information and contacts", "Informationen und Kontakt",
      "Informations et contacts", "Información y contacto"}},
    {"description label",
     Wording::Caption,
     {"LblAlbumLabelDescription", "LblZoomLabelDescription"},
     {"Descrizione:", "Description:", "Bildtext:", "Légende :", "Descripción:"}},
    {"no photo",
     Wording::Caption,
     {"LblAlbumDescription"},
     {"Seleziona una foto...", "Point to a photo...", "Wählen Sie ein Foto...",
      "Choisissez une photo...", "Elija una foto..."}},
    {"office label",
     Wording::Caption,
     {"Label16"},
     {"Sede legale:", "Registered office:", "Firmensitz:", "Siège social :",
      "Domicilio social:"}},
    {"contacts label",
     Wording::Caption,
     {"Label21"},
     {"Contatti:", "Contact us:", "Kontakt:", "Contact :", "Contacto:"}},
    {"company hint",
     Wording::Hint,
     {"ImgCompany"},
     {"L'azienda", "About us", "Über uns", "Qui sommes-nous", "Quiénes somos"}},
    {"album hint",
     Wording::Hint,
     {"ImgAlbum"},
     {"Album fotografico", "Photo album", "Fotoalbum", "Album photo", "Álbum de fotos"}},
    {"info hint",
     Wording::Hint,
     {"ImgInfo"},
     {"Informazioni e contatti", "Information and contacts", "Informationen und Kontakt",
      "Informations et contacts", "Información y contacto"}},
    {"exit hint", Wording::Hint, {"ImgExit"}, {"Esci", "Exit", "Beenden", "Quitter", "Salir"}},
    {"sound on hint",
     Wording::Hint,
     {"ImgAudioOn"},
     {"Attiva l'audio", "Sound on", "Ton an", "Activer le son", "Activar el sonido"}},
    {"sound off hint",
     Wording::Hint,
     {"ImgAudioOff"},
     {"Disattiva l'audio", "Sound off", "Ton aus", "Couper le son", "Silenciar el sonido"}},
    {"close hint",
     Wording::Hint,
     {"ImgAlbumClose", "ImgZoomClose", "ImgCompanyClose", "ImgInfoClose"},
     {"Chiudi", "Close", "Schließen", "Fermer", "Cerrar"}},
    {"back hint",
     Wording::Hint,
     {"ImgAlbumBack", "ImgZoomBack"},
     {"Indietro", "Back", "Zurück", "Précédent", "Anterior"}},
    {"next hint",
     Wording::Hint,
     {"ImgAlbumNext", "ImgZoomNext"},
     {"Avanti", "Next", "Weiter", "Suivant", "Siguiente"}},
}};

// The index in kInterfaceTexts of the text a control shows, or nothing.
std::optional<std::size_t> interfaceTextOf(std::string_view control);

// A title's look: every character followed by a space but the last, so a space between words
// becomes three ("Le foto" gives "L e   f o t o").
std::string letterSpaced(std::string_view utf8);

// What the interface shows for a text: the company's own wording when it gives one, else the
// language's; a title spaced. The company's wording is taken as written: an "&" in it is shown.
struct ShownWording {
    std::string text;
    bool asWritten; // no "&" of it marks an underline
};
ShownWording shownWording(std::size_t index, Language language,
                          const std::optional<std::string>& companys);

} // namespace content
