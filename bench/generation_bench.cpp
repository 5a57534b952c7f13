// Generation and saving, each measured against a floor taken in the same
// run: on a shared machine only the ratios mean something. Prints them as
// rows of bench/run's table; --benchmark_out writes the raw results. Saves go
// to a folder made in the working directory, since a plugin is saved to disk
// and a /tmp in memory would leave out the cost of reaching it.

#include "files.h"
#include "golden_definitions.h"
#include "in_game_menu.h"
#include "menu_definition.h"
#include "menu_warnings.h"
#include "plugin_source_generator.h"
#include "plugin_source_reader.h"
#include "source_file_writer.h"
#include "writer_io.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

const QString kSaveFolder = QStringLiteral("save-XXXXXX");

// Typed text of `size` characters, all ASCII so that characters are bytes,
// with a quote, a percent sign and a user's own escape to rewrite now and then.
QString labelOf(qsizetype size)
{
    const QString pattern = QStringLiteral("Deagle + 16000$ \"VIP\" 100% ^n ");
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

// The least a save can do: the bytes through the same system calls of an
// atomic replace, in one write.
bool saveInOneWrite(const QByteArray& bytes, const QString& path)
{
    WriterIo& io = systemWriterIo();
    const WriterIo::Temporary temporary = io.createTemporary(QFileInfo(path).absolutePath(), path);
    if (temporary.error)
        return false;
    qint64 written = 0;
    const bool ok = io.keepAccessRights(temporary.handle, path) == 0 &&
                    io.write(temporary.handle, bytes.constData(), bytes.size(), written) == 0 &&
                    written == bytes.size() && io.sync(temporary.handle) == 0;
    return io.close(temporary.handle) == 0 && ok && io.replace(temporary.path, path).error == 0;
}

// Generation plus save of the definition with every ability, and the floor: the same bytes
// saved in one write to the same file. The two take turns, each going first
// every other time, since what a save costs drifts with the state of the
// disk by more than the difference measured; turns cancel the drift.
void SaveAgainstFloor(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const MenuDefinition definition = everyAbilityDefinition();
    const QByteArray bytes = pluginFileBytes(generatePluginSource(definition));
    const QTemporaryDir dir(kSaveFolder);
    const QString path = dir.filePath(QStringLiteral("plugin.sma"));
    Clock::duration ours{}, floor{};
    const auto saveOurs = [&] {
        const auto start = Clock::now();
        savePluginSource(generatePluginSource(definition), path);
        ours += Clock::now() - start;
    };
    const auto saveFloor = [&] {
        const auto start = Clock::now();
        if (!saveInOneWrite(bytes, path))
            state.SkipWithError("cannot write the file");
        floor += Clock::now() - start;
    };
    bool oursFirst = true;
    for (auto _ : state) {
        if (oursFirst) {
            saveOurs();
            saveFloor();
        } else {
            saveFloor();
            saveOurs();
        }
        oursFirst = !oursFirst;
    }
    const auto perIteration = [&](Clock::duration total) {
        return benchmark::Counter(std::chrono::duration<double>(total).count(), benchmark::Counter::kAvgIterations);
    };
    state.counters["ours"] = perIteration(ours);
    state.counters["floor"] = perIteration(floor);
}
BENCHMARK(SaveAgainstFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int kSmallestLabel = 10;
constexpr int kLargestLabel = 1'000'000;

void countLabelBytes(benchmark::State& state)
{
    state.counters["per_byte"] =
        benchmark::Counter(double(kEntryCount) * double(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The full definition with every label `size` characters long.
MenuDefinition definitionWithLabels(qsizetype size)
{
    MenuDefinition definition = everyAbilityDefinition();
    for (MenuEntry& entry : definition.entries)
        entry.label = labelOf(size);
    return definition;
}

void GenerateLongLabels(benchmark::State& state)
{
    const MenuDefinition definition = definitionWithLabels(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(generatePluginSource(definition));
    countLabelBytes(state);
}
BENCHMARK(GenerateLongLabels)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

// Opening a saved plugin: its bytes read into the menu, which includes
// generating the plugin again to compare.
void ReadLongLabels(benchmark::State& state)
{
    const QByteArray bytes = pluginFileBytes(generatePluginSource(definitionWithLabels(state.range(0))));
    for (auto _ : state) {
        const PluginSourceReading reading = readPluginSource(bytes);
        if (!reading.definition)
            state.SkipWithError("the plugin was not read");
        benchmark::DoNotOptimize(reading);
    }
    countLabelBytes(state);
}
BENCHMARK(ReadLongLabels)->Arg(10'000)->Arg(kLargestLabel)->UseRealTime();

// The window counts the menu's in-game size on every keystroke.
void CountMenuBytesLongLabels(benchmark::State& state)
{
    const MenuDefinition definition = definitionWithLabels(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(inGameMenuBytes(definition));
    countLabelBytes(state);
}
BENCHMARK(CountMenuBytesLongLabels)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

// The warnings on every keystroke: each text read on its own line in both
// forms for what the client does not draw of it, and the round counts.
void MenuWarningsLongLabels(benchmark::State& state)
{
    const MenuDefinition definition = definitionWithLabels(state.range(0));
    PickerTexts shown;
    shown.abilities.fill(kPickerPrompt.toString());
    shown.weapons.fill(kPickerPrompt.toString());
    for (auto _ : state)
        benchmark::DoNotOptimize(menuWarnings(definition, shown));
    countLabelBytes(state);
}
BENCHMARK(MenuWarningsLongLabels)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

// The preview's model on every keystroke while its window is open: the text
// of the form shown, the client's cut and the runs, of the longest form.
void PreviewModelLongLabels(benchmark::State& state)
{
    const MenuDefinition definition = definitionWithLabels(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(inGameMenu(definition, InGameMenuState::EveryEntryClosed));
    countLabelBytes(state);
}
BENCHMARK(PreviewModelLongLabels)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

// The untouched menu, the one a new user sees first: the preview's model
// set against the count alone, which the size line makes anyway.
void PreviewModelDefault(benchmark::State& state)
{
    const MenuDefinition definition;
    for (auto _ : state)
        benchmark::DoNotOptimize(inGameMenu(definition, InGameMenuState::EveryEntryClosed));
}
BENCHMARK(PreviewModelDefault)->UseRealTime();

void CountMenuBytesDefault(benchmark::State& state)
{
    const MenuDefinition definition;
    for (auto _ : state)
        benchmark::DoNotOptimize(inGameMenuBytes(definition));
}
BENCHMARK(CountMenuBytesDefault)->UseRealTime();

// The least any generator must do with the labels: copy each into the two
// places of its line where it stands.
void LabelCopyFloor(benchmark::State& state)
{
    const QString label = labelOf(state.range(0));
    for (auto _ : state) {
        SourceBuffer lines;
        for (int i = 0; i < kEntryCount; ++i) {
            QString line;
            line.reserve(2 * label.size());
            lines.append(line.append(label).append(label));
        }
        benchmark::DoNotOptimize(lines);
    }
    countLabelBytes(state);
}
BENCHMARK(LabelCopyFloor)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

// Peak memory of refusing a file, per byte of the file. Each refusal runs in
// a child process, which first gives the heap's free memory back to the
// system and resets its peak resident size to its current size (Linux's
// clear_refs), so that the figure is what the refusal itself makes
// resident: the file read into memory, its lines and whatever the reader
// builds of them.

// Hostile files of each shape, refused at any size.
enum class Shape { EmptyLines, CrOnlyLines, OneUnendedLine, LongLabelsLastLineEdited };
constexpr std::array kShapeNames = {"empty CR LF lines", "CR-only lines", "one line without its end",
                                    "a plugin of long labels, last line edited"};
// The first, a file of the least size of its shape, shows the part of the
// peak that any refusal takes, whatever the size; the others' figures are
// given with and without it.
constexpr std::array kRefusedSizes = {1'000, 1'000'000, 10'000'000, 60'000'000};

// A plugin of nine labels, about `size` bytes in all, changed in its last
// line, so that the reader takes every text and generates it again before
// it finds the change.
QByteArray editedLongLabelPlugin(qsizetype size)
{
    const qsizetype fixed = pluginFileBytes(generatePluginSource(definitionWithLabels(0))).size();
    const qsizetype perLabelByte = (pluginFileBytes(generatePluginSource(definitionWithLabels(1000))).size() - fixed) / 1000;
    SourceBuffer lines = generatePluginSource(definitionWithLabels(std::max<qsizetype>(0, size - fixed) / perLabelByte));
    lines.last() += QStringLiteral(" // mine");
    return pluginFileBytes(lines);
}

QByteArray refusedFile(Shape shape, qsizetype size)
{
    switch (shape) {
    case Shape::EmptyLines:
        return QByteArray("\r\n").repeated(size / 2);
    case Shape::CrOnlyLines:
        return QByteArray("x\r").repeated(size / 2);
    case Shape::OneUnendedLine:
        return QByteArray(size, 'x');
    case Shape::LongLabelsLastLineEdited:
        return editedLongLabelPlugin(size);
    }
    return {};
}

// A line of /proc/self/status in bytes, such as "VmHWM"; -1 if missing.
long long statusBytes(const char* field)
{
    FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    char line[256];
    long long kilobytes = -1;
    const std::size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kilobytes = std::atoll(line + length + 1);
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// The peak of resident memory that refusing the file at `path` adds, in
// bytes; -1 when it could not be measured or the file was read as a menu.
long long refusalPeakBytes(const QString& path)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        malloc_trim(0);
        long long peak = -1;
        if (FILE* clear = std::fopen("/proc/self/clear_refs", "w")) {
            const bool reset = std::fputs("5", clear) >= 0;
            if (std::fclose(clear) == 0 && reset) {
                const long long before = statusBytes("VmRSS");
                try {
                    readPluginSourceFile(path);
                } catch (const PluginSourceError&) {
                    peak = statusBytes("VmHWM") - before;
                }
            }
        }
        const bool sent = write(pipeEnds[1], &peak, sizeof peak) == sizeof peak;
        _exit(sent ? 0 : 1);
    }
    close(pipeEnds[1]);
    long long peak = -1;
    if (child < 0 || read(pipeEnds[0], &peak, sizeof peak) != sizeof peak)
        peak = -1;
    close(pipeEnds[0]);
    if (child > 0)
        waitpid(child, nullptr, 0);
    return peak;
}

void RefusalPeakMemory(benchmark::State& state)
{
    const auto shape = Shape(state.range(0));
    const qsizetype size = state.range(1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("refused.sma"));
    const QByteArray bytes = refusedFile(shape, size);
    if (!writeFileContents(path, bytes)) {
        state.SkipWithError("the file could not be written");
        return;
    }
    // Once here first, so that the code the refusal runs is resident before
    // the child starts and its figure is the memory the refusal takes.
    try {
        readPluginSourceFile(path);
    } catch (const PluginSourceError&) {
    }
    long long peak = -1;
    for (auto _ : state)
        peak = refusalPeakBytes(path);
    if (peak < 0)
        state.SkipWithError("the peak could not be measured, or the file was read");
    else
        state.counters["peak_per_byte"] = double(peak) / double(bytes.size());
}
BENCHMARK(RefusalPeakMemory)
    ->ArgsProduct({{0, 1, 2, 3}, {kRefusedSizes.begin(), kRefusedSizes.end()}})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Keeps the median of each benchmark when it is repeated, its only run when
// it is not; shows nothing while the benchmarks run.
class Results : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const std::string name = run.run_name.function_name + '/' + run.run_name.args;
            if (run.error_occurred)
                failures_[name] = run.error_message;
            results_[name] = run;
        }
    }

    // The real time of one iteration in seconds; 0 when it did not run or
    // failed.
    double seconds(const std::string& name) const
    {
        const auto found = results_.find(name);
        if (found == results_.end() || failures_.count(name))
            return 0;
        return found->second.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(found->second.time_unit);
    }

    // A counter's value; 0 when the benchmark did not run or failed.
    double counter(const std::string& name, const std::string& counter) const
    {
        const auto found = results_.find(name);
        return found == results_.end() || failures_.count(name) ? 0 : found->second.counters.at(counter).value;
    }

    const std::map<std::string, std::string>& failures() const { return failures_; }

private:
    std::map<std::string, Run> results_;
    std::map<std::string, std::string> failures_;
};

std::string ratioText(double numerator, double denominator)
{
    if (numerator <= 0 || denominator <= 0)
        return "not measured";
    char text[32];
    std::snprintf(text, sizeof text, "%.2fx", numerator / denominator);
    return text;
}

std::string sizeText(int bytes)
{
    if (bytes >= 1'000'000)
        return std::to_string(bytes / 1'000'000) + " MB";
    if (bytes >= 1'000)
        return std::to_string(bytes / 1'000) + " kB";
    return std::to_string(bytes) + " B";
}

void printRow(const std::string& figure, const std::string& measured, const std::string& goal)
{
    std::printf("| %s | %s | %s |\n", figure.c_str(), measured.c_str(), goal.c_str());
}

void printRows(const Results& results)
{
    printRow("generate + save ÷ the same bytes saved in one write",
             ratioText(results.counter("SaveAgainstFloor/", "ours"), results.counter("SaveAgainstFloor/", "floor")),
             "at most 1.10x");
    const auto perByte = [&](const char* benchmark, int size) {
        return results.counter(benchmark + ('/' + std::to_string(size)), "per_byte");
    };
    const auto printPerByteRows = [&](const char* benchmark, const std::string& figure) {
        for (int size = kSmallestLabel; size <= kLargestLabel; size *= 10) {
            char measured[64];
            std::snprintf(measured, sizeof measured, "%.2f ns/B, %s a copy", perByte(benchmark, size) * 1e9,
                          ratioText(perByte(benchmark, size), perByte("LabelCopyFloor", size)).c_str());
            printRow(figure + " per label byte, labels of " + sizeText(size), measured, "");
        }
        printRow(figure + " per label byte, 1 MB labels ÷ 10 kB labels",
                 ratioText(perByte(benchmark, kLargestLabel), perByte(benchmark, 10'000)), "at most 1.5x (linear)");
    };
    printPerByteRows("GenerateLongLabels", "generation");
    printPerByteRows("CountMenuBytesLongLabels", "in-game menu count");
    const double preview = results.seconds("PreviewModelDefault/");
    char measured[64];
    std::snprintf(measured, sizeof measured, "%.2f µs, %s the count alone", preview * 1e6,
                  ratioText(preview, results.seconds("CountMenuBytesDefault/")).c_str());
    printRow("preview model (text, cut, runs), untouched menu", measured, "");
    printPerByteRows("PreviewModelLongLabels", "preview model");
    printRow("reading a saved plugin ÷ generating it, 1 MB labels",
             ratioText(perByte("ReadLongLabels", kLargestLabel), perByte("GenerateLongLabels", kLargestLabel)), "");
    printRow("reading per label byte, 1 MB labels ÷ 10 kB labels",
             ratioText(perByte("ReadLongLabels", kLargestLabel), perByte("ReadLongLabels", 10'000)),
             "at most 1.5x (linear)");
    for (std::size_t shape = 0; shape < kShapeNames.size(); ++shape) {
        const auto peak = [&](int size) {
            return results.counter("RefusalPeakMemory/" + std::to_string(shape) + '/' + std::to_string(size),
                                   "peak_per_byte");
        };
        const int least = kRefusedSizes.front();
        // The peak of a refusal of `size` bytes less that of the least file,
        // per byte.
        const auto beyondLeast = [&](int size) { return (peak(size) * size - peak(least) * least) / size; };
        for (std::size_t i = 1; i < kRefusedSizes.size(); ++i) {
            const int size = kRefusedSizes[i];
            char measured[96];
            std::snprintf(measured, sizeof measured, "%.2f B/B; %.2f B/B beyond the %.1f MB of a %s file", peak(size),
                          beyondLeast(size), peak(least) * least / 1e6, sizeText(least).c_str());
            printRow(std::string("refusal's peak memory per file byte, ") + kShapeNames[shape] + ", " +
                         sizeText(size),
                     peak(size) > 0 && peak(least) > 0 ? measured : "not measured", "at most 10 B/B");
        }
        printRow(std::string("the same beyond the least file's, ") + kShapeNames[shape] + ", 60 MB ÷ 1 MB",
                 ratioText(beyondLeast(kRefusedSizes.back()), beyondLeast(kRefusedSizes[1])), "at most 1.5x (flat)");
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Freed memory stays with the process, so that each iteration does not
    // take its megabytes afresh from the kernel: page faults, linear in the
    // bytes anyway, are priced too differently from one machine to the next
    // to be part of a per-byte figure.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    // The reader learns the generators' layouts once, at its first file; a
    // refusal measured in a child then pays only for the file.
    readPluginSource(pluginFileBytes(generatePluginSource(MenuDefinition())));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;
    Results results;
    benchmark::RunSpecifiedBenchmarks(&results);
    benchmark::Shutdown();
    printRows(results);
    for (const auto& [name, message] : results.failures())
        std::fprintf(stderr, "%s failed: %s\n", name.c_str(), message.c_str());
    return results.failures().empty() ? 0 : 1;
}
