/*
 * Takes over the static presenter of ExceptionDisplay for its own lifetime and appends each
 * caption and text handed to it to a list that tests read.
 */
#pragma once

#include "app/ExceptionDisplay.h"

#include <QString>
#include <vector>

// Records the boxes the exception display would show, instead of blocking on them.
class RecordingExceptionDisplay {
public:
    struct Box {
        QString caption;
        QString text;
    };

    RecordingExceptionDisplay() {
        ExceptionDisplay::setPresenter([this](const QString& caption, const QString& text) {
            boxes.push_back({caption, text});
        });
    }
    ~RecordingExceptionDisplay() { ExceptionDisplay::setPresenter({}); }
    // The presenter holds this object's address, and a copy's destructor would clear the presenter
    // while the first object was still recording.
    RecordingExceptionDisplay(const RecordingExceptionDisplay&) = delete;
    RecordingExceptionDisplay& operator=(const RecordingExceptionDisplay&) = delete;

    std::vector<QString> texts() const {
        std::vector<QString> result;
        for (const Box& box : boxes)
            result.push_back(box.text);
        return result;
    }

    std::vector<Box> boxes;
};
