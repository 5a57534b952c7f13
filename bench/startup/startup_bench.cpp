// Start-up time and peak memory of vipmenu-maker against a minimal Qt
// Widgets window of the same size showing one line of text, all started as
// fresh processes and run in turns, so that all see the same machine: under
// the offscreen platform, and under the X server that DISPLAY names if there
// is one. The figures that count are the ratios; absolute times on a shared
// machine are noise. Usage: startup_bench [TURNS] (31 unless given).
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

// Medians over the turns on one platform, for the table.
struct Figures {
    double vipmenuMs = 0, emptyMs = 0, textMs = 0, vipmenuRssKb = 0, emptyRssKb = 0, textRssKb = 0;
    // Medians of the ratios within each turn, which a slow spell of the
    // machine touches less than a ratio of medians.
    double textRatio = 0, emptyRatio = 0;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The platforms measured, by Qt's name for them: always offscreen; xcb too
// when there is an X server to show the windows on.
std::vector<std::string> platforms()
{
    std::vector<std::string> names{"offscreen"};
    if (const char* display = std::getenv("DISPLAY"); display && *display)
        names.emplace_back("xcb");
    return names;
}

Figures measure(const std::string& platform, int turns)
{
    setenv("QT_QPA_PLATFORM", platform.c_str(), 1);
    const char* saveFolder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The first start of each fills the page cache; it is not measured.
    runProbe(VIPMENU_PROBE, saveFolder);
    runProbe(MINIMAL_PROBE, "text");

    std::vector<double> vipmenuMs, emptyMs, textMs, vipmenuRss, emptyRss, textRss, textRatio, emptyRatio;
    for (int turn = 0; turn < turns; ++turn) {
        // Each goes first every other turn, so that neither always starts on
        // caches the other has warmed.
        const bool vipmenuFirst = turn % 2 == 0;
        ProbeRun vipmenu, empty, withText;
        if (vipmenuFirst)
            vipmenu = runProbe(VIPMENU_PROBE, saveFolder);
        empty = runProbe(MINIMAL_PROBE, "empty");
        withText = runProbe(MINIMAL_PROBE, "text");
        if (!vipmenuFirst)
            vipmenu = runProbe(VIPMENU_PROBE, saveFolder);
        vipmenuMs.push_back(vipmenu.paintedMs);
        emptyMs.push_back(empty.paintedMs);
        textMs.push_back(withText.paintedMs);
        vipmenuRss.push_back(double(vipmenu.peakRssKb));
        emptyRss.push_back(double(empty.peakRssKb));
        textRss.push_back(double(withText.peakRssKb));
        textRatio.push_back(vipmenu.paintedMs / withText.paintedMs);
        emptyRatio.push_back(vipmenu.paintedMs / empty.paintedMs);
    }
    return {median(vipmenuMs), median(emptyMs),  median(textMs),    median(vipmenuRss),
            median(emptyRss),  median(textRss),  median(textRatio), median(emptyRatio)};
}

// The figures as rows of bench/run's table.
void printRows(const std::string& platform, const Figures& f)
{
    const char* on = platform == "xcb" ? "X server (Xvfb)" : "offscreen";
    const auto row = [on](const char* figure, double measured, const char* unit, const char* goal) {
        std::printf("| %s, %s | %.2f%s | %s |\n", figure, on, measured, unit, goal);
    };
    row("start-up to first paint ÷ a 609x360 window with one line of text", f.textRatio, "x", "at most 1.20x");
    row("peak memory after Create and Save ÷ the window with text's", f.vipmenuRssKb / f.textRssKb, "x",
        "at most 1.20x");
    row("start-up to first paint ÷ the same window empty", f.emptyRatio, "x", "");
    row("start-up to first paint, vipmenu-maker", f.vipmenuMs, " ms", "");
    row("start-up to first paint, window with text", f.textMs, " ms", "");
    row("start-up to first paint, empty window", f.emptyMs, " ms", "");
    row("peak memory, vipmenu-maker", f.vipmenuRssKb / 1024, " MiB", "");
    row("peak memory, window with text", f.textRssKb / 1024, " MiB", "");
}

} // namespace

int main(int argc, char** argv)
{
    const int turns = argc > 1 ? std::atoi(argv[1]) : 31;
    if (turns < 1) {
        std::fprintf(stderr, "usage: startup_bench [TURNS]\n");
        return 2;
    }
    try {
        for (const std::string& platform : platforms())
            printRows(platform, measure(platform, turns));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "start-up benchmark failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
