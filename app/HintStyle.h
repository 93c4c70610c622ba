#pragma once

#include <QProxyStyle>

// The platform style with the program's hint pause, so a hint appears 500 ms after the pointer
// comes to rest on a picture button.
class HintStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override;
};
