// Runs every figure, then writes the table of ratios and the machine into the results file.
#include "bench/Figures.h"
#include "content/Catalogue.h"
#include "platform/Processors.h"

#include <QApplication>
#include <QDateTime>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

// Keeps the median of each figure, and of each paired figure's ratios, while the console
// shows the medians and the spread.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    // The library hands over single repetitions and aggregates through the same call. The
    // repetitions give the paired ratios and are kept from the console; the aggregates give the
    // medians and are passed on. main() reads the maps once all figures have run.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> aggregates;
        for (const Run& run : runs) {
            // The key of all four maps, and the name by which main() looks a figure up for its
            // row.
            const std::string& name = run.run_name.function_name;
            // Present only for a figure timed by turns with a baseline. The counter is in
            // milliseconds, so the figure must be reported in milliseconds too, or the ratio
            // compares different units.
            const auto baseline = run.counters.find("baseline_ms");
            if (run.run_type == Run::RT_Iteration) {
                // A repetition's figure against the baseline timed by turns with it.
                if (baseline != run.counters.end() && baseline->second.value > 0)
                    pairedRatios[name].push_back(run.GetAdjustedRealTime() /
                                                 baseline->second.value);
            } else {
                aggregates.push_back(run);
            }
            // The library makes this aggregate from the repetitions and aggregates the counters in
            // the same way, so the baseline kept here is the median of the repetitions' baselines.
            if (run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
                if (baseline != run.counters.end())
                    pairedBaselines[name] = baseline->second.value;
            }
            // Single repetitions never reach the console's table, so an error is printed here as
            // well as kept for the results file. A second error of the same figure replaces the
            // first.
            if (run.error_occurred) {
                errors[name] = run.error_message;
                std::fprintf(stderr, "%s: %s\n", name.c_str(), run.error_message.c_str());
            }
        }
        ConsoleReporter::ReportRuns(aggregates);
    }
    std::map<std::string, double> medians;                   // wall clock, milliseconds
    std::map<std::string, double> pairedBaselines;           // measured by turns with the figure
    std::map<std::string, std::vector<double>> pairedRatios; // one for each repetition
    std::map<std::string, std::string> errors;
};

// The value of the first line that starts with the key: "model name : X" gives "X", and a line
// without a colon is returned whole. A file that cannot be opened yields no lines and so ends in
// "unknown", like a key that is not found.
std::string firstLineOf(const char* file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Searching backwards from position 0 can match only at the start of the line, so a key
        // further along does not count.
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

// Rounds to the given number of decimals: fixed(1.0456, 3) gives "1.046".
std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The rows in main() are filled by position, so the order of the members matters. The spread comes
// last, with a default, so that rows without repetitions can leave it out.
struct Row {
    std::string figure;
    std::string measured;
    std::string baseline;
    // 0 stands for no ratio and is printed as "-".
    double ratio;
    std::string target;
    // Decided by whoever makes the row; the table does not compare the ratio with the target,
    // which is only text here.
    bool holds;
    std::string spread = "-"; // of the repetitions' ratios
};

void writeTable(std::ostringstream& out, const std::vector<Row>& rows) {
    out << "| figure | measured | baseline | ratio | spread | target | holds |\n"
        << "|---|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        out << "| " << row.figure << " | " << row.measured << " | " << row.baseline << " | "
            << (row.ratio > 0 ? fixed(row.ratio, 3) : std::string("-")) << " | " << row.spread
            << " | " << row.target << " | " << (row.holds ? "yes" : "**no**") << " |\n";
    }
}

// The camera folder's memory figure, from a fresh process of this program.
figures::CameraMemory cameraMemoryInFreshProcess() {
    // Stays at its initial values if the process cannot be started, and is put back to them if the
    // output is not two numbers; main() then finds no start value above 0 and the row does not
    // hold.
    figures::CameraMemory memory;
    // Through the shell, for which /proc/self/exe would be the shell itself.
    const std::string command =
        "'" + QCoreApplication::applicationFilePath().toStdString() + "' --camera-memory";
    // The child runs this same main(), which answers the option with one line and leaves. What is
    // read below must match what is printed there in number, order and type.
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return memory;
    if (std::fscanf(child, "%lld %lld", &memory.afterStart, &memory.afterVisit) != 2)
        memory = {};
    pclose(child);
    return memory;
}

// The progressive folder's memory figure, from a fresh process of this program.
figures::ProgressiveMemory progressiveMemoryInFreshProcess() {
    figures::ProgressiveMemory memory;
    const std::string command =
        "'" + QCoreApplication::applicationFilePath().toStdString() + "' --progressive-memory";
    std::FILE* child = popen(command.c_str(), "r");
    if (!child)
        return memory;
    // The order is start, peak, settled, as main() prints them. Fewer than three numbers count as
    // no measurement, so half a reading never gets into the table.
    if (std::fscanf(child, "%lld %lld %lld", &memory.afterStart, &memory.peak, &memory.settled) !=
        3)
        memory = {};
    pclose(child);
    return memory;
}

} // namespace

// Runs in a fixed order: memory first, then the timed figures, then the music, and the report at
// the end. With one of the two memory options the process measures only that, prints it and
// leaves.
int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName("Vetrina");
    // Answered before the benchmark library starts, so that the process holds little but the
    // application when it is measured and its numbers come first on the output the parent reads.
    if (argc > 1 && std::string(argv[1]) == "--camera-memory") {
        const figures::CameraMemory memory = figures::memoryOverCameraFolder();
        std::printf("%lld %lld\n", memory.afterStart, memory.afterVisit);
        return 0;
    }
    if (argc > 1 && std::string(argv[1]) == "--progressive-memory") {
        const figures::ProgressiveMemory memory = figures::memoryOverProgressiveFolder();
        std::printf("%lld %lld %lld\n", memory.afterStart, memory.peak, memory.settled);
        return 0;
    }
    // A run of chosen figures (for profiling) measures only those and writes no results.
    bool partial = false;
    // Looked for before Initialize(), which takes the options it knows out of argv. Only the start
    // is compared, so "--benchmark_filter=load/24mp" counts.
    for (int i = 1; i < argc; ++i)
        partial = partial || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    // Read now because the figures themselves will raise the load.
    const std::string loadAverage = firstLineOf("/proc/loadavg", "");

    // Memory first, in a process that has done nothing else yet.
    figures::Memory memory;
    if (!partial) {
        std::fprintf(stderr, "memory: two passes over the demo content\n");
        memory = figures::memoryOverTwoPasses(VETRINA_STAGE_DIR "/");
    }

    figures::CameraMemory cameraMemory;
    if (!partial) {
        std::fprintf(stderr, "memory: a folder of camera photos, in a fresh process\n");
        cameraMemory = cameraMemoryInFreshProcess();
    }

    figures::ProgressiveMemory progressiveMemory;
    if (!partial) {
        std::fprintf(stderr, "memory: a folder of progressive camera photos, in a fresh process\n");
        progressiveMemory = progressiveMemoryInFreshProcess();
    }

    // Only registered figures can run, so this has to come before RunSpecifiedBenchmarks(). Once
    // that returns, the reporter's maps are complete.
    figures::registerTimedFigures();
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (partial) {
        benchmark::Shutdown();
        return 0;
    }

    std::fprintf(stderr, "loop gap: 20 passes of the music\n");
    const double gap = figures::longestLoopGap(20);

    std::vector<Row> rows;
    std::vector<Row> busyRows;
    // What a visitor waits for (loads, zoom and page fills, the start-up) is timed by the wall
    // clock; painting, which a visitor does not wait for as such, by the processor time it costs.
    enum Clock { Processor, Wall };
    // Figures timed by turns with their baseline.
    const auto pairedRowOf = [&](std::vector<Row>& table, const std::string& figure,
                                 const std::string& name, const std::string& baseText,
                                 double target, Clock clock) {
        // The name must be exactly the registered one. A figure that did not run is not found,
        // counts as 0 ms and so gets a row that does not hold, instead of stopping the report.
        const auto found = reporter.medians.find(name);
        const auto baseFound = reporter.pairedBaselines.find(name);
        const double measured = found == reporter.medians.end() ? 0 : found->second;
        const double base = baseFound == reporter.pairedBaselines.end() ? 0 : baseFound->second;
        // The machine's pace changes from one repetition to the next; each repetition's ratio
        // holds its figure and its baseline at the same pace.
        const auto ratios = reporter.pairedRatios.find(name);
        // This is not the quotient of the two times shown in the row. Repetitions of 10, 12 and 20
        // ms against baselines of 10, 8 and 19 ms have the ratios 1, 1.5 and 1.053, whose median
        // is 1.053, while the medians of the times, 12 and 10 ms, would give 1.2.
        const double ratio =
            ratios == reporter.pairedRatios.end() ? 0 : figures::median(ratios->second);
        std::string spread = "-";
        // With no ratios there is no lowest or highest element to read, so the spread stays "-".
        if (ratios != reporter.pairedRatios.end() && !ratios->second.empty()) {
            const auto [low, high] =
                std::minmax_element(ratios->second.begin(), ratios->second.end());
            spread = fixed(*low, 3) + " - " + fixed(*high, 3);
        }
        // Both times must be above 0 for the row to hold: a missing figure has the ratio 0, which
        // would otherwise meet any target. The clock changes only the label, not the number.
        table.push_back({figure + (clock == Wall ? " (wall)" : " (processor)"),
                         name + " " + fixed(measured, 3) + " ms",
                         baseText + " " + fixed(base, 3) + " ms", ratio,
                         "<= " + fixed(target, 2) + " x",
                         measured > 0 && base > 0 && ratio <= target, spread});
    };
    const auto pairedRow = [&](const std::string& figure, const std::string& name,
                               const std::string& baseText, double target, Clock clock) {
        pairedRowOf(rows, figure, name, baseText, target, clock);
    };
    // The figures a visitor meets, in both tables: the quiet machine's and the busy one's.
    const auto visitorRows = [&](std::vector<Row>& table, const std::string& prefix,
                                 double cameraPageTarget) {
        // The prefix goes into the name looked up but not into the row's text: with "busy/" the
        // first row reads "busy/load/24mp" and is still called "load, 24 MP".
        const auto row = [&](const std::string& figure, const std::string& name,
                             const std::string& baseText, double target) {
            pairedRowOf(table, figure, prefix + name, baseText, target, Wall);
        };
        row("load, 24 MP", "load/24mp", "limit", 1.05);
        row("load, 24 MP, new picture memory", "load/24mp-first", "limit", 1.1);
        row("load, 24 MP progressive", "load/24mp-progressive", "limit", 1.05);
        row("load, 12 MP", "load/12mp", "limit", 1.05);
        row("load, 160 x 120", "load/thumbnail", "limit", 1.05);
        row("load, 160 x 120, new picture memory", "load/thumbnail-first", "limit", 1.1);
        row("page fill, 160 x 120", "pagefill/small", "15 limits", 1.1);
        row("page fill, 12 MP thumbnails, first fill", "pagefill/camera-first", "15 limits",
            cameraPageTarget);
        row("page fill, 12 MP thumbnails, repeated", "pagefill/camera", "15 limits",
            cameraPageTarget);
        row("zoom, 24 MP, first show", "zoom/24mp-first", "limit", 1.1);
        row("zoom, 24 MP, repeated", "zoom/24mp", "limit", 1.1);
        row("zoom, 12 MP, first show", "zoom/12mp-first", "limit", 1.1);
        row("zoom, 12 MP, repeated", "zoom/12mp", "limit", 1.1);
        row("zoom after an orientation change", "zoom/turn", "limit", 1.2);
        row("zoom, 0.3 MP", "zoom/0.3mp", "limit and a zoom panel repaint", 1.5);
        // A target of 0.1 asks that a prepared step take at most a tenth of the time of an
        // unprepared one.
        row("zoom step to a prepared photo", "step/zoom-prepared", "unprepared step", 0.1);
        row("page step to a prepared page", "step/page-prepared", "unprepared step", 0.1);
    };
    // The page fill of 12 MP thumbnails is the one target that differs between the tables. On the
    // quiet machine it must beat its baseline of 15 limits, at 0.7; with one core busy it may take
    // up to 1.1 times as long.
    visitorRows(rows, "", 0.7);
    visitorRows(busyRows, "busy/", 1.1);
    // The last four rows of paired figures go into the first table only, as they are not measured
    // with a busy core.
    pairedRow("repaint, zoom view", "repaint/zoom", "24 MP full decode", 0.05, Processor);
    pairedRow("repaint, album panel", "repaint/album", "24 MP full decode", 0.05, Processor);
    pairedRow("glass", "glass", "copy of as many pixels", 3, Processor);
    pairedRow("start-up", "startup", "minimal window", 1.5, Wall);
    // Tells whether memory goes on growing once everything has been shown: 100 MB after the first
    // pass and 104 after the second give 1.04 and hold, 106 would not.
    const double memoryRatio = double(memory.afterSecondPass) / double(memory.afterFirstPass);
    rows.push_back({"memory",
                    "after pass 2: " + fixed(memory.afterSecondPass / 1048576.0, 1) + " MB",
                    "after pass 1: " + fixed(memory.afterFirstPass / 1048576.0, 1) + " MB",
                    memoryRatio, "<= 1.05 x", memoryRatio <= 1.05});
    // Without a start value the ratio is set to 0, which avoids a division by zero; the row then
    // shows "-" and fails the test for a ratio above 0.
    const double cameraRatio =
        cameraMemory.afterStart > 0 ? double(cameraMemory.afterVisit) / cameraMemory.afterStart : 0;
    rows.push_back({"memory, camera photos (fresh process)",
                    "after " + std::to_string(content::kPageCount) + " pages and " +
                        std::to_string(content::kPhotoCount) +
                        " photos: " + fixed(cameraMemory.afterVisit / 1048576.0, 1) + " MB",
                    "after start: " + fixed(cameraMemory.afterStart / 1048576.0, 1) + " MB",
                    cameraRatio, "<= 2.00 x", cameraRatio > 0 && cameraRatio <= 2});
    const double megabytes = 1048576.0;
    // The peak is held to a fixed amount above the start and not to a ratio, so the row's ratio is
    // 0 and the excess stands in the target's text. A start of 60 MB and a peak of 200 MB make 140
    // MB over, which holds. The test for a peak above 0 is needed because a missing measurement
    // would have an excess of 0 and pass.
    const double peakOver =
        double(progressiveMemory.peak - progressiveMemory.afterStart) / megabytes;
    rows.push_back({"memory, progressive photos, peak (fresh process)",
                    "peak over " + std::to_string(content::kPageCount) + " pages and " +
                        std::to_string(content::kPhotoCount) +
                        " photos: " + fixed(progressiveMemory.peak / megabytes, 1) + " MB",
                    "after start: " + fixed(progressiveMemory.afterStart / megabytes, 1) + " MB", 0,
                    "<= start + 150 MB (" + fixed(peakOver, 1) + " MB over)",
                    progressiveMemory.peak > 0 && peakOver <= 150});
    const double settledRatio =
        progressiveMemory.afterStart > 0
            ? double(progressiveMemory.settled) / double(progressiveMemory.afterStart)
            : 0;
    rows.push_back({"memory, progressive photos, settled (fresh process)",
                    "settled after: " + fixed(progressiveMemory.settled / megabytes, 1) + " MB",
                    "after start: " + fixed(progressiveMemory.afterStart / megabytes, 1) + " MB",
                    settledRatio, "<= 2.00 x", settledRatio > 0 && settledRatio <= 2});
    // The exact value is compared, not the rounded one: a gap of 110.04 ms is shown as 110.0 and
    // still does not hold.
    rows.push_back(
        {"loop gap", "longest silence " + fixed(gap, 1) + " ms", "-", 0, "<= 110 ms", gap <= 110});

    // The report is put together once in memory, so the file and the console get the same text.
    std::ostringstream out;
    out << "# Benchmark results\n\n"
        << "Written by `make bench`; each run replaces this file. Times are medians of seven "
           "repetitions, of the wall clock or of the processor time of all the process's threads "
           "as each figure says (the toolkit hands parts of large fills to threads of its own). "
           "Every ratio is against a baseline measured in the same run by turns with the figure, "
           "the order alternating (A B, B A, ...); the ratio is the median of the repetitions' "
           "ratios, their spread beside it. A start-up time is the median of nine starts. The "
           "limit of a load is one thread of libjpeg-turbo opening, reading and closing the "
           "same file and decoding it at the scale that covers the view's drawn picture, as the "
           "program does; at first use both take new memory. The repaint figures are against a "
           "plain full-size decode of the 24 MP photo, the glass against copying as many pixels "
           "as the album panel holds.\n\n";
    writeTable(out, rows);
    out << "\n## With one core kept busy by another process\n\n";
    writeTable(out, busyRows);
    // A figure that failed is named here with its message, which explains a row above that shows 0
    // ms.
    for (const auto& [name, message] : reporter.errors)
        out << "\nError in " << name << ": " << message << "\n";
    out << "\n## Machine\n\n"
        << "- CPU: " << firstLineOf("/proc/cpuinfo", "model name") << "\n"
        << "- cores this process may use: " << usableProcessorCount() << " of "
        << std::thread::hardware_concurrency() << "\n"
        << "- memory: " << firstLineOf("/proc/meminfo", "MemTotal") << "\n"
        << "- load average (1, 5, 15 min) at the start: " << loadAverage << "\n"
        << "- Qt: " << qVersion() << "\n"
        << "- date: "
        << QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString() << "\n";
    // Opening the file empties it, so no earlier results remain. The stream is a temporary and
    // closes at the end of this statement, with the report written out before it is printed.
    std::ofstream(VETRINA_BENCH_RESULTS) << out.str();
    std::printf("\n%s", out.str().c_str());
    benchmark::Shutdown();
    // The exit code is 0 whether or not the targets hold; a missed one shows only as "no" in the
    // table.
    return 0;
}
