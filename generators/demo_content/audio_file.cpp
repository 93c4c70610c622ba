#include "audio_file.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <sndfile.h>
#include <stdexcept>

void writeAudio(const QString& path, AudioContainer container, int channels,
                const std::vector<std::int16_t>& samples) {
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = channels;
    info.format = container == AudioContainer::Wav ? (SF_FORMAT_WAV | SF_FORMAT_PCM_16)
                                                   : (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III);
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (file == nullptr) {
        throw std::runtime_error("cannot create " + path.toStdString() + ": " +
                                 sf_strerror(nullptr));
    }
    if (container == AudioContainer::Mp3) {
        // Constant bit rate: the plainest stream for older players, which may not read the
        // header of a variable-rate file.
        int mode = SF_BITRATE_MODE_CONSTANT;
        double level = 0.5;
        sf_command(file, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    }
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const sf_count_t written = sf_writef_short(file, samples.data(), frames);
    const std::string error = sf_strerror(file);
    const int closed = sf_close(file);
    if (written != frames || closed != 0) {
        throw std::runtime_error("cannot write " + path.toStdString() + ": " + error);
    }
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
        return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    });
    return pcm;
}
