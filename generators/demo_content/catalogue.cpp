#include "catalogue.h"

#include "content/Catalogue.h"

#include <array>

namespace {

using enum Scene;
using enum Mood;
using enum Season;

using Photos = std::array<PhotoEntry, content::kPhotoCount>;

// The entries numbered by their places, from the catalogue's first photo.
constexpr Photos numbered(Photos photos) {
    for (std::size_t i = 0; i < photos.size(); ++i)
        photos[i].number = content::kFirstPhoto + static_cast<int>(i);
    return photos;
}

// "&&" is how a caption shows one ampersand: the description labels take a single "&" as a
// keyboard mnemonic marker.
constexpr Photos kPhotos = numbered({{
    {Panorama, Evening, Summer, 0, false,
     "Tenuta Colle Ventoso al tramonto: i vigneti guardano la valle dalla collina"},
    {Vineyard, Morning, Spring, 0, false,
     "Primavera tra i filari: le prime foglie spuntano sulle viti di Sangiovese"},
    {Grapes, Noon, Summer, 1, false,
     "Grappoli di Sangiovese all'invaiatura, quando gli acini cambiano colore da verde a viola"},
    {Cellar, Evening, Summer, 0, false,
     "La barricaia: le botti di rovere dove il nostro Rosso riposa per diciotto mesi"},
    {Bottles, Evening, Summer, 0, true,
     "Una bottiglia di Rosso di Colle Ventoso, annata 2021, pronta per la tavola"},
    {Harvest, Morning, Autumn, 0, false,
     "Vendemmia 2024: le uve di Sangiovese raccolte a mano nelle cassette"},
    {Farmhouse, Evening, Summer, 0, false,
     "Il casale di pietra dove ha sede l'azienda, con la vecchia torre colombaia"},
    {Vineyard, Noon, Summer, 0, false,
     "Filari di Merlot esposti a sud, sul versante più soleggiato della collina"},
    {Tasting, Evening, Summer, 0, false,
     "Cantina && degustazione: due calici di Rosso pronti per gli ospiti della tenuta"},
    {Olives, Noon, Summer, 0, false,
     "Gli ulivi secolari al confine della tenuta, dove nasce il nostro olio extravergine"},
    {Grapes, Noon, Summer, 2, false,
     "Grappoli di Trebbiano e Malvasia, dorati dal sole di settembre"},
    {Cypresses, Noon, Summer, 0, true, "Il viale dei cipressi che sale dalla strada al casale"},
    {Panorama, Mist, Autumn, 0, false,
     "Nebbia del mattino sulla valle: le colline emergono come isole"},
    {Vineyard, Evening, Autumn, 0, false,
     "Autunno in vigna: dopo la vendemmia le foglie si tingono di rosso e di giallo"},
    {Cellar, Evening, Summer, 2, false,
     "Le botti grandi di rovere nella cantina scavata nel tufo, fresca in ogni stagione"},
    {Harvest, Noon, Autumn, 0, false,
     "Le cassette piene d'uva lungo il filare, pronte per la cantina"},
    {Bottles, Evening, Summer, 1, false,
     "Le nostre etichette: Rosso, Riserva, Bianco e Rosato. Ognuna si può assaggiare in visita"},
    {Vineyard, Cold, Winter, 0, false,
     "Potatura invernale: le viti a riposo sotto il cielo limpido di gennaio"},
    {Grapes, Noon, Summer, 0, true, "Un grappolo maturo di Canaiolo, pronto per la raccolta"},
    {Farmhouse, Morning, Summer, 1, false,
     "La facciata del casale in una mattina d'estate, tra cipressi e lavanda"},
    {Panorama, Noon, Summer, 0, false,
     "Vista dalla terrazza: vigneti, campi di grano e boschi fino all'orizzonte"},
    {Tasting, Evening, Summer, 1, false,
     "Degustazione al tramonto sulla terrazza, con il Rosso e il Rosato"},
    {Vineyard, Evening, Summer, 0, false, "Le ultime luci della sera sui filari di Sangiovese"},
    {Olives, Noon, Autumn, 1, false,
     "Raccolta delle olive a novembre: le reti stese sotto gli alberi"},
    {Cellar, Evening, Summer, 1, false,
     "Il corridoio delle barrique, dove la temperatura resta fresca tutto l'anno"},
    {Harvest, Noon, Autumn, 0, false,
     "Vendemmia nel vigneto alto: le cassette si riempiono filare dopo filare"},
    {Tasting, Evening, Summer, 2, true, "Un calice di Riserva: colore rubino con riflessi granati"},
    {Grapes, Noon, Summer, 0, false,
     "Acini di Sangiovese coperti di pruina, la patina che protegge la buccia"},
    {Panorama, Noon, Summer, 1, false,
     "Il colle che dà il nome alla tenuta: il vento non manca mai, perché è aperto a nord"},
    {Vineyard, Noon, Spring, 0, false,
     "Maggio in vigna: l'erba alta tra i filari aiuta la vita del terreno"},
    {Bottles, Evening, Summer, 2, false,
     "Bottiglie in affinamento, coricate perché il tappo resti sempre umido"},
    {Farmhouse, Evening, Summer, 2, false,
     "Sera d'estate al casale: le finestre si accendono una dopo l'altra"},
    {Cypresses, Evening, Summer, 1, false,
     "Un cipresso solitario sul crinale, punto di riferimento per chi arriva"},
    {Harvest, Morning, Autumn, 0, false,
     "All'alba si comincia: la vendemmia parte con il fresco del mattino"},
    {Cellar, Evening, Summer, 0, true,
     "Botti impilate su tre file nella parte più antica della cantina"},
    {Grapes, Morning, Summer, 2, false,
     "Vermentino quasi maturo nel filare più ventilato della tenuta"},
    {Vineyard, Noon, Summer, 0, false,
     "Agosto: i filari carichi d'uva, pochi giorni prima della vendemmia"},
    {Panorama, Cold, Winter, 2, false, "Neve sulle colline: un raro inverno bianco sulla tenuta"},
    {Olives, Noon, Spring, 2, false,
     "Ulivi e vigne insieme: la campagna toscana com'era una volta"},
    {Tasting, Evening, Summer, 3, false,
     "Il Vin Santo con i cantucci, la chiusura di ogni visita in cantina"},
    {Bottles, Noon, Summer, 3, false, "Rosso, Bianco e Rosato: le tre anime di Colle Ventoso"},
    {Vineyard, Noon, Autumn, 0, false,
     "Le colline di ottobre, con i filari che diventano color rame"},
    {Bottles, Evening, Summer, 4, true,
     "La Riserva in bottiglia magnum, prodotta solo nelle annate migliori"},
    {Harvest, Evening, Autumn, 0, false,
     "Fine giornata di vendemmia: le ultime cassette aspettano al tramonto"},
    {Farmhouse, Morning, Summer, 3, false, "Il casale visto dalla vigna nuova, piantata nel 2019"},
    {Grapes, Evening, Summer, 0, false,
     "Grappoli al tramonto, con la luce che attraversa gli acini"},
    {Panorama, Storm, Summer, 3, false,
     "La valle dopo il temporale: nuvole e raggi di sole sulle colline"},
    {Cellar, Evening, Summer, 3, false,
     "Assaggio dalla botte: il vino nuovo è controllato ogni mese dall'enologo"},
    {Cypresses, Noon, Summer, 2, false, "La strada bianca tra i cipressi che porta alla cantina"},
    {Panorama, Evening, Summer, 0, false,
     "Arrivederci a Colle Ventoso: vi aspettiamo per la prossima vendemmia!"},
}});

} // namespace

std::span<const PhotoEntry> photoCatalogue() {
    return kPhotos;
}
