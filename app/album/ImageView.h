#pragma once

#include "app/album/FitRule.h"
#include "app/album/JpegFile.h"

#include <QColor>
#include <QImage>
#include <QTransform>
#include <QWidget>
#include <string>

// A view of one decoded picture, drawn by the fit rule on a background colour without smoothing.
// The rule lays out the picture at its full size; the view holds it only as large as it is drawn
// (see JpegViewFit). It reports the pointer entering and leaving it and left clicks.
//
// On a scaled screen the view paints device pixel for pixel: the fit rule lays the picture out
// in logical pixels as ever, and the picture then takes exactly the device pixels its logical
// rectangle covers (each edge rounded as the toolkit rounds the view's own), one picture pixel
// each, the background the rest of the view's. So the picture meets the background and what lies
// around the view without a seam, and at a ratio of 1 nothing differs. A load decodes for the
// view's device area (deviceArea), which the fit there matches within a device pixel.
class ImageView : public QWidget {
    Q_OBJECT

public:
    explicit ImageView(QWidget* parent = nullptr);

    // The colour painted wherever the picture is not drawn; the button face until set.
    void setBackground(const QColor& colour);
    QColor background() const { return background_; }

    // The device pixels the view covers in its window as it lies now: its size at a ratio of 1.
    // Loads for the view decode for this area.
    QSize deviceArea() const;

    // Decodes a JPEG file into the view, for its current device area. A file with nothing decodable
    // leaves the picture as it was; the caller decides whether to blank. Throws
    // content::FileOpenError like loadJpegFile, leaving the view unchanged.
    JpegLoadResult loadJpeg(const std::string& path);

    // Hands the picture out, for a load elsewhere to decode into its memory; the view shows
    // only its background until it gets a picture again.
    QImage takePicture();

    // Replaces the picture, laid out by the fit rule as if it were of the full size (its own
    // size when empty); a null picture leaves only the background colour.
    void setPicture(const QImage& picture, QSize fullSize = {});
    const QImage& picture() const { return picture_; }
    // The size the fit rule lays the picture out at.
    QSize fullSize() const { return fullSize_; }

    // Drops the picture: the view shows nothing but its background colour.
    void blank();

    // Where the picture lies in the view at its current size, in logical pixels; empty when
    // nothing is drawn.
    QRect drawnRect() const;

signals:
    void mouseEntered(ImageView* view);
    void mouseLeft(ImageView* view);
    void clicked(ImageView* view);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where the view paints, in the pixels it paints in: logical ones at a ratio of 1, device
    // ones on a scaled screen.
    struct Layout {
        QRect area;       // the view's pixels, in the window's device pixels when scaled
        QSize scaledSize; // the whole picture at the fitted scale
        QRect drawn;      // where the picture goes, from the corner of the area
        bool device = false;
    };
    Layout layout(const QTransform& toDevice) const;
    static QRect coveredPixels(const QTransform& toDevice, const QRect& rect);

    void pictureChanged();
    void prepareScaled(const Layout& layout);

    QImage picture_;
    QSize fullSize_;
    QColor background_;
    QImage scaled_;     // the drawn part of the picture at the fitted scale
    QSize scaledFor_;   // the scaled size scaled_ was made for; empty when it must be remade
    QSize scaledDrawn_; // and the drawn size
    bool pressed_ = false;
};
