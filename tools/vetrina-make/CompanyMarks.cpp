#include "tools/vetrina-make/CompanyMarks.h"

#include "tools/vetrina-make/Pictures.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace make {

namespace {

// The built-in buttons' colours: outside the tile the key, which the program leaves undrawn.
const QColor keyColour(255, 0, 255);
const QColor tileColour(255, 255, 128);
const QColor cream(246, 236, 214);

} // namespace

QImage readLogo(const std::string& path, std::string& error) {
    QImageReader reader(QString::fromStdString(path));
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    // A symbol is small: a file that claims a huge picture is not one.
    if (const QSize size = reader.size();
        size.isValid() && qint64(size.width()) * size.height() > qint64(8000) * 8000) {
        error = "a symbol of " + std::to_string(size.width()) + " x " +
                std::to_string(size.height()) + " pixels is too large";
        return {};
    }
    QImage logo = reader.read();
    if (logo.isNull())
        return readPicture(path, QSize(416, 416), Reach::Fit, error); // HEIC, without transparency
    return logo.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void paintCompanyName(QImage& background, const QString& name, QRectF designPlace) {
    if (name.trimmed().isEmpty() || background.isNull())
        return;
    if (designPlace.isEmpty())
        designPlace = QRectF(background.rect());
    QPainter painter(&background);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = designPlace.height() / 700.0;
    QFont font;
    font.setFamilies({QStringLiteral("P052"), QStringLiteral("DejaVu Serif")});
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setLetterSpacing(QFont::PercentageSpacing, 104);
    // A long name comes down in size until it fits the width, with a margin each side.
    const QRectF box(designPlace.left(), designPlace.top() + 34 * scale, designPlace.width(),
                     76 * scale);
    for (int pixels = int(60 * scale); pixels > 12; pixels -= 2) {
        font.setPixelSize(pixels);
        if (QFontMetricsF(font).horizontalAdvance(name) <= designPlace.width() - 80 * scale)
            break;
    }
    painter.setFont(font);
    // A soft shadow of a few faint offset copies under the text.
    painter.setPen(QColor(10, 6, 14, 26));
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -1; dy <= 3; ++dy)
            painter.drawText(box.translated(dx * scale, (dy + 1) * scale),
                             Qt::AlignHCenter | Qt::AlignVCenter, name);
    painter.setPen(cream);
    painter.drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, name);
}

QImage companyButton(const QImage& logo, int side) {
    QImage button(side, side, QImage::Format_RGB32);
    button.fill(keyColour);
    QPainter painter(&button);
    const double unit = side / 52.0;
    // The tile's edge unsmoothed, so that no pixel mixes the key into it.
    QPainterPath tile;
    tile.addRoundedRect(QRectF(1, 1, 48, 48), 7, 7);
    painter.scale(unit, unit);
    painter.fillPath(tile, tileColour);
    painter.resetTransform();
    if (!logo.isNull()) {
        const QRectF inside(7 * unit, 7 * unit, 36 * unit, 36 * unit);
        const QSize fitted = logo.size().scaled(inside.size().toSize(), Qt::KeepAspectRatio);
        const QImage scaled = logo.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        painter.drawImage(QPointF(inside.center().x() - fitted.width() / 2.0,
                                  inside.center().y() - fitted.height() / 2.0),
                          scaled);
    }
    painter.end();
    // A symbol drawn in the key colour itself would vanish: such pixels move one step off it.
    for (int y = 0; y < side; ++y) {
        auto* line = reinterpret_cast<QRgb*>(button.scanLine(y));
        for (int x = 0; x < side; ++x)
            if (line[x] == keyColour.rgb() &&
                tile.contains(QPointF((x + 0.5) / unit, (y + 0.5) / unit)))
                line[x] = qRgb(254, 0, 254);
    }
    return button;
}

} // namespace make
