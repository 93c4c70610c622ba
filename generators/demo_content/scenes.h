#pragma once

#include "catalogue.h"

class QPainter;
class QRectF;
class Rng;

// Each painter fills the frame with one kind of scene; the entry's mood, season and variant
// choose its light and composition, and rng (seeded from the photo number) everything else.

// Layered hills with fields, the estate on a ridge, cypresses framing the view.
void paintPanorama(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// Rows of vines running into the distance; harvest adds picking crates between the rows.
void paintVineyardScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng,
                        bool harvest);

// An olive grove (variant 1 with picking nets), or olive trees above young vines (variant 2).
void paintOlives(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// The stone farmhouse close by, or seen across the young vineyard (variant 3).
void paintFarmhouseScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// A road lined with cypresses, or a single cypress on the skyline (variant 1).
void paintCypressScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// Bunches of grapes on the vine against the vineyard out of focus.
void paintGrapesScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// Barrels: stacked under a brick vault, along a corridor, or as two great casks.
void paintCellarScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// The estate's bottles: alone, in a row, racked, outdoors, or the magnum in its case.
void paintBottlesScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);

// Glasses and bottles on a table: in the cellar, on the terrace, a single glass, dessert wine.
void paintTastingScene(QPainter& p, const QRectF& frame, const PhotoEntry& e, Rng& rng);
