#pragma once

#include "landscape.h"

#include <QBrush>
#include <QColor>
#include <QPointF>
#include <QRectF>
#include <utility>

class QPainter;
class Rng;

// Rows of vines seen in perspective from a point between two rows.
class VineyardView {
public:
    VineyardView(const QRectF& frame, double horizonY, double vanishX);

    // Screen point of a point in metres: x across the rows, y up, z away from the eye.
    QPointF project(double x, double y, double z) const;

    // Pixels per metre at depth z.
    double scaleAt(double z) const { return focal_ / z; }

    double rowSpacing = 2.5;
    double lateral = 1.25; // the eye's position across the rows
    double skew = 0.0;     // rows turned away from the line of sight: sideways metres per metre
    double eye = 1.9;
    double foliageTop = 1.75;
    double foliageBottom = 0.55;
    int rowsEachSide = 8;
    bool grapes = false;
    QColor grapeColour{58, 36, 72};
    double youngVines = 0.0; // 0 full grown, 1 freshly planted

    // Paints the field below farEdge: ground, rows, posts and leaves.
    void paint(QPainter& p, const Ridge& farEdge, const Atmosphere& a, const Foliage& f,
               Rng& rng) const;

private:
    // The nearest depth worth drawing for a row at x: nearer points fall far outside the frame,
    // and huge coordinates make the rasteriser slow.
    double nearestDepth(double x) const;

    // First and last row number to draw.
    std::pair<int, int> rowRange() const;

    void paintGround(QPainter& p, const Atmosphere& a, const Foliage& f, Rng& rng) const;
    void paintRow(QPainter& p, double x, const QBrush& leaves, const Atmosphere& a,
                  const Foliage& f, Rng& rng) const;
    void paintBareRow(QPainter& p, double x, const Atmosphere& a, const Foliage& f, Rng& rng) const;

    QRectF frame_;
    double horizonY_, vanishX_, focal_;
};

// Paints a vine leaf; angle in degrees, 0 with the tip up.
void paintVineLeaf(QPainter& p, QPointF centre, double radius, double angle, const QColor& colour);

// Paints a bunch of grapes hanging from top.
// unripe is the share of berries still green, as while the grapes turn colour.
void paintGrapeBunch(QPainter& p, QPointF top, double length, double berry, const QColor& colour,
                     Rng& rng, bool bloom = true, double unripe = 0.0);
