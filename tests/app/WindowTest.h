#pragma once

#include "app/ImageControl.h"
#include "app/MainWindow.h"
#include "sound/AudioDevice.h"
#include "tests/app/RecordingExceptionDisplay.h"
#include "tests/app/TestContentFolder.h"

#include <QTest>
#include <QWindow>
#include <chrono>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

// A fixture that starts the main window over a content folder of the test's own, the error
// boxes recorded instead of shown.
class WindowTest : public testing::Test {
protected:
    // Builds the window, runs the creation step and shows it, as the program entry does.
    TFrmMain& start() {
        window = std::make_unique<TFrmMain>(content.programFolder());
        runGuarded([&] { window->FormCreate(); });
        window->showAtStart();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The panels come once the first frame is out.
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->CntAlbum != nullptr; }));
        return *window;
    }

    template <class Control = ImageControl> Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Clicks a control in its middle, straight on it.
    void click(const char* name) {
        QWidget* target = control<QWidget>(name);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->rect().center());
    }

    // Clicks a point of the window as the pointer would: whatever lies on top there gets it.
    void clickAt(QPoint point) {
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point);
    }

    // Moves the pointer to a point of the window; the controls under it learn of it.
    void pointAt(QPoint point) { QTest::mouseMove(window->windowHandle(), point); }

    // Lets this much sound play.
    static void play(std::chrono::milliseconds time) { sound::AudioDevice::render(time); }

    RecordingExceptionDisplay display;
    TestContentFolder content;
    std::unique_ptr<TFrmMain> window;
};
