#pragma once

#include "landscape.h"

#include <QColor>
#include <QPointF>

class QPainter;
class Rng;

// Paints a cypress standing at base; side is -1 or 1 for the sunlit side.
void paintCypress(QPainter& p, QPointF base, double height, const QColor& body, int side, Rng& rng);

// Paints an olive tree: gnarled trunk and a silvery crown.
void paintOliveTree(QPainter& p, QPointF base, double height, const Atmosphere& a, double distance,
                    Rng& rng);

// The look of the estate's stone farmhouse.
struct HouseLook {
    bool silhouette = false; // backlit: dark shape with lit windows
    bool windowsLit = false;
    bool detailed = false; // stones, shutters, door
};

// Paints the farmhouse with its tower; base is the bottom centre of the front wall, width the
// width of that wall.
void paintFarmhouse(QPainter& p, QPointF base, double width, const HouseLook& look,
                    const Atmosphere& a, double distance, Rng& rng);
