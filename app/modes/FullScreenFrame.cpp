#include "app/modes/FullScreenFrame.h"

#include "app/MainWindow.h"
#include "app/modes/NativeWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>

double fullScreenScale(QSize screen, QSize design) {
    if (screen.isEmpty() || design.isEmpty())
        return 1.0;
    return std::min(double(screen.width()) / design.width(),
                    double(screen.height()) / design.height());
}

void FullScreenFrame::scaleToScreen(int& argc, char* argv[], QSize design) {
    QSize screen;
    {
        // The screen's size is known only to an application object; this one ends at once.
        QGuiApplication probe(argc, argv);
        if (const QScreen* primary = QGuiApplication::primaryScreen())
            screen = primary->size();
    }
    if (screen.isEmpty())
        return;
    // The screen's size already counts any factor the toolkit applies: this one comes on top.
    bool set = false;
    const double before = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    const double factor = (set && before > 0 ? before : 1.0) * fullScreenScale(screen, design);
    qputenv("QT_SCALE_FACTOR", QByteArray::number(factor, 'g', 17));
}

FullScreenFrame::FullScreenFrame(QWidget& design)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), design_(&design) {
    setObjectName("FullScreenFrame");
    setWindowTitle(design.windowTitle());
    // Around the design the screen is black, or the larger background where there is one:
    // painted here, every pixel.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_AlwaysShowToolTips);
    design.setParent(this);
    design.move(0, 0);
    design.installEventFilter(this);
    // Keys go to the design, where the program's keys are read.
    design.setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(&design);
}

FullScreenFrame::~FullScreenFrame() {
    if (design_) {
        design_->removeEventFilter(this);
        design_->setParent(nullptr);
    }
}

void FullScreenFrame::showOverScreen() {
    design_->show();
    // Without a window manager nothing answers the full-screen request: the size is set too.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        setGeometry(primary->geometry());
    showFullScreen();
    NativeWindow::coverScreenExactly(*this, Qt::black);
    design_->setFocus();
}

void FullScreenFrame::setSurroundings(const QImage& whole, QPoint designAt) {
    surroundings_ = whole;
    surroundingsDesignAt_ = designAt;
    update();
}

void FullScreenFrame::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    if (surroundings_.isNull() || !design_)
        return;
    // The picture's design part lies exactly under the design, one device pixel to each.
    const qreal ratio = surroundings_.devicePixelRatio();
    painter.drawImage(QPointF(design_->pos()) - QPointF(surroundingsDesignAt_) / ratio,
                      surroundings_);
}

void FullScreenFrame::closeUnlocked() {
    closingUnlocked_ = true;
    close();
}

bool FullScreenFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == design_ && event->type() == QEvent::Close) {
        // The design's own exit ends the run, unless the exit is locked; either way the design
        // itself stays shown inside the frame.
        event->ignore();
        if (!closeLocked_)
            QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FullScreenFrame::closeEvent(QCloseEvent* event) {
    if (closeLocked_ && !closingUnlocked_)
        event->ignore();
    else
        event->accept();
}

void FullScreenFrame::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    centreDesign();
}

void FullScreenFrame::centreDesign() {
    if (design_)
        design_->move(centredPosition(size(), design_->size()));
}
