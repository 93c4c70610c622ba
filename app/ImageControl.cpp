/*
 * Draws a picture and reports clicks on it. picture_ stays as it was given and drawn_ is derived
 * from it whenever the picture or the transparency changes, so turning transparency off brings the
 * full picture back. pressed_ links a press to its release.
 */
#include "app/ImageControl.h"

#include <QMouseEvent>
#include <QPainter>

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {}

void ImageControl::setPicture(const QImage& picture) {
    picture_ = picture;
    prepareDrawnPicture();
    update();
}

void ImageControl::setTransparent(bool transparent) {
    transparent_ = transparent;
    prepareDrawnPicture();
    update();
}

void ImageControl::setCenter(bool center) {
    center_ = center;
    update();
}

void ImageControl::setHint(const QString& hint) {
    hint_ = hint;
}

QPoint ImageControl::pictureOrigin() const {
    if (!center_)
        return {0, 0};
    // Halves truncate toward zero, so a 52 px picture in a 49 px area starts at -1.
    const QSize size = picture_.deviceIndependentSize().toSize();
    return {(width() - size.width()) / 2, (height() - size.height()) / 2};
}

QImage withTransparentKey(const QImage& picture) {
    if (picture.isNull())
        return {};
    QImage drawn = picture.convertToFormat(QImage::Format_ARGB32);
    // Held as a value, because the loop clears this pixel along with the others of its colour.
    const QRgb key = drawn.pixel(0, drawn.height() - 1);
    for (int y = 0; y < drawn.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(drawn.scanLine(y));
        for (int x = 0; x < drawn.width(); ++x) {
            if (line[x] == key)
                line[x] = 0;
        }
    }
    return drawn;
}

void ImageControl::prepareDrawnPicture() {
    drawn_ = transparent_ ? withTransparentKey(picture_) : picture_;
}

void ImageControl::paintEvent(QPaintEvent*) {
    if (drawn_.isNull())
        return;
    QPainter painter(this);
    painter.drawImage(pictureOrigin(), drawn_);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    // Accepted for any button; an ignored press would travel on to the parent widget.
    event->accept();
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The press is used up even when the release falls outside, so it cannot count towards a later
    // click. It is cleared before the signal, as a handler may run for long.
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}
