#include "app/album/ImageView.h"

#include "app/album/Crosshair.h"
#include "app/album/AlbumEngine.h"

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
    // loads alone, so the engine's threads take the lower parts of a large picture.
    JpegViewFit fit{deviceArea()};
    // The drawn copy may share the picture's memory, which the decode reuses only unshared.
    scaled_ = QImage();
    scaledFor_ = QSize();
    const JpegLoadResult result =
        loadJpegFile(path, picture_, jpegPixelLimit, &AlbumEngine::shared(), &fit);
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
    scaledDrawn_ = QSize();
    update();
}

void ImageView::blank() {
    setPicture(QImage());
}

QSize ImageView::deviceArea() const {
    const double ratio = devicePixelRatio();
    if (ratio == 1.0)
        return size();
    // As the window's painter maps the view: its corner in the window, then the ratio.
    const QPointF corner = QPointF(mapTo(window(), QPoint(0, 0))) * ratio;
    return coveredPixels(QTransform(ratio, 0, 0, ratio, corner.x(), corner.y()), rect()).size();
}

QRect ImageView::drawnRect() const {
    return fitPicture(fullSize_, size()).drawn;
}

ImageView::Layout ImageView::layout(const QTransform& toDevice) const {
    const PictureFit fit = fitPicture(fullSize_, size());
    if (toDevice.type() != QTransform::TxScale || toDevice.m11() != toDevice.m22())
        return {rect(), fit.scaledSize, fit.drawn, false};
    // Scaled: laid out in the device pixels the view covers, counted from the first of them.
    // The picture takes exactly the device pixels of its logical rectangle, so it meets the
    // background and whatever lies around the view as it would at a ratio of 1.
    const QRect view = coveredPixels(toDevice, rect());
    if (fit.drawn.isEmpty())
        return {view, {}, {}, true};
    const QRect drawn = coveredPixels(toDevice, fit.drawn);
    const QSize scaled = coveredPixels(toDevice, QRect(fit.drawn.topLeft(), fit.scaledSize)).size();
    return {view, scaled, drawn.translated(-view.topLeft()), true};
}

QRect ImageView::coveredPixels(const QTransform& toDevice, const QRect& rect) {
    return coveredDevicePixels(
        toDevice.map(QPointF(rect.topLeft())),
        toDevice.map(QPointF(rect.topLeft() + QPoint(rect.width(), rect.height()))));
}

void ImageView::prepareScaled(const Layout& layout) {
    if (layout.drawn.isEmpty() || picture_.isNull()) {
        scaled_ = QImage();
    } else {
        // Fast transformation is nearest-neighbour: every drawn pixel is one picture pixel. A
        // picture decoded smaller than its full size is stretched the same way to the same
        // rectangle, so where the picture is held at full size nothing changes.
        // A picture held at the drawn size is drawn as it is, without a copy.
        const QImage scaled =
            picture_.size() == layout.scaledSize
                ? picture_
                : picture_.scaled(layout.scaledSize, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        scaled_ = scaled.size() == layout.drawn.size()
                      ? scaled
                      : scaled.copy(QRect(QPoint(0, 0), layout.drawn.size()));
    }
    scaledFor_ = layout.scaledSize;
    scaledDrawn_ = layout.drawn.size();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QTransform toDevice = painter.deviceTransform();
    const Layout laid = layout(toDevice);
    QRect area = rect();
    if (laid.device) {
        // Scaled: painted device pixel for pixel from the first one the view covers.
        painter.setWorldTransform(QTransform::fromTranslate(laid.area.x(), laid.area.y()) *
                                  toDevice.inverted());
        area = QRect(QPoint(0, 0), laid.area.size());
    }
    // Scaling happens once per picture and size, not on every repaint.
    if (scaledFor_ != laid.scaledSize || scaledDrawn_ != laid.drawn.size())
        prepareScaled(laid);
    const QRect drawn = scaled_.isNull() ? QRect() : laid.drawn;
    // The background goes only where the picture does not: each pixel is written once.
    for (const QRect& band : QRegion(area).subtracted(drawn))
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
