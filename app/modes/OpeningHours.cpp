/*
 * Turns a text into opening and closing minutes and tests a time of day against them.
 */
#include "app/modes/OpeningHours.h"

#include <QRegularExpression>

bool OpeningHours::openAt(QTime time) const {
    const int minute = time.hour() * 60 + time.minute();
    // The closing minute is already out. For 20:00-02:00 (1200 and 120), 01:30 is minute 90 and
    // open, 12:00 is minute 720 and closed.
    if (opens < closes)
        return minute >= opens && minute < closes;
    return minute >= opens || minute < closes;
}

std::optional<OpeningHours> parseOpeningHours(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^([01][0-9]|2[0-3]):([0-5][0-9])-([01][0-9]|2[0-3]):([0-5][0-9])$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    OpeningHours hours;
    hours.opens = match.captured(1).toInt() * 60 + match.captured(2).toInt();
    hours.closes = match.captured(3).toInt() * 60 + match.captured(4).toInt();
    if (hours.opens == hours.closes)
        return std::nullopt;
    return hours;
}
