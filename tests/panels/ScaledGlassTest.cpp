// The glass on a screen of twice the pixels: this executable runs scaled, as on a high-DPI screen.
#include "app/Label.h"
#include "app/panels/GlassPanel.h"
#include "app/panels/GlassRule.h"
#include "app/panels/PanelDesign.h"
#include "tests/app/WindowTest.h"

#include <gtest/gtest.h>

namespace {

// Before the application object exists, which the shared test main makes.
const bool scaled = qputenv("QT_SCALE_FACTOR", "2");

class ScaledGlassTest : public WindowTest {};

// Whether a point of a panel lies on one of its controls, labels included.
bool onAControl(const QWidget* panel, QPoint point) {
    for (const QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (child->isVisible() && child->geometry().contains(point))
            return true;
    }
    return false;
}

// The company panel laid over the open album: beneath its bare glass lies the album's text,
// drawn with detail finer than a design pixel.
TEST_F(ScaledGlassTest, TheGlassDarkensEveryDevicePixelBeneathByTheRule) {
    ASSERT_TRUE(scaled);
    content.writeStartFiles();
    start();
    ASSERT_EQ(window->devicePixelRatioF(), 2.0);
    click("ImgAlbum");
    window->LblAlbumDescription->setText(QStringLiteral("Il casale di pietra, con la torre"));
    const QImage beneath = window->grab().toImage();
    window->ImgCompanyClick();
    const QImage shown = window->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(2048, 1400));

    QImage expected = beneath.convertToFormat(QImage::Format_RGB32);
    GlassRule::apply(expected, PanelDesign::glassColour, PanelDesign::glassTranslucency);
    const QWidget* company = window->CntCompany;
    int compared = 0;
    int finerThanDesign = 0; // pixels beneath that differ from their neighbour in one design pixel
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint inPanel = company->mapFrom(window.get(), QPoint(x / 2, y / 2));
            if (!company->rect().contains(inPanel) || onAControl(company, inPanel))
                continue;
            ++compared;
            if (beneath.pixel(x, y) != beneath.pixel(x ^ 1, y))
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
