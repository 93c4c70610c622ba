/*
 * Reduces pictures to 8-bit images with a colour table. The palette is either computed from three
 * fixed colours or found by counting an image's own colours and cutting them into boxes;
 * toIndexed() then maps an image onto the palette it is given. Entry 0 is the key in both
 * palettes, so the search for a nearest match starts after it. Both image functions convert to
 * ARGB32 first, so colours are compared with straight, not premultiplied, alpha.
 */
#include "IndexedImage.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Magenta and yellow have to equal keyColour and tileColour in Pictures.cpp: toIndexed()
// recognises the key ground by exact equality.
constexpr QRgb magenta = 0xFFFF00FF;
constexpr QRgb yellow = 0xFFFFFF80;
constexpr QRgb black = 0xFF000000;

using Channels = std::array<int, 4>;

Channels channels(QRgb colour) {
    return {qRed(colour), qGreen(colour), qBlue(colour), qAlpha(colour)};
}

QRgb blend(QRgb from, QRgb to, double t) {
    // Adding 0.5 before the cast rounds to the nearest whole value, as the blend is never
    // negative. Halfway from yellow to magenta, blue runs from 128 to 255: 191.5 + 0.5 gives 192.
    const auto mix = [t](int a, int b) { return static_cast<int>(a + (b - a) * t + 0.5); };
    return qRgba(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)),
                 mix(qBlue(from), qBlue(to)), mix(qAlpha(from), qAlpha(to)));
}

// Steps strictly between the two ends, which are already in the palette.
void appendRamp(QList<QRgb>& palette, QRgb from, QRgb to, int steps) {
    for (int k = 1; k < steps; ++k)
        palette.append(blend(from, to, static_cast<double>(k) / steps));
}

// Alpha counts as much as a colour channel. The largest possible sum, 4 * 255 * 255 = 260100, fits
// an int easily.
int distanceSquared(const Channels& a, const Channels& b) {
    int sum = 0;
    for (int c = 0; c < 4; ++c)
        sum += (a[c] - b[c]) * (a[c] - b[c]);
    return sum;
}

struct Sample {
    Channels value;
    int count;
};

// A group of distinct colours with their pixel counts, which ends up as one palette entry.
// widest() and mean() need at least one sample, split() at least two.
struct Box {
    std::vector<Sample> samples;

    int population() const {
        int total = 0;
        for (const Sample& s : samples)
            total += s.count;
        return total;
    }

    // The channel with the widest spread and that spread.
    std::pair<int, int> widest() const {
        int bestChannel = 0;
        // Starting below zero lets a box of a single colour still report channel 0 with a spread
        // of 0; on a tie the earlier channel wins.
        int bestRange = -1;
        for (int c = 0; c < 4; ++c) {
            const auto [lo, hi] = std::minmax_element(
                samples.begin(), samples.end(),
                [c](const Sample& a, const Sample& b) { return a.value[c] < b.value[c]; });
            if (hi->value[c] - lo->value[c] > bestRange) {
                bestRange = hi->value[c] - lo->value[c];
                bestChannel = c;
            }
        }
        return {bestChannel, bestRange};
    }

    // Averages each channel weighted by pixel count. Since adaptivePalette() collects no colour of
    // alpha 0, the mean alpha is at least 1 and entry 0 stays the only fully transparent one.
    QRgb mean() const {
        std::array<double, 4> sum{};
        double total = 0;
        for (const Sample& s : samples) {
            for (int c = 0; c < 4; ++c)
                sum[c] += static_cast<double>(s.value[c]) * s.count;
            total += s.count;
        }
        const auto channel = [&](int c) { return static_cast<int>(sum[c] / total + 0.5); };
        return qRgba(channel(0), channel(1), channel(2), channel(3));
    }
};

// Splits at the weighted median of the widest channel.
std::pair<Box, Box> split(Box box) {
    const int channel = box.widest().first;
    std::sort(box.samples.begin(), box.samples.end(), [channel](const Sample& a, const Sample& b) {
        return a.value[channel] < b.value[channel];
    });
    const int half = box.population() / 2;
    int seen = 0;
    std::size_t cut = 1;
    // Samples before cut go to the low box. Counts of 5, 1, 1, 1 have a half of 4, which the first
    // sample already reaches, so cut stays 1.
    for (; cut < box.samples.size(); ++cut) {
        seen += box.samples[cut - 1].count;
        if (seen >= half)
            break;
    }
    // Keeps both boxes filled when the weight sits at the end: counts of 1, 1, 1, 5 run the loop
    // out at cut 4, and the clamp brings it back to 3.
    cut = std::clamp<std::size_t>(cut, 1, box.samples.size() - 1);
    Box low{{box.samples.begin(), box.samples.begin() + static_cast<std::ptrdiff_t>(cut)}};
    Box high{{box.samples.begin() + static_cast<std::ptrdiff_t>(cut), box.samples.end()}};
    return {low, high};
}

} // namespace

QList<QRgb> buttonPalette() {
    // Three ends plus 63, 127 and 31 blends make 224 entries, which fits the 256 that an 8-bit
    // index can address.
    QList<QRgb> palette{magenta, yellow, black};
    appendRamp(palette, yellow, magenta, 64);
    appendRamp(palette, yellow, black, 128);
    appendRamp(palette, magenta, black, 32);
    return palette;
}

QList<QRgb> adaptivePalette(const QImage& image, int maxColours) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // A map sorted by colour value, so the same image gives the same palette in the same order.
    std::map<QRgb, int> histogram;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                ++histogram[line[x]];
        }
    }

    QList<QRgb> palette{qRgba(0, 0, 0, 0)};
    // Strictly fewer, because entry 0 takes one place: with maxColours 256, up to 255 colours are
    // kept exactly and 256 go to the median cut.
    if (static_cast<int>(histogram.size()) < maxColours) {
        for (const auto& entry : histogram)
            palette.append(entry.first);
        return palette;
    }

    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : histogram)
        boxes.front().samples.push_back({channels(colour), count});
    while (static_cast<int>(boxes.size()) < maxColours - 1) {
        // Split where the spread weighs most, so large smooth areas keep their gradients.
        auto target = boxes.end();
        double bestScore = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->samples.size() < 2)
                continue;
            const double score = static_cast<double>(it->widest().second) * it->population();
            if (score > bestScore) {
                bestScore = score;
                target = it;
            }
        }
        if (target == boxes.end())
            break;
        // The low half must be stored before push_back(), which may move the vector's storage and
        // leave target dangling.
        auto [low, high] = split(std::move(*target));
        *target = std::move(low);
        boxes.push_back(std::move(high));
    }
    for (const Box& box : boxes)
        palette.append(box.mean());
    return palette;
}

QImage toIndexed(const QImage& image, const QList<QRgb>& palette, int* worstError) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    QImage indexed(argb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    std::vector<Channels> entries;
    for (QRgb colour : palette)
        entries.push_back(channels(colour));

    int worst = 0;
    // Remembers the entry found for each colour, so the palette is searched once per distinct
    // colour. The error needs measuring only then too, as equal colours miss by the same amount.
    std::map<QRgb, int> chosen;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        uchar* target = indexed.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb colour = source[x];
            auto known = chosen.find(colour);
            if (known == chosen.end()) {
                int best = 0;
                // Under a transparent key, every pixel of alpha 0 counts as the key, whatever its
                // red, green and blue hold.
                const bool key = colour == palette.front() ||
                                 (qAlpha(colour) == 0 && qAlpha(palette.front()) == 0);
                if (!key) {
                    const Channels value = channels(colour);
                    int bestDistance = -1;
                    // Starting at 1 keeps near misses off the key: with the button palette, (255,
                    // 1, 255) goes to the blend (255, 4, 253) at entry 65, for a worst channel
                    // error of 3.
                    for (int i = 1; i < static_cast<int>(entries.size()); ++i) {
                        const int d = distanceSquared(value, entries[static_cast<std::size_t>(i)]);
                        if (bestDistance < 0 || d < bestDistance) {
                            bestDistance = d;
                            best = i;
                        }
                    }
                    for (int c = 0; c < 4; ++c)
                        worst = std::max(
                            worst, std::abs(value[c] - entries[static_cast<std::size_t>(best)][c]));
                }
                known = chosen.emplace(colour, best).first;
            }
            target[x] = static_cast<uchar>(known->second);
        }
    }
    if (worstError)
        *worstError = worst;
    return indexed;
}
