#pragma once

#include <QLabel>

// The window a picture button's hint shows in: the system's tooltip colours and font, a frame as
// the platform draws its tooltips, placed just below and right of the pointer.
class HintWindow : public QLabel {
    Q_OBJECT

public:
    HintWindow();

    // Shows the text near the pointer (global coordinates), kept within the pointer's screen.
    void showAt(const QString& text, QPoint pointer);

protected:
    void paintEvent(QPaintEvent* event) override;
};
