#pragma once

#include <QString>
#include <exception>
#include <functional>

// The one path by which an error raised in a handler, a start-up step, a timer tick or painting
// reaches the visitor: a message box captioned with the application title, error icon, one OK.
class ExceptionDisplay {
public:
    using Presenter = std::function<void(const QString& caption, const QString& text)>;

    // Shows the error's message with the full-stop rule applied, and waits for OK.
    static void show(const std::exception& error);

    // The message as the box shows it: a "." is added when the last character sorts after ".".
    static QString boxText(const QString& message);

    // Replaces how the box is shown (tests record instead of blocking); empty restores the box.
    static void setPresenter(Presenter presenter);

    // Runs as each box comes up, before it waits for OK; empty runs nothing.
    static void setOnShow(std::function<void()> onShow);
};

// Runs one handler; an error it raises ends it there, and the display shows it.
template <class Handler> void runGuarded(Handler&& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        ExceptionDisplay::show(error);
    }
}
