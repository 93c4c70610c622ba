#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;
class Rng;
class VineyardView;

// The estate's wines, each with its bottle and colour.
enum class Wine { Rosso, Riserva, Bianco, Rosato, VinSanto };

// Colour of a wine in the glass.
QColor wineColour(Wine wine);

// Paints a bottle standing on base (bottom centre); width scales the body for half bottles and
// magnums.
void paintBottle(QPainter& p, QPointF base, double height, Wine wine, double width = 1.0);

// Paints a stemmed glass filled to fill (0 to 1 of the bowl); small gives the short glass of
// dessert wine.
void paintWineGlass(QPainter& p, QPointF base, double height, const QColor& wine, double fill,
                    bool small = false);

// Paints the head of a barrel lying towards the eye, with an optional chalk note.
void paintBarrelHead(QPainter& p, QPointF centre, double radius, const QColor& wood, Rng& rng,
                     const QString& chalk = {});

// Paints a plank surface (table top or floor) filling area, planks getting wider towards the
// bottom as they come nearer.
void paintPlanks(QPainter& p, const QRectF& area, const QColor& wood, Rng& rng);

// Paints bricks filling area.
void paintBricks(QPainter& p, const QRectF& area, const QColor& brick, double brickHeight,
                 Rng& rng);

// Paints a picking crate full of grapes on the ground of a vineyard view at x, z (metres).
void paintCrate(QPainter& p, const VineyardView& view, double x, double z, const QColor& crate,
                const QColor& grapes, Rng& rng);

// Paints one almond biscuit slice.
void paintCantuccio(QPainter& p, QPointF centre, double length, double angle, Rng& rng);

// Paints bokeh: out-of-focus round lights of the given colour.
void paintBokeh(QPainter& p, const QRectF& area, const QColor& colour, int count, double radius,
                Rng& rng);
