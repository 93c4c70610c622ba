#pragma once

#include <QImage>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QWidget>

// The window of a full-screen run: it covers the screen, black around the design, and holds
// the main window as its child, centred. The whole program is scaled by the toolkit's device
// pixel ratio, chosen before the application starts so that the design just fits the screen.
class FullScreenFrame : public QWidget {
    Q_OBJECT

public:
    // Takes the design's window in; it stays the caller's and is handed back on destruction.
    explicit FullScreenFrame(QWidget& design);
    ~FullScreenFrame() override;

    // Runs the design's showing step elsewhere first; shows the frame over the whole screen.
    void showOverScreen();

    // Whether the design's exit and the window manager's close end the program.
    void setCloseLocked(bool locked) { closeLocked_ = locked; }
    bool isCloseLocked() const { return closeLocked_; }

    // The larger background around the design: whole at device pixels, with the design's
    // top-left corner at designAt in them. A null picture leaves the surroundings black.
    void setSurroundings(const QImage& whole, QPoint designAt);

    // Ends the program whatever the lock says.
    void closeUnlocked();
    bool isClosingUnlocked() const { return closingUnlocked_; }

    // Before the application object exists: scales the toolkit so that the design fits the
    // primary screen. Starts and ends an application object of its own to see the screen.
    static void scaleToScreen(int& argc, char* argv[], QSize design);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreDesign();

    QPointer<QWidget> design_;
    QImage surroundings_;
    QPoint surroundingsDesignAt_;
    bool closeLocked_ = false;
    bool closingUnlocked_ = false;
};

// The largest factor by which the design fits the screen, both in logical pixels.
double fullScreenScale(QSize screen, QSize design);
