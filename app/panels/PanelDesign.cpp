// The labels of the panels' design, as the panels and the checker build them.
#include "app/panels/PanelDesign.h"

#include "app/Label.h"

namespace {

using PanelDesign::Kind;
using PanelDesign::TextStyle;

QFont fontFor(TextStyle style) {
    QFont font(QStringLiteral("Tahoma"));
    // Pixel sizes, unlike point sizes, do not grow with the screen's resolution, so the text stays
    // in step with the bounds, which are in pixels too.
    font.setPixelSize(style == TextStyle::Title ? 13 : 15);
    font.setItalic(style == TextStyle::Sign);
    return font;
}

QColor colourFor(TextStyle style) {
    // Every style is named and there is no default, so a compiler that checks enum switches can
    // report a style added later.
    switch (style) {
    case TextStyle::Body:
        return Qt::white;
    case TextStyle::Caption:
        return QColor(255, 255, 0);
    case TextStyle::Title:
    case TextStyle::Data:
    case TextStyle::Sign:
        break;
    }
    return QColor(220, 220, 0);
}

} // namespace

Label* PanelDesign::makeLabel(const Control& design, QWidget* panel) {
    auto* label = new Label(panel);
    label->setGeometry(design.bounds);
    label->setTextFont(fontFor(design.style));
    label->setTextColour(colourFor(design.style));
    // At most one of these three is true; a FixedLabel sets none of them.
    label->setAutoSize(design.kind == Kind::AutoLabel);
    label->setWordWrap(design.kind == Kind::WrapLabel);
    label->setCentred(design.kind == Kind::CentredLabel);
    label->setText(QString::fromUtf8(design.text));
    return label;
}
