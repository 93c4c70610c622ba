#pragma once

#include <QColor>
#include <QWidget>

// An opaque panel of one colour with a sunken two-pixel edge; its children are placed within
// the area inside the edge.
class BorderedPanel : public QWidget {
    Q_OBJECT

public:
    static constexpr int edge = 2;

    explicit BorderedPanel(QWidget* parent = nullptr);

    void setColour(const QColor& colour);

    // Places a child at a position within the area inside the edge.
    void placeInside(QWidget* child, const QRect& bounds);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor colour_ = Qt::white;
};
