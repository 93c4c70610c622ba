// Runs every figure, then writes the table of ratios and the machine into the results file.
#include "bench/Figures.h"

#include <QApplication>
#include <QDateTime>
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
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> aggregates;
        for (const Run& run : runs) {
            const std::string& name = run.run_name.function_name;
            const auto baseline = run.counters.find("baseline_ms");
            if (run.run_type == Run::RT_Iteration) {
                // A repetition's figure against the baseline timed by turns with it.
                if (baseline != run.counters.end() && baseline->second.value > 0)
                    pairedRatios[name].push_back(run.GetAdjustedRealTime() /
                                                 baseline->second.value);
            } else {
                aggregates.push_back(run);
            }
            if (run.aggregate_name == "median") {
                medians[name] = run.GetAdjustedRealTime();
                cpuMedians[name] = run.GetAdjustedCPUTime();
                if (baseline != run.counters.end())
                    pairedBaselines[name] = baseline->second.value;
            }
            if (run.error_occurred)
                errors[name] = run.error_message;
        }
        ConsoleReporter::ReportRuns(aggregates);
    }
    std::map<std::string, double> medians;                   // wall clock, milliseconds
    std::map<std::string, double> cpuMedians;                // the timing thread's processor time
    std::map<std::string, double> pairedBaselines;           // measured by turns with the figure
    std::map<std::string, std::vector<double>> pairedRatios; // one for each repetition
    std::map<std::string, std::string> errors;
};

std::string firstLineOf(const char* file, const std::string& key) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) {
            const auto colon = line.find(':');
            return colon == std::string::npos
                       ? line
                       : line.substr(line.find_first_not_of(" \t", colon + 1));
        }
    }
    return "unknown";
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

struct Row {
    std::string figure;
    std::string measured;
    std::string baseline;
    double ratio;
    std::string target;
    bool holds;
};

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QGuiApplication::setApplicationDisplayName("Vetrina");
    // A run of chosen figures (for profiling) measures only those and writes no results.
    bool partial = false;
    for (int i = 1; i < argc; ++i)
        partial = partial || std::string(argv[i]).rfind("--benchmark_filter", 0) == 0;
    benchmark::Initialize(&argc, argv);
    const std::string loadAverage = firstLineOf("/proc/loadavg", "");

    // Memory first, in a process that has done nothing else yet.
    figures::Memory memory;
    if (!partial) {
        std::fprintf(stderr, "memory: two passes over the demo content\n");
        memory = figures::memoryOverTwoPasses(VETRINA_STAGE_DIR "/");
    }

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
    // Work on one thread is timed by its processor time, which other programs on the machine
    // disturb least; work spread over threads (loads, zoom and page fills) and the start-up by
    // the wall clock.
    enum Clock { Processor, Wall };
    const auto ratioRow = [&](const std::string& figure, const std::string& name,
                              const std::string& baseName, double baseTimes, double target,
                              Clock clock = Processor) {
        const auto& medians = clock == Wall ? reporter.medians : reporter.cpuMedians;
        const auto time = [&](const std::string& of) {
            const auto found = medians.find(of);
            return found == medians.end() ? 0.0 : found->second;
        };
        const double measured = time(name);
        const double base = time(baseName) * baseTimes;
        const double ratio = base > 0 ? measured / base : 0;
        const std::string baseText = (baseTimes == 1 ? "" : fixed(baseTimes, 0) + " x ") +
                                     baseName + " " + fixed(time(baseName), 3) + " ms";
        rows.push_back({figure + (clock == Wall ? " (wall)" : " (processor)"),
                        name + " " + fixed(measured, 3) + " ms", baseText, ratio,
                        "<= " + fixed(target, 2) + " x",
                        measured > 0 && base > 0 && ratio <= target});
    };
    // Figures timed by turns with their baseline.
    const auto pairedRow = [&](const std::string& figure, const std::string& name,
                               const std::string& baseText, double target, Clock clock) {
        const auto found = reporter.medians.find(name);
        const auto baseFound = reporter.pairedBaselines.find(name);
        const double measured = found == reporter.medians.end() ? 0 : found->second;
        const double base = baseFound == reporter.pairedBaselines.end() ? 0 : baseFound->second;
        // The machine's pace changes from one repetition to the next; each repetition's ratio
        // holds its figure and its baseline at the same pace.
        const auto ratios = reporter.pairedRatios.find(name);
        const double ratio =
            ratios == reporter.pairedRatios.end() ? 0 : figures::median(ratios->second);
        rows.push_back(
            {figure + (clock == Wall ? " (wall)" : " (processor)"),
             name + " " + fixed(measured, 3) + " ms", baseText + " " + fixed(base, 3) + " ms",
             ratio, "<= " + fixed(target, 2) + " x", measured > 0 && base > 0 && ratio <= target});
    };
    pairedRow("load, 24 MP", "load/24mp", "decode", 1.05, Wall);
    pairedRow("load, 24 MP progressive", "load/24mp-progressive", "decode", 1.05, Wall);
    pairedRow("load, 12 MP", "load/12mp", "decode", 1.05, Wall);
    pairedRow("load, 160 x 120", "load/thumbnail", "decode", 1.05, Wall);
    pairedRow("page fill, small", "pagefill/small", "15 decodes", 1.2, Wall);
    pairedRow("page fill, careless content", "pagefill/careless", "15 decodes", 0.6, Wall);
    pairedRow("zoom", "zoom", "decode", 1.1, Wall);
    ratioRow("repaint, zoom view", "repaint/zoom", "baseline/24mp", 1, 0.05);
    ratioRow("repaint, album panel", "repaint/album", "baseline/24mp", 1, 0.05);
    ratioRow("glass", "glass/panel", "glass/copy", 1, 3);
    pairedRow("start-up", "startup", "minimal window", 1.5, Wall);
    const double memoryRatio = double(memory.afterSecondPass) / double(memory.afterFirstPass);
    rows.push_back({"memory",
                    "after pass 2: " + fixed(memory.afterSecondPass / 1048576.0, 1) + " MB",
                    "after pass 1: " + fixed(memory.afterFirstPass / 1048576.0, 1) + " MB",
                    memoryRatio, "<= 1.05 x", memoryRatio <= 1.05});
    rows.push_back(
        {"loop gap", "longest silence " + fixed(gap, 1) + " ms", "-", 0, "<= 110 ms", gap <= 110});

    std::ostringstream out;
    out << "# Benchmark results\n\n"
        << "Written by `make bench`; each run replaces this file. Times are medians of five "
           "repetitions, of the timing thread's processor time or of the wall clock as each "
           "figure says; every ratio is against a baseline measured in the same run, and all "
           "but the repaint and glass figures time the figure and its baseline by turns; the "
           "ratio of such a figure is the median of its repetitions' ratios. A "
           "start-up time is the median of nine starts. A baseline decode is libjpeg-turbo's "
           "plain loop into an RGB buffer kept from run to run.\n\n"
        << "| figure | measured | baseline | ratio | target | holds |\n"
        << "|---|---|---|---|---|---|\n";
    for (const Row& row : rows) {
        out << "| " << row.figure << " | " << row.measured << " | " << row.baseline << " | "
            << (row.ratio > 0 ? fixed(row.ratio, 3) : std::string("-")) << " | " << row.target
            << " | " << (row.holds ? "yes" : "**no**") << " |\n";
    }
    for (const auto& [name, message] : reporter.errors)
        out << "\nError in " << name << ": " << message << "\n";
    out << "\n## Machine\n\n"
        << "- CPU: " << firstLineOf("/proc/cpuinfo", "model name") << "\n"
        << "- cores: " << std::thread::hardware_concurrency() << "\n"
        << "- memory: " << firstLineOf("/proc/meminfo", "MemTotal") << "\n"
        << "- load average (1, 5, 15 min) at the start: " << loadAverage << "\n"
        << "- Qt: " << qVersion() << "\n"
        << "- date: "
        << QDateTime::currentDateTimeUtc().toString("yyyy-MM-dd HH:mm 'UTC'").toStdString() << "\n";
    std::ofstream(VETRINA_BENCH_RESULTS) << out.str();
    std::printf("\n%s", out.str().c_str());
    benchmark::Shutdown();
    return 0;
}
