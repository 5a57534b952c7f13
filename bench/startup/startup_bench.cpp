// Start-up time and peak memory of vipmenu-maker against a minimal Qt
// Widgets window, both started as fresh processes under the offscreen
// platform and run in turns, so that both see the same machine. The figures
// that count are the ratios; absolute times on a shared machine are noise.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct ProbeRun {
    double paintedMs = 0;
    long peakRssKb = 0;
};

// Starts a probe and reads its report: the time from starting the process to
// its "painted" line, and the peak memory it reports when done.
ProbeRun runProbe(const char* path, const char* argument)
{
    int out[2];
    if (pipe(out) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    // Qt's start-up notes would interleave with the table.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>(path), const_cast<char*>(argument), nullptr};

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error(std::string("cannot start ") + path);
    }

    ProbeRun run;
    FILE* report = fdopen(out[0], "r");
    char line[128];
    while (std::fgets(line, sizeof line, report)) {
        if (std::strncmp(line, "painted", 7) == 0)
            run.paintedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        else if (std::strncmp(line, "rss ", 4) == 0)
            run.peakRssKb = std::atol(line + 4);
    }
    std::fclose(report);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || run.paintedMs == 0 || run.peakRssKb == 0)
        throw std::runtime_error(std::string(path) + " did not report a clean start");
    return run;
}

// Medians of the last run, for the table.
struct Figures {
    double vipmenuMs = 0, minimalMs = 0, textMs = 0, vipmenuRssKb = 0, minimalRssKb = 0;
} figures;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void StartUpAndPeakMemory(benchmark::State& state)
{
    const char* saveFolder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The first start of each fills the page cache; it is not measured.
    runProbe(VIPMENU_PROBE, saveFolder);
    runProbe(MINIMAL_PROBE, "empty");

    std::vector<double> vipmenuMs, minimalMs, textMs, vipmenuRss, minimalRss;
    for (auto _ : state) {
        const ProbeRun vipmenu = runProbe(VIPMENU_PROBE, saveFolder);
        const ProbeRun minimal = runProbe(MINIMAL_PROBE, "empty");
        const ProbeRun withText = runProbe(MINIMAL_PROBE, "text");
        state.SetIterationTime((vipmenu.paintedMs + minimal.paintedMs + withText.paintedMs) / 1000);
        textMs.push_back(withText.paintedMs);
        vipmenuMs.push_back(vipmenu.paintedMs);
        minimalMs.push_back(minimal.paintedMs);
        vipmenuRss.push_back(double(vipmenu.peakRssKb));
        minimalRss.push_back(double(minimal.peakRssKb));
    }
    figures = {median(vipmenuMs), median(minimalMs), median(textMs), median(vipmenuRss), median(minimalRss)};
    state.counters["vipmenu_ms"] = median(vipmenuMs);
    state.counters["minimal_ms"] = median(minimalMs);
    state.counters["startup_ratio"] = median(vipmenuMs) / median(minimalMs);
    // Against the same window with one line of text: what is left once fonts are loaded.
    state.counters["text_window_ms"] = median(textMs);
    state.counters["startup_ratio_vs_text"] = median(vipmenuMs) / median(textMs);
    state.counters["vipmenu_rss_kb"] = median(vipmenuRss);
    state.counters["minimal_rss_kb"] = median(minimalRss);
    state.counters["rss_ratio"] = median(vipmenuRss) / median(minimalRss);
}

BENCHMARK(StartUpAndPeakMemory)->UseManualTime()->Iterations(15)->Unit(benchmark::kMillisecond);

} // namespace

// The figures go out as rows of bench/run's table, not as the library's
// report.
class Quiet : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

void printRow(const char* figure, double measured, const char* unit, const char* goal)
{
    std::printf("| %s | %.2f%s | %s |\n", figure, measured, unit, goal);
}

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    Quiet quiet;
    try {
        benchmark::RunSpecifiedBenchmarks(&quiet);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "start-up benchmark failed: %s\n", error.what());
        return 1;
    }
    benchmark::Shutdown();
    const Figures& f = figures;
    printRow("start-up to first paint ÷ an empty 609x360 Qt window", f.vipmenuMs / f.minimalMs, "x", "at most 1.20x");
    printRow("start-up to first paint ÷ the same window with one line of text", f.vipmenuMs / f.textMs, "x", "");
    printRow("start-up to first paint, vipmenu-maker", f.vipmenuMs, " ms", "");
    printRow("start-up to first paint, empty window", f.minimalMs, " ms", "");
    printRow("start-up to first paint, window with text", f.textMs, " ms", "");
    printRow("peak memory after Create and Save ÷ the empty window's", f.vipmenuRssKb / f.minimalRssKb, "x",
             "at most 1.20x");
    printRow("peak memory, vipmenu-maker", f.vipmenuRssKb / 1024, " MiB", "");
    printRow("peak memory, empty window", f.minimalRssKb / 1024, " MiB", "");
    return 0;
}
