/*
 * Answers one style query, the tooltip wake-up delay, itself and passes every other one to the
 * base style.
 */
#include "app/HintStyle.h"

#include "app/HintTiming.h"

int HintStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                         QStyleHintReturn* returnData) const {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay)
        return HintTiming::showPauseMs;
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}
