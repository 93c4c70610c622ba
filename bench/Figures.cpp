#include "bench/Figures.h"

#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/MainWindow.h"
#include "app/album/ImageView.h"
#include "app/panels/GlassPanel.h"
#include "bench/Baseline.h"
#include "bench/Inputs.h"
#include "sound/AudioDevice.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace figures {

namespace {

using inputs::PhotoKind;

// The window started as the program entry starts it, every error box counted instead of shown.
class Window {
public:
    explicit Window(const std::string& folder) {
        ExceptionDisplay::setPresenter(
            [this](const QString&, const QString& text) { errors_.push_back(text.toStdString()); });
        frm_ = std::make_unique<TFrmMain>(folder);
        runGuarded([&] { frm_->FormCreate(); });
        frm_->showAtStart();
        if (!QTest::qWaitForWindowExposed(frm_.get()) ||
            !QTest::qWaitFor([this] { return frm_->CntAlbum != nullptr; }))
            throw std::runtime_error("the window was never shown");
    }
    ~Window() { ExceptionDisplay::setPresenter({}); }
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    TFrmMain& operator*() { return *frm_; }
    TFrmMain* operator->() { return frm_.get(); }

    ImageView* slot(int number) const {
        return frm_->findChild<ImageView*>(QStringLiteral("ImageEnView%1").arg(number));
    }

    // Lets every pending paint happen.
    void settle() { QApplication::processEvents(); }

    // True (and the benchmark marked) when an error box would have shown.
    bool failed(benchmark::State& state) const {
        if (errors_.empty())
            return false;
        state.SkipWithError(errors_.front().c_str());
        return true;
    }

private:
    std::vector<std::string> errors_;
    std::unique_ptr<TFrmMain> frm_;
};

void baselineDecode(benchmark::State& state, const PhotoKind* kind) {
    const QByteArray jpeg = inputs::bytes(inputs::photo(*kind));
    std::vector<std::uint8_t> rgb;
    for (auto _ : state) {
        decodeBaseline(jpeg, rgb);
        benchmark::DoNotOptimize(rgb.data());
    }
}

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Times the subject and its baseline by turns, so that a change in what else the machine runs
// falls on both alike. The iteration time is the subject's; the counter "baseline_ms" holds the
// baseline's mean. Work on one thread is timed by the thread's processor time, work spread over
// threads by the wall clock.
void paired(benchmark::State& state, const std::function<void()>& subject,
            const std::function<void()>& baseline, bool wall,
            const std::function<void()>& untimed = {}) {
    const clockid_t clock = wall ? CLOCK_MONOTONIC : CLOCK_THREAD_CPUTIME_ID;
    double baselineSeconds = 0;
    for (auto _ : state) {
        const double start = secondsOf(clock);
        baseline();
        const double middle = secondsOf(clock);
        subject();
        state.SetIterationTime(secondsOf(clock) - middle);
        baselineSeconds += middle - start;
        if (untimed)
            untimed();
    }
    state.counters["baseline_ms"] =
        benchmark::Counter(baselineSeconds * 1000, benchmark::Counter::kAvgIterations);
}

void programLoad(benchmark::State& state, const PhotoKind* kind) {
    const std::string path = inputs::photo(*kind);
    const QByteArray jpeg = inputs::bytes(path);
    std::vector<std::uint8_t> rgb;
    ImageView view;
    view.resize(641, 481);
    // Both keep their memory from run to run; the first run, which asks for it, is not timed.
    view.loadJpeg(path);
    decodeBaseline(jpeg, rgb);
    paired(
        state,
        [&] {
            if (view.loadJpeg(path) != JpegLoadResult::Loaded)
                state.SkipWithError("the picture did not load");
        },
        [&] { decodeBaseline(jpeg, rgb); }, true);
}

void pageFill(benchmark::State& state, const PhotoKind* thumbnails) {
    Window window(inputs::contentFolder(thumbnails == &inputs::kThumbnail ? "small" : "careless",
                                        *thumbnails));
    const QByteArray jpeg = inputs::bytes(inputs::photo(*thumbnails));
    std::vector<std::uint8_t> rgb;
    window->ImgAlbumClick();
    window.settle();
    paired(
        state, [&] { window->LoadAlbumPage(1); },
        [&] {
            for (int slot = 0; slot < 15; ++slot)
                decodeBaseline(jpeg, rgb);
        },
        true, [&] { window.settle(); });
    window.failed(state);
}

// The zoom view open over photo 185, the 24-megapixel picture.
void openZoom(Window& window) {
    window->ImgAlbumClick();
    window.settle();
    window->ImageEnViewClick(window.slot(1));
    window.settle();
}

void zoom(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    const QByteArray jpeg = inputs::bytes(inputs::photo(inputs::kPhoto24));
    std::vector<std::uint8_t> rgb;
    openZoom(window);
    paired(
        state,
        [&] {
            window->ShowZoomPhoto();
            window->ImgZoom->repaint();
        },
        [&] { decodeBaseline(jpeg, rgb); }, true);
    window.failed(state);
}

void repaintZoom(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    openZoom(window);
    for (auto _ : state)
        window->ImgZoom->repaint();
    window.failed(state);
}

void repaintAlbum(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    window->ImgAlbumClick();
    window.settle();
    for (auto _ : state)
        window->CntAlbum->repaint();
    window.failed(state);
}

void glassPanel(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    window->ImgAlbumClick();
    window.settle();
    QImage target(window->CntAlbum->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        window->CntAlbum->render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["pixels"] = double(target.width()) * target.height();
    window.failed(state);
}

// The glass yardstick: copying as many pixels as the album panel holds. Timed on its own, with
// its pixels warm in the cache, it is the strictest measure.
void pixelCopy(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    const QSize size = window->CntAlbum->size();
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    QImage target(size, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}

double monotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Starts the probe and returns the seconds from the start to its first painted frame.
double timeToFirstFrame(const std::vector<std::string>& command) {
    int fds[2];
    if (pipe(fds) != 0)
        throw std::runtime_error("no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    // The probes' sound and platform chatter would bury the figures.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    const double start = monotonicSeconds();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        out.append(buffer, std::size_t(n));
    close(fds[0]);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + command[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (out.empty())
        throw std::runtime_error(command[0] + " painted nothing");
    return std::stod(out) / 1e9 - start;
}

// The program and the minimal window start by turns, so that a change in what else the machine
// runs falls on both alike. A start now and then takes twice as long for reasons of the machine's
// own: each iteration takes the median of several starts, and the counter "baseline_ms" holds the
// minimal window's.
void startUp(benchmark::State& state, const std::vector<std::string>& program,
             const std::vector<std::string>& minimal) {
    constexpr int startsPerIteration = 9;
    double baselineSeconds = 0;
    for (auto _ : state) {
        std::vector<double> programTimes;
        std::vector<double> minimalTimes;
        for (int start = 0; start < startsPerIteration; ++start) {
            minimalTimes.push_back(timeToFirstFrame(minimal));
            programTimes.push_back(timeToFirstFrame(program));
        }
        baselineSeconds += median(minimalTimes);
        state.SetIterationTime(median(programTimes));
    }
    state.counters["baseline_ms"] =
        benchmark::Counter(baselineSeconds * 1000, benchmark::Counter::kAvgIterations);
}

// Wall-clock medians, or the benchmark's own timing where it times itself.
benchmark::internal::Benchmark* common(benchmark::internal::Benchmark* b, int iterations,
                                       bool manualTime = false) {
    if (manualTime)
        b->UseManualTime();
    else
        b->UseRealTime();
    return b->Unit(benchmark::kMillisecond)->Iterations(iterations)->Repetitions(5);
}

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

} // namespace

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void registerTimedFigures() {
    const std::pair<const char*, const PhotoKind*> photos[] = {
        {"24mp", &inputs::kPhoto24},
        {"24mp-progressive", &inputs::kPhoto24Progressive},
        {"12mp", &inputs::kPhoto12},
        {"thumbnail", &inputs::kThumbnail},
    };
    for (const auto& [name, kind] : photos) {
        const int iterations = kind == &inputs::kThumbnail ? 2000 : 4;
        // The repaint figures are measured against the 24-megapixel decode alone.
        if (kind == &inputs::kPhoto24)
            common(benchmark::RegisterBenchmark("baseline/24mp", baselineDecode, kind), iterations);
        common(
            benchmark::RegisterBenchmark((std::string("load/") + name).c_str(), programLoad, kind),
            iterations, true);
    }
    common(benchmark::RegisterBenchmark("pagefill/small", pageFill, &inputs::kThumbnail), 100,
           true);
    common(benchmark::RegisterBenchmark("pagefill/careless", pageFill, &inputs::kPhoto12), 2, true);
    common(benchmark::RegisterBenchmark("zoom", zoom), 4, true);
    common(benchmark::RegisterBenchmark("repaint/zoom", repaintZoom), 50);
    common(benchmark::RegisterBenchmark("repaint/album", repaintAlbum), 50);
    common(benchmark::RegisterBenchmark("glass/panel", glassPanel), 50);
    common(benchmark::RegisterBenchmark("glass/copy", pixelCopy), 50);
    const std::string stage = VETRINA_STAGE_DIR "/";
    common(benchmark::RegisterBenchmark("startup", startUp,
                                        std::vector<std::string>{VETRINA_STARTUP_PROGRAM, stage},
                                        std::vector<std::string>{VETRINA_STARTUP_MINIMAL}),
           1, true);
}

Memory memoryOverTwoPasses(const std::string& folder) {
    Window window(folder);
    const auto pass = [&] {
        window->ImgAlbumClick();
        window.settle();
        const int pages = (int(window->album().Descriptions.size()) + 14) / 15;
        for (int page = 1; page < pages; ++page) {
            window->ImgAlbumNextClick();
            window.settle();
        }
        for (int page = 1; page < pages; ++page) {
            window->ImgAlbumBackClick();
            window.settle();
        }
        window->ImageEnViewClick(window.slot(1));
        window.settle();
        while (window->ImgZoomNext->isVisible()) {
            window->ImgZoomNextClick();
            window.settle();
        }
        window->ImgZoomCloseClick();
        window.settle();
    };
    Memory memory;
    pass();
    memory.afterFirstPass = residentBytes();
    pass();
    memory.afterSecondPass = residentBytes();
    return memory;
}

double longestLoopGap(int passes) {
    using sound::AudioDevice;
    using namespace std::chrono_literals;
    AudioDevice::setOutput(AudioDevice::Output::ManualLoopback);
    // Just over a whole number of ticks: the music ends right after a tick, the worst case.
    constexpr int musicMs = 1001;
    const std::string folder = inputs::loopFolder(musicMs);
    ExceptionDisplay::setPresenter(
        [](const QString&, const QString& text) { throw std::runtime_error(text.toStdString()); });
    double longest = 0;
    {
        TFrmMain frm(folder);
        frm.Timer.stop();
        frm.FormCreate();
        // The window's timer, stepped: 100 ms of sound, then its tick.
        int restarts = 0;
        long long silentFrames = 0;
        bool heard = false;
        while (restarts < passes) {
            for (int step = 0; step < 10; ++step) {
                const std::vector<float> samples = AudioDevice::render(10ms);
                for (std::size_t i = 0; i + 1 < samples.size(); i += 2) {
                    const bool silent =
                        std::fabs(samples[i]) < 1e-3f && std::fabs(samples[i + 1]) < 1e-3f;
                    if (!silent) {
                        if (heard)
                            longest = std::max(longest,
                                               silentFrames * 1000.0 / AudioDevice::kLoopbackRate);
                        heard = true;
                        silentFrames = 0;
                    } else {
                        ++silentFrames;
                    }
                }
            }
            if (frm.MplBackground.Mode() == sound::PlayerMode::Stopped)
                ++restarts;
            frm.TimerTimer();
        }
    }
    ExceptionDisplay::setPresenter({});
    AudioDevice::setOutput(AudioDevice::Output::Default);
    return longest;
}

} // namespace figures
