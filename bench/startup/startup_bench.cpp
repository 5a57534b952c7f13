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

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
