#pragma once

#include <QImage>
#include <QWidget>

// A picture on the window or on a panel: drawn at its natural size (in logical pixels, for a
// picture of a higher density) from the top-left corner
// (or centred), optionally transparent by the colour of its own bottom-left pixel, with its
// own hint and a click that fires when the left button is pressed and released inside.
class ImageControl : public QWidget {
    Q_OBJECT

public:
    explicit ImageControl(QWidget* parent = nullptr);

    // Replaces the picture; a null image clears it.
    void setPicture(const QImage& picture);
    const QImage& picture() const { return picture_; }

    // Leaves every pixel of the key colour undrawn; the key is the bottom-left pixel's colour.
    void setTransparent(bool transparent);
    bool isTransparent() const { return transparent_; }

    // Centres the picture in the control instead of drawing it from the top-left corner.
    void setCenter(bool center);

    // The hint shown near the pointer when the pointer rests on the control (see HintController).
    void setHint(const QString& hint);
    QString hint() const { return hint_; }

    // Where the picture's top-left corner lies within the control.
    QPoint pictureOrigin() const;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void prepareDrawnPicture();

    QImage picture_;
    QImage drawn_; // the picture as painted: key-colour pixels made fully transparent
    QString hint_;
    bool transparent_ = false;
    bool center_ = false;
    bool pressed_ = false;
};

// Picture with every pixel of its bottom-left pixel's exact colour made fully transparent.
QImage withTransparentKey(const QImage& picture);
