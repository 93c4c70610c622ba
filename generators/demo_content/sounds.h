#pragma once

#include <vector>

class QDir;

// The background loop: interleaved stereo samples in [-1, 1] at 44.1 kHz, starting and ending
// in silence so that a restart joins without a click.
std::vector<float> renderMusicLoop();

// The hover cue: a soft, short mono tick.
std::vector<float> renderHoverTick();

// The click cue: a short wooden mono click.
std::vector<float> renderClick();

// Writes the background music and the hover and click cues into out; throws
// std::runtime_error when a file cannot be written.
void writeSounds(const QDir& out);
