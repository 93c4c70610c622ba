#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <vector>

class QFont;
class QPainter;
class QRectF;
class QString;
class Rng;

// Linear blend of two colours, t = 0 gives a, t = 1 gives b.
QColor mix(const QColor& a, const QColor& b, double t);

// The colour with its red, green and blue multiplied by factor (clamped).
QColor scaled(const QColor& c, double factor);

// The colour with the given alpha (0 to 255).
QColor withAlpha(QColor c, int alpha);

// A soft out-of-focus copy, made by shrinking and enlarging again (cheap and good enough for
// backdrops behind a sharp subject).
QImage softened(const QImage& image, int factor);

// Adds fine monochrome grain, which takes the computer-clean look off flat gradients.
void addGrain(QImage& image, Rng& rng, int amplitude);

// Darkens the corners of the frame, as a lens does.
void paintVignette(QPainter& p, const QRectF& frame, int strength);

// Fills text centred in box, one line per "\n". The glyphs are filled as outlines: glyph
// caches shared between painting threads can shade text differently from run to run.
void fillText(QPainter& p, const QRectF& box, const QFont& font, const QString& text,
              const QColor& colour);

// A gently curved stroke with round ends, for trunks, branches and vine stocks; bend moves the
// middle sideways by that fraction of the stroke's length.
void curvedStroke(QPainter& p, QPointF from, QPointF to, double bend, double width,
                  const QColor& colour);

// The places to draw a blob of radius r at on a repeating square tile of the given size: its
// own place and its copies beyond every edge it crosses, so the tile wraps without seams.
std::vector<QPointF> tileCopies(QPointF at, double r, int tile);
