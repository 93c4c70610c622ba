// The glass on a screen of twice the pixels: this executable runs scaled, as on a high-DPI screen.
#include "app/Label.h"
#include "app/panels/GlassPanel.h"
#include "app/panels/GlassRule.h"
#include "app/panels/PanelDesign.h"
#include "tests/app/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// The ratio this executable runs at, as the build names it.
constexpr double asked = VETRINA_TEST_RATIO;

// Before the application object exists, which the shared test main makes.
const bool scaled = qputenv("QT_SCALE_FACTOR", QByteArray::number(asked, 'g', 17));

// Named by the build for its ratio, so that each executable's case has a name of its own.
class VETRINA_TEST_SUITE : public WindowTest {};

// Whether a point of a panel lies on its glass and on none of its controls, labels included.
bool onBareGlass(const QWidget* panel, QPoint point) {
    if (!panel->rect().contains(point))
        return false;
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->geometry().contains(point))
            return false;
    }
    return true;
}

struct Compared {
    int pixels = 0;
    int finerThanDesign = 0; // pixels beneath that differ from their neighbour in one design pixel
};

// Compares every device pixel wholly on the panel's bare glass with the rule applied to what lay
// beneath; the first difference fails the test.
Compared compareBareGlass(const QImage& beneath, const QImage& shown, const QWidget* panel,
                          double ratio) {
    QImage expected = beneath.convertToFormat(QImage::Format_RGB32);
    GlassRule::apply(expected, PanelDesign::glassColour, PanelDesign::glassTranslucency);
    const QWidget* window = panel->window();
    Compared compared;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Only device pixels wholly on bare glass: an edge pixel is the toolkit's to give.
            const QPoint inPanel = panel->mapFrom(window, QPoint(int(x / ratio), int(y / ratio)));
            const QPoint lastInPanel = panel->mapFrom(
                window, QPoint(int((x + 1) / ratio - 1e-9), int((y + 1) / ratio - 1e-9)));
            if (!onBareGlass(panel, inPanel) || !onBareGlass(panel, lastInPanel) ||
                !onBareGlass(panel, QPoint(inPanel.x(), lastInPanel.y())) ||
                !onBareGlass(panel, QPoint(lastInPanel.x(), inPanel.y())))
                continue;
            ++compared.pixels;
            if (beneath.pixel(x, y) != beneath.pixel(x ^ 1, y) &&
                int(x / ratio) == int((x ^ 1) / ratio))
                ++compared.finerThanDesign;
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << "device pixel " << x << ", " << y << std::hex << " shown "
                              << shown.pixel(x, y) << " expected " << expected.pixel(x, y)
                              << " beneath " << beneath.pixel(x, y) << " in panel " << inPanel.x()
                              << "," << inPanel.y();
                return compared;
            }
        }
    }
    return compared;
}

// The company panel laid over the open album: beneath its bare glass lies the album's text,
// drawn with detail finer than a design pixel.
TEST_F(VETRINA_TEST_SUITE, TheGlassDarkensEveryDevicePixelBeneathByTheRule) {
    ASSERT_TRUE(scaled);
    content.writeStartFiles();
    start();
    // The toolkit keeps the factor at a few digits.
    ASSERT_NEAR(window->devicePixelRatioF(), asked, 1e-4);
    const double ratio = window->devicePixelRatioF();
    click("ImgAlbum");
    window->LblAlbumDescription->setText(QStringLiteral("Il casale di pietra, con la torre"));
    const QImage beneath = window->grab().toImage();
    window->ImgCompanyClick();
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), (QSizeF(1024, 700) * ratio).toSize());

    const Compared compared = compareBareGlass(beneath, shown, window->CntCompany, ratio);
    EXPECT_GT(compared.pixels, 100000);
    // At ratio 1 a design pixel is a device pixel: there is nothing finer.
    if (ratio > 1) {
        EXPECT_GT(compared.finerThanDesign, 100);
    }
}

// The album's board paints itself, so the glass around it is painted a part at a time; every
// part must be as exact as a whole panel.
TEST_F(VETRINA_TEST_SUITE, TheGlassAroundTheAlbumsBoardIsExactToo) {
    ASSERT_TRUE(scaled);
    content.writeStartFiles();
    start();
    const double ratio = window->devicePixelRatioF();
    const QImage beneath = window->grab().toImage();
    click("ImgAlbum");
    const QImage shown = window->grab().toImage();
    EXPECT_GT(compareBareGlass(beneath, shown, window->CntAlbum, ratio).pixels, 100000);
}

} // namespace
