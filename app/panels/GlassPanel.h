#pragma once

#include <QImage>
#include <QWidget>

// An overlay area of the main window that shows what lies beneath it darkened by glass, with its
// own controls drawn on top at full colour. Shown and hidden at once, moved by its left and top.
class GlassPanel : public QWidget {
    Q_OBJECT

public:
    explicit GlassPanel(QWidget* window);

    // Glass colour and translucency: 0 shows the glass colour alone, 255 no glass at all.
    void setGlass(QRgb colour, int translucency);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The window's widgets beneath this panel, lowest first.
    QList<QWidget*> lowerSiblings() const;
    // Keeps watch on what lies beneath, so that a change there makes the glass again.
    void watchLowerSiblings();
    // Drops the glass made so far; the next paint makes it again from what lies beneath.
    void invalidateGlass();
    // Paints into glass_ what the window shows beneath the panel, then lays the glass over it;
    // shift is where the panel's corner falls within a device pixel.
    void makeGlass(QPointF shift);
    // Bits per pixel of the screen the window is on, which decide the glass's rule.
    int screenDepth() const;

    QRgb glassColour_ = qRgb(0, 0, 0);
    int translucency_ = 255;
    QImage glass_;
    QPointF glassShift_;
    bool glassValid_ = false;
    int glassDepth_ = 0; // of the screen glass_ was made for
    // While any panel makes its glass, the paints it causes beneath are its own, not changes.
    static inline int glassBeingMade_ = 0;
};
