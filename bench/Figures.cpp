#include "bench/Figures.h"

#include "app/ExceptionDisplay.h"
#include "app/ImageControl.h"
#include "app/MainWindow.h"
#include "app/album/ImageView.h"
#include "app/album/NeighbourPictures.h"
#include "app/panels/GlassPanel.h"
#include "bench/Baseline.h"
#include "bench/BusyCore.h"
#include "bench/Inputs.h"
#include "content/Catalogue.h"
#include "content/ContentFolder.h"
#include "sound/AudioDevice.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <memory>
#include <spawn.h>
#include <stdexcept>
#include <sys/prctl.h>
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

double secondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// What runs untimed before the subject or its baseline, each time.
struct Setup {
    std::function<void()> subject;
    std::function<void()> baseline;
};

// What a paired figure is timed by: the wall clock, or the processor time of every thread of the
// process, since the toolkit hands parts of a large fill to threads of its own.
enum class Clock { Wall, Processor };

// Times the subject and its baseline by turns, the order alternating (A B, B A, A B...), so that
// a change in what else the machine runs falls on both alike. The iteration time is the
// subject's; the counter "baseline_ms" holds the baseline's mean.
void paired(benchmark::State& state, const std::function<void()>& subject,
            const std::function<void()>& baseline, Clock timedBy,
            const std::function<void()>& untimed = {}, const Setup& setup = {}) {
    const clockid_t clock = timedBy == Clock::Wall ? CLOCK_MONOTONIC : CLOCK_PROCESS_CPUTIME_ID;
    const auto timed = [&](const std::function<void()>& before, const std::function<void()>& run) {
        if (before)
            before();
        const double start = secondsOf(clock);
        run();
        return secondsOf(clock) - start;
    };
    double baselineSeconds = 0;
    bool baselineFirst = true;
    for (auto _ : state) {
        double subjectTime = 0;
        if (baselineFirst) {
            baselineSeconds += timed(setup.baseline, baseline);
            subjectTime = timed(setup.subject, subject);
        } else {
            subjectTime = timed(setup.subject, subject);
            baselineSeconds += timed(setup.baseline, baseline);
        }
        baselineFirst = !baselineFirst;
        state.SetIterationTime(subjectTime);
        if (untimed)
            untimed();
    }
    state.counters["baseline_ms"] =
        benchmark::Counter(baselineSeconds * 1000, benchmark::Counter::kAvgIterations);
}

const QSize zoomArea(content::kZoomView.width, content::kZoomView.height),
    thumbnailArea(content::kThumbnailView.width, content::kThumbnailView.height);

// A load into a view of the zoom's size (the thumbnail's for the thumbnail) against the limit.
// Repeated, both keep their memory from run to run, and the first run, which asks for it, is
// not timed; at first use both take new memory each time.
void programLoad(benchmark::State& state, const PhotoKind* kind, bool firstUse) {
    const std::string path = inputs::photo(*kind);
    std::vector<std::uint8_t> rgb;
    ImageView view;
    const QSize area = kind == &inputs::kThumbnail ? thumbnailArea : zoomArea;
    view.resize(area);
    view.loadJpeg(path);
    decodeLimit(path, area, rgb);
    Setup setup;
    if (firstUse)
        setup = {[&] { view.blank(); }, [&] { std::vector<std::uint8_t>().swap(rgb); }};
    paired(
        state,
        [&] {
            if (view.loadJpeg(path) != JpegLoadResult::Loaded)
                state.SkipWithError("the picture did not load");
        },
        [&] { decodeLimit(path, area, rgb); }, Clock::Wall, {}, setup);
}

// The first page filled again, against 15 limit decodes of its thumbnail. At first use every
// view has given up its picture, and the limit takes new memory for each decode.
void pageFill(benchmark::State& state, const PhotoKind* thumbnails, bool firstUse) {
    Window window(inputs::contentFolder(thumbnails == &inputs::kThumbnail ? "small" : "careless",
                                        *thumbnails));
    const std::string path = inputs::photo(*thumbnails);
    std::vector<std::uint8_t> rgb;
    window->ImgAlbumClick();
    window.settle();
    Setup setup;
    if (firstUse) {
        setup.subject = [&] {
            for (int slot = 1; slot <= content::kPhotosPerPage; ++slot)
                window.slot(slot)->blank();
        };
    }
    paired(
        state, [&] { window->LoadAlbumPage(1); },
        [&] {
            for (int slot = 0; slot < content::kPhotosPerPage; ++slot) {
                if (firstUse)
                    std::vector<std::uint8_t>().swap(rgb);
                decodeLimit(path, thumbnailArea, rgb);
            }
        },
        Clock::Wall, [&] { window.settle(); }, setup);
    window.failed(state);
}

// The zoom view open over the first photo, the 24-megapixel picture.
void openZoom(Window& window) {
    window->ImgAlbumClick();
    window.settle();
    window->ImageEnViewClick(window.slot(1));
    window.settle();
}

// How the zoom is asked to show a photo of the camera folder.
enum class ZoomKind {
    Repeated24, // the first photo shown again
    First24,    // the first photo shown into a view that gave up its picture
    Repeated12, // the third photo, 12 megapixels
    First12,    //
    Turn,       // the second photo, upright, stepped to from the lying first
};

std::string cameraPhoto(int number) {
    return inputs::cameraFolder() +
           content::withSlashes(content::numberedPictureName(content::kPhotoPrefix, number));
}

// The zoom view shows a photo and paints it, against the limit decode of that photo.
void zoom(benchmark::State& state, ZoomKind kind) {
    Window window(inputs::cameraFolder());
    const bool twelve = kind == ZoomKind::Repeated12 || kind == ZoomKind::First12;
    const int start = content::kFirstPhoto + (twelve ? 2 : 0);
    const std::string path = cameraPhoto(kind == ZoomKind::Turn ? content::kFirstPhoto + 1 : start);
    std::vector<std::uint8_t> rgb;
    window->ImgAlbumClick();
    window.settle();
    // The turn steps back to the first photo and forward to the second again: it starts on the
    // second.
    window->ImageEnViewClick(
        window.slot(kind == ZoomKind::Turn ? 2 : start - content::kFirstPhoto + 1));
    window.settle();
    const bool firstUse = kind == ZoomKind::First24 || kind == ZoomKind::First12;
    Setup setup;
    if (firstUse)
        setup = {[&] { window->ImgZoom->blank(); }, [&] { std::vector<std::uint8_t>().swap(rgb); }};
    // Back on the lying photo, its preparation of neighbours not yet asked for: the step to the
    // upright one loads it.
    if (kind == ZoomKind::Turn)
        setup.subject = [&] {
            window->ImgZoomBackClick();
            window->neighbourPictures()->want(NeighbourPictures::Group::Zoom, {});
        };
    paired(
        state,
        [&] {
            if (kind == ZoomKind::Turn)
                window->ImgZoomNextClick();
            else
                window->ShowZoomPhoto();
            window->ImgZoom->repaint();
        },
        [&] { decodeLimit(path, zoomArea, rgb); }, Clock::Wall, [&] { window.settle(); }, setup);
    window.failed(state);
}

// The zoom view shows a 0.3-megapixel photo and paints it, against the limit decode of that photo
// and one repaint of the zoom panel: what the zoom costs beyond its decode.
void smallZoom(benchmark::State& state) {
    Window window(inputs::contentFolder("vga", inputs::kThumbnail, inputs::kPhotoVga));
    const std::string path = inputs::photo(inputs::kPhotoVga);
    std::vector<std::uint8_t> rgb;
    openZoom(window);
    paired(
        state,
        [&] {
            window->ShowZoomPhoto();
            window->ImgZoom->repaint();
        },
        [&] {
            decodeLimit(path, zoomArea, rgb);
            window->CntZoom->repaint();
        },
        Clock::Wall, [&] { window.settle(); });
    window.failed(state);
}

// A step to a prepared neighbour against the same step unprepared, from the click to the new
// picture set: the zoom from the first photo to the second, or the album from page 1 to page 2.
void preparedStep(benchmark::State& state, bool zoomStep) {
    Window window(inputs::cameraFolder());
    // On page 2 or the second photo, since each step is timed from page 1 or the first photo.
    window->ImgAlbumClick();
    window.settle();
    if (zoomStep)
        window->ImageEnViewClick(window.slot(2));
    else
        window->ImgAlbumNextClick();
    window.settle();
    NeighbourPictures& neighbours = *window->neighbourPictures();
    const std::string folder = inputs::cameraFolder();
    const auto back = [&] {
        if (zoomStep)
            window->ImgZoomBackClick();
        else
            window->ImgAlbumBackClick();
    };
    const auto step = [&] {
        if (zoomStep)
            window->ImgZoomNextClick();
        else
            window->ImgAlbumNextClick();
    };
    const auto prepared = [&] {
        if (zoomStep)
            return neighbours.isPrepared(cameraPhoto(content::kFirstPhoto + 1), zoomArea);
        const int page2 = content::kFirstPhoto + content::kPhotosPerPage;
        for (int photo = page2; photo < page2 + content::kPhotosPerPage; ++photo) {
            if (!neighbours.isPrepared(folder + content::withSlashes(content::numberedPictureName(
                                                    content::kThumbnailPrefix, photo)),
                                       thumbnailArea))
                return false;
        }
        return true;
    };
    const Setup setup{[&] {
                          back();
                          window.settle();
                          if (!QTest::qWaitFor(prepared, 20000))
                              state.SkipWithError("the neighbour was never prepared");
                      },
                      [&] {
                          back();
                          window.settle();
                          neighbours.want(zoomStep ? NeighbourPictures::Group::Zoom
                                                   : NeighbourPictures::Group::Album,
                                          {});
                      }};
    paired(
        state, step, step, Clock::Wall, [&] { window.settle(); }, setup);
    window.failed(state);
}

// A repaint of a shown view or panel, by turns with a full decode of the 24-megapixel photo.
void repaint(benchmark::State& state, bool zoomView) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    if (zoomView) {
        openZoom(window);
    } else {
        window->ImgAlbumClick();
        window.settle();
    }
    QWidget* const shown = zoomView ? static_cast<QWidget*>(window->ImgZoom) : window->CntAlbum;
    const QByteArray jpeg = inputs::bytes(inputs::photo(inputs::kPhoto24));
    std::vector<std::uint8_t> rgb;
    paired(
        state, [&] { shown->repaint(); },
        [&] {
            decodeBaseline(jpeg, rgb);
            benchmark::DoNotOptimize(rgb.data());
        },
        Clock::Processor);
    window.failed(state);
}

// The album panel painted, its glass made, against copying as many pixels, by turns.
void glass(benchmark::State& state) {
    Window window(inputs::contentFolder("small", inputs::kThumbnail));
    window->ImgAlbumClick();
    window.settle();
    const QSize size = window->CntAlbum->size();
    QImage target(size, QImage::Format_RGB32);
    QImage source(size, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    QImage copy(size, QImage::Format_RGB32);
    paired(
        state,
        [&] {
            window->CntAlbum->render(&target);
            benchmark::DoNotOptimize(target.constBits());
        },
        [&] {
            QPainter painter(&copy);
            painter.drawImage(0, 0, source);
            painter.end();
            benchmark::DoNotOptimize(copy.constBits());
        },
        Clock::Processor);
    state.counters["pixels"] = double(size.width()) * size.height();
    window.failed(state);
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
    const double start = secondsOf(CLOCK_MONOTONIC);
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
    return b->Unit(benchmark::kMillisecond)->Iterations(iterations)->Repetitions(7);
}

long long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Opens the album, steps through its first pages and back, then opens the first slot and steps
// the zoom view through every photo after it, each step settled.
void visitEveryPageAndPhoto(Window& window, int pages) {
    window->ImgAlbumClick();
    window.settle();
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
}

} // namespace

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Registers a figure timed by turns with its baseline, once on a quiet machine and once, under
// "busy/", with one core kept busy by another process.
template <typename... Args>
void registerPaired(const std::string& name, int iterations,
                    void (*figure)(benchmark::State&, Args...), Args... args) {
    common(benchmark::RegisterBenchmark(name.c_str(), figure, args...), iterations, true);
    common(benchmark::RegisterBenchmark(("busy/" + name).c_str(),
                                        [=](benchmark::State& state) {
                                            const BusyCore busy;
                                            figure(state, args...);
                                        }),
           iterations, true);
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
        registerPaired(std::string("load/") + name, iterations, programLoad, kind, false);
    }
    registerPaired("load/24mp-first", 4, programLoad, &inputs::kPhoto24, true);
    registerPaired("load/thumbnail-first", 500, programLoad, &inputs::kThumbnail, true);
    registerPaired("pagefill/small", 100, pageFill, &inputs::kThumbnail, false);
    registerPaired("pagefill/camera", 2, pageFill, &inputs::kPhoto12, false);
    registerPaired("pagefill/camera-first", 2, pageFill, &inputs::kPhoto12, true);
    registerPaired("zoom/24mp", 4, zoom, ZoomKind::Repeated24);
    registerPaired("zoom/24mp-first", 4, zoom, ZoomKind::First24);
    registerPaired("zoom/12mp", 4, zoom, ZoomKind::Repeated12);
    registerPaired("zoom/12mp-first", 4, zoom, ZoomKind::First12);
    registerPaired("zoom/turn", 4, zoom, ZoomKind::Turn);
    registerPaired("zoom/0.3mp", 20, smallZoom);
    registerPaired("step/zoom-prepared", 2, preparedStep, true);
    registerPaired("step/page-prepared", 2, preparedStep, false);
    common(benchmark::RegisterBenchmark("repaint/zoom", repaint, true), 4, true);
    common(benchmark::RegisterBenchmark("repaint/album", repaint, false), 4, true);
    common(benchmark::RegisterBenchmark("glass", glass), 50, true);
    const std::string stage = VETRINA_STAGE_DIR "/";
    common(benchmark::RegisterBenchmark("startup", startUp,
                                        std::vector<std::string>{VETRINA_STARTUP_PROGRAM, stage},
                                        std::vector<std::string>{VETRINA_STARTUP_MINIMAL}),
           1, true);
}

Memory memoryOverTwoPasses(const std::string& folder) {
    Window window(folder);
    const auto pass = [&] {
        visitEveryPageAndPhoto(window, content::kPageCount);
        window->ImgZoomCloseClick();
        // Whatever the neighbours' thread was still preparing counts too, after either pass.
        QTest::qWait(1000);
        window.settle();
    };
    Memory memory;
    pass();
    memory.afterFirstPass = residentBytes();
    pass();
    memory.afterSecondPass = residentBytes();
    return memory;
}

CameraMemory memoryOverCameraFolder() {
    Window window(inputs::cameraFolder());
    window.settle();
    CameraMemory memory;
    memory.afterStart = residentBytes();
    visitEveryPageAndPhoto(window, content::kPageCount);
    // Whatever the neighbours' thread was still preparing counts too.
    QTest::qWait(1000);
    window.settle();
    memory.afterVisit = residentBytes();
    return memory;
}

namespace {

// The largest resident size since the last reset, in bytes.
long long peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stoll(line.substr(6)) * 1024;
    }
    return 0;
}

// Starts the peak again from the resident size now.
void resetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace

ProgressiveMemory memoryOverProgressiveFolder() {
    Window window(inputs::progressiveFolder());
    window.settle();
    ProgressiveMemory memory;
    memory.afterStart = residentBytes();
    resetPeakResident();
    visitEveryPageAndPhoto(window, content::kPageCount);
    // Settled once the neighbours' thread has prepared what it was asked for: the album's second
    // page behind the zoom's photo before the last, some 300 ms a picture.
    const std::string folder = inputs::progressiveFolder();
    const auto prepared = [&] {
        NeighbourPictures& neighbours = *window->neighbourPictures();
        const int secondPage = content::kFirstPhoto + content::kPhotosPerPage;
        for (int photo = secondPage; photo < secondPage + content::kPhotosPerPage; ++photo) {
            if (!neighbours.isPrepared(
                    content::numberedPicturePath(folder, content::kThumbnailPrefix, photo),
                    thumbnailArea))
                return false;
        }
        return neighbours.isPrepared(
            content::numberedPicturePath(folder, content::kPhotoPrefix, content::kLastPhoto - 1),
            zoomArea);
    };
    // Waited for at most a minute: the figures are taken then whatever was prepared.
    [[maybe_unused]] const bool settled = QTest::qWaitFor(prepared, 60000);
    QTest::qWait(500);
    window.settle();
    memory.peak = peakResidentBytes();
    memory.settled = residentBytes();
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
