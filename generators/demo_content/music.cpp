#include "audio_file.h"
#include "rng.h"
#include "sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kBeat = 60.0 / 90.0; // 90 beats a minute
constexpr double kBar = 4.0 * kBeat;
constexpr int kBars = 12;
constexpr double kLength = kBars * kBar; // 32 seconds

// D major, I - vi - IV - V, four times three; the V at the end leads back to the I at the start.
struct Chord {
    int bass;
    std::array<int, 4> pad;
    std::array<int, 4> arpeggio; // root, third, fifth, octave
};
constexpr std::array<Chord, 4> kChords{{
    {38, {50, 57, 62, 66}, {62, 66, 69, 74}}, // D
    {35, {47, 54, 59, 62}, {59, 62, 66, 71}}, // B minor
    {43, {55, 59, 62, 67}, {55, 59, 62, 67}}, // G
    {45, {52, 57, 61, 64}, {57, 61, 64, 69}}, // A
}};
constexpr std::array<int, 8> kPattern{0, 2, 3, 1, 3, 2, 1, 2};

struct Note {
    int bar;
    double beat;
    double beats;
    int midi;
};
// The tune, one line per bar: bar, beat, length in beats, MIDI note.
constexpr std::array<Note, 42> kMelody{{
    {0, 0, 2, 78},    {0, 2, 1, 76},      {0, 3, 1, 74},                      // D
    {1, 0, 1.5, 74},  {1, 1.5, 0.5, 73},  {1, 2, 2, 71},                      // B minor
    {2, 0, 1, 71},    {2, 1, 1, 74},      {2, 2, 1.5, 79}, {2, 3.5, 0.5, 78}, // G
    {3, 0, 2, 76},    {3, 2, 1, 73},      {3, 3, 1, 69},                      // A
    {4, 0, 1.5, 81},  {4, 1.5, 0.5, 78},  {4, 2, 1, 74},   {4, 3, 1, 78},     // D
    {5, 0, 2, 78},    {5, 2, 1, 74},      {5, 3, 1, 71},                      // B minor
    {6, 0, 1, 74},    {6, 1, 1, 76},      {6, 2, 1, 79},   {6, 3, 1, 83},     // G
    {7, 0, 2, 81},    {7, 2, 1, 79},      {7, 3, 1, 76},                      // A
    {8, 0, 1, 78},    {8, 1, 1, 81},      {8, 2, 1, 78},   {8, 3, 1, 74},     // D
    {9, 0, 1, 71},    {9, 1, 1, 74},      {9, 2, 2, 78},                      // B minor
    {10, 0, 1.5, 79}, {10, 1.5, 0.5, 78}, {10, 2, 1, 76},  {10, 3, 1, 74},    // G
    {11, 0, 2, 73},   {11, 2, 1, 76}, // A, ending open towards the D at the start
}};

double hz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

// Equal-power gains for a place between -1 (left) and 1 (right).
struct Pan {
    double left, right;

    explicit Pan(double place)
        : left(std::cos((place + 1.0) * std::numbers::pi / 4.0)),
          right(std::sin((place + 1.0) * std::numbers::pi / 4.0)) {}
};

// A stereo bus of the whole loop.
struct Bus {
    std::vector<float> left, right;

    explicit Bus(std::size_t frames) : left(frames), right(frames) {}

    // Adds a sample at frame i at the given place.
    void add(long i, double value, const Pan& pan) {
        if (i < 0 || i >= static_cast<long>(left.size())) {
            return;
        }
        left[static_cast<std::size_t>(i)] += static_cast<float>(value * pan.left);
        right[static_cast<std::size_t>(i)] += static_cast<float>(value * pan.right);
    }
};

long frameAt(double seconds) {
    return std::lround(seconds * kSampleRate);
}

// One period of a sine: oscillators read it instead of calling sin for every sample.
const std::vector<float>& sineTable() {
    static const std::vector<float> table = [] {
        std::vector<float> t(4096);
        for (std::size_t i = 0; i < t.size(); ++i) {
            t[i] = static_cast<float>(
                std::sin(kTwoPi * static_cast<double>(i) / static_cast<double>(t.size())));
        }
        return t;
    }();
    return table;
}

// One period of a mellow sawtooth: few, quickly falling harmonics.
std::vector<float> padTable() {
    std::vector<float> table(4096);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const double x = static_cast<double>(i) / table.size();
        double s = 0.0;
        for (int k = 1; k <= 7; ++k) {
            s += std::sin(kTwoPi * k * x) / std::pow(k, 1.8);
        }
        table[i] = static_cast<float>(s / 1.4);
    }
    return table;
}

// Reads the table at a phase in [0, 1), interpolating; the size is a power of two.
float lookup(const std::vector<float>& table, double phase) {
    const double pos = phase * static_cast<double>(table.size());
    const auto i = static_cast<std::size_t>(pos);
    const auto frac = static_cast<float>(pos - static_cast<double>(i));
    const std::size_t mask = table.size() - 1;
    return table[i & mask] + (table[(i + 1) & mask] - table[i & mask]) * frac;
}

// A held chord tone: slow swell, two slightly detuned voices spread left and right.
void addPad(Bus& bus, const std::vector<float>& table, double start, double end, int midi,
            double level) {
    const double attack = 0.6;
    const double release = 1.0;
    const double f = hz(midi);
    double phaseA = 0.0;
    double phaseB = 0.37;
    const double stepA = f * 1.0025 / kSampleRate;
    const double stepB = f * 0.9975 / kSampleRate;
    const Pan left(-0.45);
    const Pan right(0.45);
    const long last = frameAt(end + release);
    for (long i = frameAt(start); i < last; ++i) {
        const double t = static_cast<double>(i) / kSampleRate - start;
        const double rise = std::min(1.0, t / attack);
        double env = rise * rise * (3.0 - 2.0 * rise);
        if (t > end - start) {
            const double fall = std::max(0.0, 1.0 - (t - (end - start)) / release);
            env *= fall * fall;
        }
        bus.add(i, level * env * lookup(table, phaseA), left);
        bus.add(i, level * env * lookup(table, phaseB), right);
        phaseA += stepA;
        phaseA -= std::floor(phaseA);
        phaseB += stepB;
        phaseB -= std::floor(phaseB);
    }
}

// A plucked string (Karplus-Strong) with a fractional delay, so it stays in tune with the pad.
void addPluck(Bus& bus, double start, int midi, double level, const Pan& pan, Rng& rng) {
    const double f = hz(midi);
    const double period = kSampleRate / f;
    const double ringSeconds = 1.8;
    const double loss = std::pow(10.0, -3.0 / (2.2 * f)); // about 2.2 s to fade by 60 dB
    std::vector<double> line(8192, 0.0);
    const std::size_t mask = line.size() - 1;
    auto read = [&](double back, std::size_t now) {
        const double pos = static_cast<double>(now) - back + line.size();
        const auto i = static_cast<std::size_t>(pos);
        const double frac = pos - std::floor(pos);
        return line[i & mask] * (1.0 - frac) + line[(i + 1) & mask] * frac;
    };
    double soft = 0.0;
    const long first = frameAt(start);
    const long count = frameAt(ringSeconds);
    for (long n = 0; n < count; ++n) {
        const auto now = static_cast<std::size_t>(n);
        double excite = 0.0;
        if (n < static_cast<long>(period)) {
            soft += 0.5 * (rng.uniform(-1.0, 1.0) - soft); // a soft pick: smoothed noise
            excite = soft;
        }
        const double back = period - 0.5;
        const double y = excite + loss * 0.5 * (read(back, now) + read(back + 1.0, now));
        line[now & mask] = y;
        const double tail =
            std::clamp((ringSeconds - static_cast<double>(n) / kSampleRate) / 0.15, 0.0, 1.0);
        bus.add(first + n, level * y * tail, pan);
    }
}

// A round bass note: sine with a touch of its octave, quick attack, slow decay.
void addBass(Bus& bus, double start, double beats, int midi, double level) {
    const std::vector<float>& sine = sineTable();
    const double step = hz(midi) / kSampleRate;
    const Pan centre(0.0);
    const double length = beats * kBeat;
    const double decay = std::exp(-1.0 / (1.3 * kSampleRate));
    double fall = 1.0;
    double phase = 0.0;
    const long last = frameAt(start + length + 0.12);
    for (long i = frameAt(start); i < last; ++i) {
        const double t = static_cast<double>(i) / kSampleRate - start;
        double env = std::min(1.0, t / 0.012) * fall;
        if (t > length) {
            env *= std::max(0.0, 1.0 - (t - length) / 0.12);
        }
        const double s = lookup(sine, phase) + 0.22 * lookup(sine, std::fmod(2.0 * phase, 1.0)) +
                         0.06 * lookup(sine, std::fmod(3.0 * phase, 1.0));
        bus.add(i, level * env * s, centre);
        phase += step;
        phase -= std::floor(phase);
        fall *= decay;
    }
}

// The tune: a soft flute-like tone with a late, gentle vibrato.
void addMelodyNote(Bus& bus, double start, double length, int midi, double level) {
    const std::vector<float>& sine = sineTable();
    const double f = hz(midi);
    const Pan place(0.2);
    const double release = 0.3;
    double phase = 0.0;
    const long last = frameAt(start + length + release);
    for (long i = frameAt(start); i < last; ++i) {
        const double t = static_cast<double>(i) / kSampleRate - start;
        double env = std::min(1.0, t / 0.05);
        env *= 0.75 + 0.25 * std::exp(-t / 0.25);
        if (t > length) {
            env *= std::max(0.0, 1.0 - (t - length) / release);
        }
        const double wobble = lookup(sine, std::fmod(5.0 * t, 1.0));
        const double vibrato = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.25) / 0.3) * wobble;
        phase += f * vibrato / kSampleRate;
        phase -= std::floor(phase);
        const double s = lookup(sine, phase) + 0.18 * lookup(sine, std::fmod(2.0 * phase, 1.0)) +
                         0.05 * lookup(sine, std::fmod(3.0 * phase, 1.0));
        bus.add(i, level * env * s, place);
    }
}

// A small room: Schroeder reverberator, four damped combs and two all-passes per side.
class Reverb {
public:
    explicit Reverb(int spread) {
        for (const int d : {1116, 1188, 1277, 1356}) {
            combs_.push_back({std::vector<float>(static_cast<std::size_t>(d + spread)), 0, 0.0f});
        }
        for (const int d : {556, 441}) {
            allpasses_.push_back(
                {std::vector<float>(static_cast<std::size_t>(d + spread)), 0, 0.0f});
        }
    }

    float process(float in) {
        float out = 0.0f;
        for (Line& c : combs_) {
            const float delayed = c.buffer[c.index];
            c.state = delayed * 0.65f + c.state * 0.35f; // damping
            c.buffer[c.index] = in + c.state * 0.8f;
            if (++c.index == c.buffer.size()) {
                c.index = 0;
            }
            out += delayed * 0.25f;
        }
        for (Line& a : allpasses_) {
            const float delayed = a.buffer[a.index];
            a.buffer[a.index] = out + delayed * 0.5f;
            if (++a.index == a.buffer.size()) {
                a.index = 0;
            }
            out = delayed - out;
        }
        return out;
    }

private:
    struct Line {
        std::vector<float> buffer;
        std::size_t index;
        float state;
    };
    std::vector<Line> combs_;
    std::vector<Line> allpasses_;
};

} // namespace

std::vector<float> renderMusicLoop() {
    const auto frames = static_cast<std::size_t>(frameAt(kLength));
    Bus bus(frames);
    Rng rng(90);
    const std::vector<float> table = padTable();

    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& chord = kChords[static_cast<std::size_t>(bar % 4)];
        const double start = bar * kBar;
        const bool last = bar == kBars - 1;
        // The last chord dies away before the end, so the file ends in silence.
        const double padEnd = last ? kLength - 1.7 : start + kBar + 0.15;
        for (const int midi : chord.pad) {
            addPad(bus, table, start, padEnd, midi, 0.045);
        }
        addBass(bus, start, 2.0, chord.bass, 0.2);
        if (!last) {
            addBass(bus, start + 2.0 * kBeat, 2.0, chord.bass, 0.15);
        }
        const int plucks = last ? 5 : 8;
        for (int k = 0; k < plucks; ++k) {
            const int midi =
                chord.arpeggio[static_cast<std::size_t>(kPattern[static_cast<std::size_t>(k)])];
            const double accent = k % 2 == 0 ? 1.0 : 0.75;
            addPluck(bus, start + k * kBeat / 2.0, midi, 0.11 * accent, Pan(-0.35), rng);
        }
    }
    for (const Note& n : kMelody) {
        addMelodyNote(bus, n.bar * kBar + n.beat * kBeat, n.beats * kBeat * 0.92, n.midi, 0.085);
    }

    Reverb roomLeft(0);
    Reverb roomRight(23);
    std::vector<float> out(frames * 2);
    double peak = 0.0;
    for (std::size_t i = 0; i < frames; ++i) {
        const float send = 0.25f * (bus.left[i] + bus.right[i]);
        const double t = static_cast<double>(i) / kSampleRate;
        // Raised-cosine fades: 10 ms in, 1.2 s out; both ends are exact silence.
        double gain = 1.0;
        if (t < 0.01) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * t / 0.01);
        }
        if (t > kLength - 1.2) {
            gain *= 0.5 - 0.5 * std::cos(std::numbers::pi * (kLength - t) / 1.2);
        }
        out[2 * i] = static_cast<float>((bus.left[i] + roomLeft.process(send)) * gain);
        out[2 * i + 1] = static_cast<float>((bus.right[i] + roomRight.process(send)) * gain);
        peak = std::max({peak, std::abs(static_cast<double>(out[2 * i])),
                         std::abs(static_cast<double>(out[2 * i + 1]))});
    }
    // Peaks at -6 dBFS: present, never harsh.
    const auto scale = static_cast<float>(0.5 / peak);
    for (float& s : out) {
        s *= scale;
    }
    return out;
}
