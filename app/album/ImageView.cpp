#include "app/album/ImageView.h"

#include "app/album/Crosshair.h"
#include "app/album/HelperThreads.h"

#include <QMouseEvent>
#include <QPainter>

ImageView::ImageView(QWidget* parent)
    : QWidget(parent), background_(palette().color(QPalette::Button)) {
    // Every pixel is painted, picture or background, yet the view is not marked opaque: what
    // lies under the views then fills as one rectangle instead of around fifteen holes.
    setCursor(crosshairCursor());
}

void ImageView::setBackground(const QColor& colour) {
    background_ = colour;
    update();
}

JpegLoadResult ImageView::loadJpeg(const std::string& path) {
    // Decoded into the picture's own memory where the new one fits it, on every core: a view
    // loads alone, so the kept helper threads take the lower parts of a large picture.
    JpegViewFit fit{size()};
    const JpegLoadResult result =
        loadJpegFile(path, picture_, jpegPixelLimit, &HelperThreads::shared(), &fit);
    if (result != JpegLoadResult::NotDecoded) {
        fullSize_ = fit.fullSize;
        pictureChanged();
    }
    return result;
}

QImage ImageView::takePicture() {
    QImage taken = std::move(picture_);
    picture_ = QImage();
    fullSize_ = QSize();
    pictureChanged();
    return taken;
}

void ImageView::setPicture(const QImage& picture, QSize fullSize) {
    picture_ = picture;
    fullSize_ = fullSize.isEmpty() ? picture.size() : fullSize;
    pictureChanged();
}

void ImageView::pictureChanged() {
    scaled_ = QImage();
    scaledFor_ = QSize();
    update();
}

void ImageView::blank() {
    setPicture(QImage());
}

QRect ImageView::drawnRect() const {
    return fitPicture(fullSize_, size()).drawn;
}

void ImageView::prepareScaled() {
    const PictureFit fit = fitPicture(fullSize_, size());
    if (fit.drawn.isEmpty() || picture_.isNull()) {
        scaled_ = QImage();
    } else {
        // Fast transformation is nearest-neighbour: every drawn pixel is one picture pixel. A
        // picture decoded smaller than its full size is stretched the same way to the same
        // rectangle, so where the picture is held at full size nothing changes.
        scaled_ = picture_.scaled(fit.scaledSize, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                      .copy(QRect(QPoint(0, 0), fit.drawn.size()));
    }
    scaledFor_ = size();
}

void ImageView::paintEvent(QPaintEvent*) {
    // Scaling happens once per picture and size, not on every repaint.
    if (scaledFor_ != size())
        prepareScaled();
    QPainter painter(this);
    const QRect drawn = scaled_.isNull() ? QRect() : drawnRect();
    // The background goes only where the picture does not: each pixel is written once.
    for (const QRect& band : QRegion(rect()).subtracted(drawn))
        painter.fillRect(band, background_);
    if (!drawn.isEmpty())
        painter.drawImage(drawn.topLeft(), scaled_);
}

void ImageView::enterEvent(QEnterEvent* event) {
    QWidget::enterEvent(event);
    emit mouseEntered(this);
}

void ImageView::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    emit mouseLeft(this);
}

void ImageView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        pressed_ = true;
    event->accept();
}

void ImageView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasPressed = pressed_;
    pressed_ = false;
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked(this);
}
