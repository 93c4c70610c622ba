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

    QImage expected = beneath.convertToFormat(QImage::Format_RGB32);
    GlassRule::apply(expected, PanelDesign::glassColour, PanelDesign::glassTranslucency);
    const QWidget* company = window->CntCompany;
    int compared = 0;
    int finerThanDesign = 0; // pixels beneath that differ from their neighbour in one design pixel
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            // Only device pixels wholly on bare glass: an edge pixel is the toolkit's to give.
            const QPoint inPanel =
                company->mapFrom(window.get(), QPoint(int(x / ratio), int(y / ratio)));
            const QPoint lastInPanel = company->mapFrom(
                window.get(), QPoint(int((x + 1) / ratio - 1e-9), int((y + 1) / ratio - 1e-9)));
            if (!onBareGlass(company, inPanel) || !onBareGlass(company, lastInPanel) ||
                !onBareGlass(company, QPoint(inPanel.x(), lastInPanel.y())) ||
                !onBareGlass(company, QPoint(lastInPanel.x(), inPanel.y())))
                continue;
            ++compared;
            if (beneath.pixel(x, y) != beneath.pixel(x ^ 1, y) &&
                int(x / ratio) == int((x ^ 1) / ratio))
                ++finerThanDesign;
            if (shown.pixel(x, y) != expected.pixel(x, y)) {
                ADD_FAILURE() << "device pixel " << x << ", " << y << std::hex << " shown "
                              << shown.pixel(x, y) << " expected " << expected.pixel(x, y)
                              << " beneath " << beneath.pixel(x, y) << " in panel " << inPanel.x()
                              << "," << inPanel.y();
                return;
            }
        }
    }
    EXPECT_GT(compared, 100000);
    EXPECT_GT(finerThanDesign, 100);
}

} // namespace
