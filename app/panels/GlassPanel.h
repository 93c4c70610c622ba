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
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Paints into seeThrough_ what the window shows beneath the area.
    void paintSeeThrough(const QRect& area);

    QRgb glassColour_ = qRgb(0, 0, 0);
    int translucency_ = 255;
    QImage seeThrough_;
};
