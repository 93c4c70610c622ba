#pragma once

#include "catalogue.h"

#include <QColor>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <array>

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

// Paints rays of light fanning down from origin (a sun behind clouds).
void paintSunBeams(QPainter& p, const QRectF& frame, QPointF origin, const QColor& colour,
                   Rng& rng);

// Brightens a round area as a light source would (screen blending).
void paintGlow(QPainter& p, QPointF centre, double radius, const QColor& colour, int alpha);
