#pragma once

#include "catalogue.h"

#include <QBrush>
#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>
#include <utility>

class QPainter;
class Rng;

// The light of a scene: sky colours, sun, haze and the colour cast on the land.
struct Atmosphere {
    enum class Clouds { None, Streaks, Puffs, Storm };

    QColor skyTop, skyMid, skyHorizon;
    QColor sun;    // colour of the sun and its glow
    QPointF sunAt; // fraction of the frame width and of the sky height
    bool sunVisible = false;
    QColor haze; // what distance fades the land into
    QColor tint; // colour cast of the light on the land
    double tintAmount = 0.0;
    double brightness = 1.0;
    Clouds clouds = Clouds::None;

    // A land colour seen in this light at a distance from 0 (near) to 1 (the far hills).
    QColor land(const QColor& base, double distance) const;
};

// The atmosphere of a mood.
Atmosphere atmosphereFor(Mood mood);

// Colours of grass, leaves and soil in a season.
struct Foliage {
    QColor grass, grassDry, leafDark, leafMid, leafLight, earth;
    std::array<QColor, 4> autumnLeaves;
    bool bare = false;
    bool autumn = false;

    // A leaf colour picked at random for this season.
    QColor leaf(Rng& rng) const;
};

// The foliage of a season.
Foliage foliageFor(Season season);

// A smooth skyline made of a few sine waves with random phases.
class Ridge {
public:
    Ridge(Rng& rng, double base, double amplitude, double wavelength);

    // Screen y of the crest at screen x.
    double at(double x) const;

    // The x in [x0, x1] where the crest is highest.
    double peakIn(double x0, double x1) const;

    // The land below the crest, down to the bottom of the frame.
    QPainterPath area(const QRectF& frame) const;

private:
    double base_, amplitude_;
    std::array<double, 4> wave_{}, phase_{}, weight_{};
};

// How a hill is dressed.
struct HillStyle {
    double distance = 0.5; // 0 near, 1 far
    bool fields = true;    // patchwork of vineyards, woods and crops
    double detail = 1.0;   // size of fields and trees relative to a 1024 px frame
    bool snow = false;
};

// Paints the sky of the frame down to horizonY (and below it, to be covered by the land).
void paintSky(QPainter& p, const QRectF& frame, double horizonY, const Atmosphere& a, Rng& rng);

// Paints one hill with its fields.
void paintHill(QPainter& p, const QRectF& frame, const Ridge& ridge, const HillStyle& style,
               const Atmosphere& a, const Foliage& f, Rng& rng);

// Paints a soft band of fog lying at y.
void paintFog(QPainter& p, const QRectF& frame, double y, double thickness, const QColor& colour,
              int alpha);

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

// Paints rays of light fanning down from origin (a sun behind clouds).
void paintSunBeams(QPainter& p, const QRectF& frame, QPointF origin, const QColor& colour,
                   Rng& rng);

// Brightens a round area as a light source would (screen blending).
void paintGlow(QPainter& p, QPointF centre, double radius, const QColor& colour, int alpha);
