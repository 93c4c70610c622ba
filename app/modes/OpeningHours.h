#pragma once

#include <QString>
#include <QTime>
#include <optional>

// The hours a shop window is seen, each day alike: from the opening to the closing time, across
// midnight when the closing comes first on the clock (20:00-02:00).
struct OpeningHours {
    int opens = 0;  // minutes after midnight
    int closes = 0; // minutes after midnight, never the same as opens

    bool openAt(QTime time) const;
};

// "HH:MM-HH:MM", a 24-hour clock; nothing for any other text or for two equal times.
std::optional<OpeningHours> parseOpeningHours(const QString& text);
