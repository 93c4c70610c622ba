/*
 * Synthesises two short struck cues from decaying sine waves and noise, then writes them next to
 * the loop from renderMusicLoop. Both cues go through strike, which builds the samples as floats
 * and scales them to a chosen peak; writeSounds converts them to 16-bit PCM and picks the
 * container for each file.
 */
#include "audio_file.h"
#include "content/ContentPaths.h"
#include "rng.h"
#include "sounds.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Partial {
    double hz;
    // Time for the amplitude to fall to 1/e, about 37 percent, not to silence.
    double decay; // seconds
    // Relative to the other partials and the noise only, because strike rescales the finished sum.
    double level;
};

// A struck sound: decaying partials plus a short burst of softened noise, with a tiny attack
// ramp and a fade at the end so neither edge clicks on its own.
std::vector<float> strike(double seconds, std::initializer_list<Partial> partials,
                          double noiseDecay, double noiseLevel, double peak, std::uint64_t seed) {
    const int length = static_cast<int>(std::lround(seconds * kSampleRate));
    std::vector<float> out(static_cast<std::size_t>(length));
    Rng rng(seed);
    double smooth = 0.0;
    for (int i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        double s = 0.0;
        for (const Partial& p : partials) {
            s += p.level * std::sin(kTwoPi * p.hz * t) * std::exp(-t / p.decay);
        }
        // One-pole low-pass: each sample moves 35 percent of the way to a new random value, which
        // takes the harsh top off the noise.
        smooth += 0.35 * (rng.uniform(-1.0, 1.0) - smooth);
        s += noiseLevel * smooth * std::exp(-t / noiseDecay);
        const double attack = std::min(1.0, t / 0.0004);
        const double tail = std::clamp((seconds - t) / 0.006, 0.0, 1.0);
        out[static_cast<std::size_t>(i)] = static_cast<float>(s * attack * tail);
    }
    // Measures the larger swing of either sign. Extremes of 0.4 and -0.8 with peak 0.5 become 0.25
    // and -0.5.
    const float top = std::max(*std::max_element(out.begin(), out.end()),
                               -*std::min_element(out.begin(), out.end()));
    for (float& s : out) {
        s = s / top * static_cast<float>(peak);
    }
    return out;
}

} // namespace

std::vector<float> renderHoverTick() {
    return strike(0.05, {{3000.0, 0.004, 0.6}, {1500.0, 0.009, 0.4}}, 0.0015, 0.3, 0.18, 11);
}

std::vector<float> renderClick() {
    return strike(0.1, {{1100.0, 0.014, 0.6}, {2300.0, 0.006, 0.3}, {520.0, 0.028, 0.45}}, 0.002,
                  0.5, 0.5, 23);
}

void writeSounds(const QDir& out) {
    const QString folder =
        QString::fromStdString(std::string(content::folderName(content::kBackgroundMusic)));
    // mkpath also succeeds when the folder already exists, so a repeated run passes.
    if (!out.mkpath(folder)) {
        throw std::runtime_error("cannot create " + out.filePath(folder).toStdString());
    }
    const auto path = [&](std::string_view relative) {
        return out.filePath(QString::fromStdString(content::withSlashes(relative)));
    };
    writeAudio(path(content::kBackgroundMusic), AudioContainer::Wav, 2, toPcm16(renderMusicLoop()));
    writeAudio(path(content::kHoverSound), AudioContainer::Wav, 1, toPcm16(renderHoverTick()));
    writeAudio(path(content::kClickSound), AudioContainer::Mp3, 1, toPcm16(renderClick()));
}
