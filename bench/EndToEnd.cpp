// What the visitor sees, timed from outside: the staged program under an X server of this
// driver's own, clicked through the X server's test extension, each figure from the click to the
// moment its finished frame is on the screen. Restricted to two of the processors it was given;
// the limits are decoded here, by turns with the program, on the same two. Appends its tables to
// the results file named on the command line.
#include "app/album/FitRule.h"
#include "bench/Baseline.h"
#include "bench/BusyCore.h"
#include "bench/Inputs.h"
#include "content/Catalogue.h"
#include "content/ContentFolder.h"
#include "platform/Processors.h"

#include <QCoreApplication>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Starts command[0] by its path, with no search of PATH, and returns a pid the caller has to reap,
// here through stop. Output goes to /dev/null unless outFd names a descriptor to take standard
// output.
pid_t spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            int outFd = -1) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (outFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, outFd, STDOUT_FILENO);
    else
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const std::string& part : command)
        argv.push_back(const_cast<char*>(part.c_str()));
    argv.push_back(nullptr);
    // The caller's entries go in ahead of the inherited ones, because getenv returns the first
    // match: a DISPLAY passed in wins over the one this process was started with.
    std::vector<std::string> env(environment);
    for (char** e = environ; *e; ++e)
        env.emplace_back(*e);
    // Pointers are taken only once env is complete, since a growing vector moves its strings and
    // would leave earlier pointers dangling.
    std::vector<char*> envp;
    for (const std::string& e : env)
        envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        throw std::runtime_error("cannot start " + command[0]);
    return pid;
}

// Asks with SIGTERM, polls up to 200 times 10 ms apart, about two seconds, then kills and waits
// for good. Either way the child is reaped. A pid of 0 or -1 has to be turned away first, because
// kill would take it for a whole group of processes.
void stop(pid_t pid) {
    if (pid <= 0)
        return;
    kill(pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid)
            return;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

// An X server of this driver's own, on the display it chose itself.
class Server {
public:
    Server() {
        int fds[2];
        if (pipe(fds) != 0)
            throw std::runtime_error("no pipe");
        // With -displayfd the server picks a free display itself and writes its number and a
        // newline to that descriptor once it is ready, so reading the number also waits for the
        // start. The pipe's write end stays open across the spawn for this.
        pid_ = spawn({"/usr/bin/Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                      "1280x1024x24", "-nolisten", "tcp"},
                     {});
        // This process must give up its own write end, or the read below would wait forever if the
        // server ended without writing: end of file comes only when the last writer is gone.
        close(fds[1]);
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(fds[0]);
        if (number.empty())
            throw std::runtime_error("the X server did not start");
        name_ = ":" + number;
    }
    ~Server() { stop(pid_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

// The X server's test extension, from its library, which needs no headers of its own.
struct TestExtension {
    using Motion = int (*)(Display*, int, int, int, unsigned long);
    using Button = int (*)(Display*, unsigned, Bool, unsigned long);
    Motion motion = nullptr;
    Button button = nullptr;
    TestExtension() {
        // The library is never closed again, so the two function pointers stay valid as long as
        // the process runs.
        void* library = dlopen("libXtst.so.6", RTLD_NOW);
        if (!library)
            throw std::runtime_error("no libXtst.so.6");
        motion = reinterpret_cast<Motion>(dlsym(library, "XTestFakeMotionEvent"));
        button = reinterpret_cast<Button>(dlsym(library, "XTestFakeButtonEvent"));
        if (!motion || !button)
            throw std::runtime_error("no XTest functions");
    }
};

// Rows of the screen whose pixels tell one frame from another.
struct Strip {
    // One pixel row, width pixels long from x, y, in coordinates of the screen and not of the
    // window.
    int x, y, width;
};
using Frame = std::vector<std::string>;

class ScreenReader {
public:
    explicit ScreenReader(const std::string& name) : display_(XOpenDisplay(name.c_str())) {
        if (!display_)
            throw std::runtime_error("cannot open " + name);
    }
    ~ScreenReader() { XCloseDisplay(display_); }
    ScreenReader(const ScreenReader&) = delete;
    ScreenReader& operator=(const ScreenReader&) = delete;

    // The program's main window, once mapped: its corner on the screen.
    bool findWindow(pid_t pid, int& x, int& y) {
        // Only the root's direct children are searched. That is enough because no window manager
        // runs on this server to put a frame around the program's window, and it makes the
        // window's x and y screen coordinates too.
        const Atom pidAtom = XInternAtom(display_, "_NET_WM_PID", False);
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count))
            return false;
        bool found = false;
        for (unsigned i = 0; i < count && !found; ++i) {
            Atom type = 0;
            int format = 0;
            unsigned long items = 0, after = 0;
            unsigned char* data = nullptr;
            // Xlib hands back 32-bit property items as an array of longs, whatever a long's size,
            // which is why the pid is read through an unsigned long.
            if (XGetWindowProperty(display_, children[i], pidAtom, 0, 1, False, XA_CARDINAL, &type,
                                   &format, &items, &after, &data) == Success &&
                data && items == 1 && *reinterpret_cast<unsigned long*>(data) == unsigned(pid)) {
                XWindowAttributes attributes{};
                XGetWindowAttributes(display_, children[i], &attributes);
                // The process can own smaller or unmapped windows under the same pid; the width of
                // at least 1000 and the viewable state pick out the main one. Until it is mapped
                // the result is false and the caller polls again.
                if (attributes.map_state == IsViewable && attributes.width >= 1000) {
                    x = attributes.x;
                    y = attributes.y;
                    found = true;
                }
            }
            if (data)
                XFree(data);
        }
        if (children)
            XFree(children);
        return found;
    }

    // Returns one string of raw pixel bytes for each strip, in the strips' order, so two frames
    // compare with == only if both were grabbed with the same strips. Strips have to lie wholly on
    // the screen, or XGetImage raises an X error.
    Frame grab(const std::vector<Strip>& strips) {
        Frame frame;
        for (const Strip& strip : strips) {
            XImage* image = XGetImage(display_, DefaultRootWindow(display_), strip.x, strip.y,
                                      unsigned(strip.width), 1, AllPlanes, ZPixmap);
            if (!image)
                throw std::runtime_error("cannot read the screen");
            frame.emplace_back(image->data, std::size_t(image->bytes_per_line));
            XDestroyImage(image);
        }
        return frame;
    }

    void move(int x, int y) {
        // Screen -1 means the one the pointer is on. XSync returns only when the server has
        // handled the motion, so the pointer is in place before a click is timed.
        test_.motion(display_, -1, x, y, CurrentTime);
        XSync(display_, False);
    }
    void click() {
        test_.button(display_, 1, True, CurrentTime);
        test_.button(display_, 1, False, CurrentTime);
        // Sends press and release without waiting for an answer; a round trip here would delay the
        // first look at the screen.
        XFlush(display_);
    }

    // Milliseconds until the strips show the frame; negative when they never do.
    double waitFor(const std::vector<Strip>& strips, const Frame& frame, Clock::time_point since,
                   double timeoutMs = 30000) {
        // The time is read after the grab that matched, so a figure includes that reading of the
        // screen and is no finer than one grab plus the 0.2 ms pause.
        for (;;) {
            if (grab(strips) == frame)
                return millisecondsSince(since);
            if (millisecondsSince(since) > timeoutMs)
                return -1;
            usleep(200);
        }
    }

    // The frame once it has stayed the same for a while.
    Frame settled(const std::vector<Strip>& strips) {
        // Five grabs in a row must equal the one before them, 200 ms apart, so this takes at least
        // a second, and any change starts the count again. There is no time limit: the strips must
        // not cross anything that keeps moving.
        Frame last = grab(strips);
        for (int same = 0; same < 5;) {
            usleep(200000);
            Frame now = grab(strips);
            same = now == last ? same + 1 : 0;
            last = std::move(now);
        }
        return last;
    }

private:
    Display* display_;
    TestExtension test_;
};

// The sizes the limit's decodes have to cover. The scale of a decode depends on them, so they must
// agree with the program's views for the ratios to mean anything.
const QSize zoomArea(641, 481), thumbnailArea(137, 105);

// The design's places in the window: buttons, slot centres, and the views' strips.
struct Place {
    int x, y;
};
// Measured from the window's corner; visit adds the corner that findWindow reported.
constexpr Place albumButton{242, 522}, albumNext{175, 617}, zoomNext{215, 645};
Place slotCentre(int slot) {
    // Slots count from 1, five to a row, 152 pixels apart across and 128 down. Slot 7 has column 1
    // and row 1, so its centre is 137 + 152 + 68 = 357 and 123 + 128 + 52 = 303.
    return {137 + 152 * ((slot - 1) % 5) + 68, 123 + 128 * ((slot - 1) / 5) + 52};
}
std::vector<Strip> pageStrips(int x, int y) {
    std::vector<Strip> strips;
    // One strip through the middle of each row of slots, at 175, 303 and 431 below the window's
    // corner. Together they cross all fifteen slots, so the frame matches only when every
    // thumbnail is there.
    for (int row = 0; row < 3; ++row)
        strips.push_back({x + 137, y + 123 + 128 * row + 52, 152 * 5});
    return strips;
}
std::vector<Strip> zoomStrips(int x, int y) {
    std::vector<Strip> strips;
    // Five strips 80 pixels apart, at 149 to 469 below the corner and centred on 511 across, so
    // that a picture painted only in part does not pass for the finished one.
    for (int dy = -160; dy <= 160; dy += 80)
        strips.push_back({x + 511 - 250, y + 309 + dy, 500});
    return strips;
}

// The figures a run measures, in the order a visitor meets them.
enum Figure { PageFill, PageStep, FirstZoom, ZoomStep, Repaint, FigureCount };
const char* const figureNames[] = {"first page fill", "page step", "first zoom", "zoom step",
                                   "step to a prepared photo (one repaint)"};

struct Content {
    // Has to end in a slash, since main appends the photos' relative paths directly.
    std::string folder;
    std::vector<std::string> page1, page2; // thumbnails
    std::string zoomFirst, zoomNext;       // photos 200 and 201
};

// The limits on the same processors: a page's thumbnails shared by as many threads as this
// process may use, a photo by one, each decoded at the scale that covers its view.
double pageLimit(const std::vector<std::string>& paths) {
    const auto start = Clock::now();
    // Threads draw the next index from this counter, so each picture is decoded once and a thread
    // that finishes early takes more. Each keeps its own buffer from picture to picture.
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        std::vector<std::uint8_t> rgb;
        for (std::size_t i; (i = next++) < paths.size();)
            decodeLimit(paths[i], thumbnailArea, rgb);
    };
    std::vector<std::thread> threads;
    // Counts from 1 because the calling thread works as well: on two processors one thread is
    // added. Starting and joining it is part of the measured time.
    for (unsigned i = 1; i < usableProcessorCount(); ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
    return millisecondsSince(start);
}

double photoLimit(const std::string& path) {
    const auto start = Clock::now();
    // New in each call, so whatever memory the decode asks for it counts towards the limit.
    std::vector<std::uint8_t> rgb;
    decodeLimit(path, zoomArea, rgb);
    return millisecondsSince(start);
}

// Filled by the one capturing visit, which has to come first: against an empty frame waitFor would
// never match and each step would run into its 30 second limit.
struct References {
    Frame page1, page2, zoom200, zoom201, zoom202;
};

// One visit in a fresh program; the figures in milliseconds, or the references when asked.
std::vector<double> visit(ScreenReader& screen, const std::string& display,
                          const std::string& program, const Content& content, References& refs,
                          bool capture) {
    const pid_t pid =
        spawn({program, content.folder}, {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb"});
    // A figure stays at -1 if its frame never came; a capturing visit returns nothing else.
    std::vector<double> times(FigureCount, -1);
    int x = 0, y = 0;
    const auto started = Clock::now();
    while (!screen.findWindow(pid, x, y)) {
        if (millisecondsSince(started) > 20000) {
            stop(pid);
            throw std::runtime_error("the program's window never showed");
        }
        usleep(20000);
    }
    // Only the waiting matters here, not the frame: a click sent while the window is still
    // painting itself would be timed along with the start.
    screen.settled(pageStrips(x, y));
    const auto step = [&](Place place, const std::vector<Strip>& strips, Frame& ref, Figure f) {
        screen.move(x + place.x, y + place.y);
        if (capture) {
            // Waits for the first change before settling. Otherwise a slow step could leave the
            // old picture standing for the whole second that settled watches, and the old picture
            // would become the reference.
            const Frame before = screen.grab(strips);
            const auto clicked = Clock::now();
            screen.click();
            while (screen.grab(strips) == before && millisecondsSince(clicked) < 30000)
                usleep(1000);
            ref = screen.settled(strips);
            return;
        }
        const auto clicked = Clock::now();
        screen.click();
        times[f] = screen.waitFor(strips, ref, clicked);
    };
    // The visitor clicks on as soon as each frame is there; only the last step waits for its
    // photo to be prepared.
    step(albumButton, pageStrips(x, y), refs.page1, PageFill);
    step(albumNext, pageStrips(x, y), refs.page2, PageStep);
    step(slotCentre(1), zoomStrips(x, y), refs.zoom200, FirstZoom);
    step(zoomNext, zoomStrips(x, y), refs.zoom201, ZoomStep);
    // Without this pause the last step could include decoding photo 202, and since its time is
    // subtracted from the other figures, their ratios would come out too low.
    usleep(2000000);
    step(zoomNext, zoomStrips(x, y), refs.zoom202, Repaint);
    // The program is gone and reaped before the visit returns, so it takes no processor time from
    // a limit measured next.
    stop(pid);
    return times;
}

std::vector<double> limits(const Content& content) {
    // Repaint keeps its 0, as it has no limit; the table never divides by it.
    std::vector<double> times(FigureCount, 0);
    times[PageFill] = pageLimit(content.page1);
    times[PageStep] = pageLimit(content.page2);
    times[FirstZoom] = photoLimit(content.zoomFirst);
    times[ZoomStep] = photoLimit(content.zoomNext);
    return times;
}

// Takes a copy because it sorts. An empty list gives 0 before any element is touched; 4, 1, 2, 3
// gives (2 + 3) / 2 = 2.5.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t m = values.size() / 2;
    return values.empty() ? 0 : values.size() % 2 ? values[m] : (values[m - 1] + values[m]) / 2;
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// Seven visits by turns with the limits, the order alternating; the table of ratios.
std::string table(ScreenReader& screen, const std::string& display, const std::string& program,
                  const Content& content, References& refs) {
    // An odd number, so each median is the value of a real visit, the fourth of seven.
    constexpr int repetitions = 7;
    std::vector<std::vector<double>> subject(FigureCount), limit(FigureCount), ratios(FigureCount);
    for (int r = 0; r < repetitions; ++r) {
        std::vector<double> s, l;
        if (r % 2 == 0) {
            l = limits(content);
            s = visit(screen, display, program, content, refs, false);
        } else {
            s = visit(screen, display, program, content, refs, false);
            l = limits(content);
        }
        for (int f = 0; f < FigureCount; ++f) {
            subject[f].push_back(s[f]);
            limit[f].push_back(l[f]);
        }
        // Within 1.1 x the limit plus one repaint: the figure less this visit's repaint,
        // against the limit.
        for (int f = 0; f < Repaint; ++f)
            ratios[f].push_back(s[f] < 0 || s[Repaint] < 0 ? 99 : (s[f] - s[Repaint]) / l[f]);
        std::fprintf(stderr,
                     "  visit %d: fill %.1f step %.1f zoom %.1f zoom step %.1f ready %.1f ms\n",
                     r + 1, s[0], s[1], s[2], s[3], s[4]);
    }
    std::ostringstream out;
    out << "| figure | measured (median) | limit (median) | ratio | spread | target | holds |\n"
        << "|---|---|---|---|---|---|---|\n";
    const double repaint = median(subject[Repaint]);
    for (int f = 0; f < Repaint; ++f) {
        // The median of the visits' own ratios, not the quotient of the two medians printed beside
        // it. A visit with 130 ms, a repaint of 20 ms and a limit of 100 ms gives (130 - 20) / 100
        // = 1.1. A missing frame counts as 99: up to three of those in seven still leave a
        // measured ratio in the middle, four make the median 99.
        const double ratio = median(ratios[f]);
        const auto [low, high] = std::minmax_element(ratios[f].begin(), ratios[f].end());
        // The verdict goes by the unrounded ratio, so 1.1004 prints as 1.100 and still does not
        // hold.
        out << "| " << figureNames[f] << " | " << fixed(median(subject[f]), 1) << " ms | "
            << fixed(median(limit[f]), 1) << " ms | " << fixed(ratio, 3) << " | " << fixed(*low, 3)
            << " - " << fixed(*high, 3) << " | <= 1.10 x + one repaint | "
            << (ratio <= 1.1 ? "yes" : "**no**") << " |\n";
    }
    out << "| " << figureNames[Repaint] << " | " << fixed(repaint, 1) << " ms | - | - | "
        << fixed(*std::min_element(subject[Repaint].begin(), subject[Repaint].end()), 1) << " - "
        << fixed(*std::max_element(subject[Repaint].begin(), subject[Repaint].end()), 1)
        << " ms | - | - |\n";
    return out.str();
}

// Two of the processors this process was given, for it and everything it starts.
void keepTwoProcessors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return;
    cpu_set_t two;
    CPU_ZERO(&two);
    // Keeps the lowest two numbers allowed: from 2, 3, 6 and 7 it keeps 2 and 3. A process given a
    // single processor keeps that one.
    for (int cpu = 0, kept = 0; cpu < CPU_SETSIZE && kept < 2; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            CPU_SET(cpu, &two);
            ++kept;
        }
    }
    sched_setaffinity(0, sizeof two, &two);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PROGRAM RESULTS\n", argv[0]);
        return 2;
    }
    // Has to come before the server, the program, the busy process and the limit's threads are
    // started, since each inherits the set of processors from its creator.
    keepTwoProcessors();
    const std::string program = argv[1];
    Content content;
    content.folder = inputs::endToEndFolder();
    // The first kPhotosPerPage numbers from kFirstPhoto go to page 1, the next as many to page 2,
    // the same two pages a visit steps through.
    for (int slot = 0; slot < 2 * content::kPhotosPerPage; ++slot)
        (slot < content::kPhotosPerPage ? content.page1 : content.page2)
            .push_back(content::numberedPicturePath(content.folder, content::kThumbnailPrefix,
                                                    content::kFirstPhoto + slot));
    content.zoomFirst = content.folder + "Foto/Immagine 200.jpg";
    content.zoomNext = content.folder + "Foto/Immagine 201.jpg";

    // Declared before the reader, so that on the way out the reader closes its connection while
    // the server still runs.
    const Server server;
    ScreenReader screen(server.name());
    References refs;
    std::fprintf(stderr, "end to end: the frames to wait for\n");
    visit(screen, server.name(), program, content, refs, true);
    std::fprintf(stderr, "end to end: quiet\n");
    const std::string quiet = table(screen, server.name(), program, content, refs);
    std::string busy;
    {
        // Lives only for this block: the spinning process shares the two processors during the
        // second table and is gone before the results are written.
        const BusyCore busyCore;
        std::fprintf(stderr, "end to end: one core busy\n");
        busy = table(screen, server.name(), program, content, refs);
    }
    std::ostringstream out;
    out << "\n## End to end, through an X server\n\n"
        << "The staged program under an X server of the bench's own, on " << usableProcessorCount()
        << " processors: each figure from the click, sent through the X server's test extension, "
           "to the moment the finished frame is on the screen (rows of the screen read back "
           "until they equal the frame the program settles on). The visitor clicks on as soon "
           "as each frame is there: page 1 of 12 MP thumbnails, page 2 of upright 12 MP "
           "thumbnails, the zoom on photo 200 (24 MP) and the step to 201 (24 MP, upright). The "
           "limit is decoded by turns with each visit of a fresh program, the order alternating, "
           "seven times: a page's 15 thumbnails shared by as many threads as there are "
           "processors, a photo by one. The ratio is the figure less that visit's step to a "
           "prepared photo (one repaint, through the server), against the limit.\n\n"
        << quiet << "\n### With one of the processors kept busy by another process\n\n"
        << busy;
    // Opened for appending, so tables already in the file stay; the temporary stream is flushed
    // and closed at the end of this statement.
    std::ofstream(argv[2], std::ios::app) << out.str();
    std::printf("%s", out.str().c_str());
    return 0;
}
