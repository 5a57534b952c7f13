// Generation and saving, each measured against a floor taken in the same
// run: on a shared machine only the ratios mean something. Prints them as
// rows of bench/run's table; --benchmark_out writes the raw results. Saves go
// to a folder made in the working directory, since a plugin is saved to disk
// and a /tmp in memory would leave out the cost of reaching it.

#include "menu_definition.h"
#include "plugin_source_generator.h"
#include "source_file_writer.h"

#include <benchmark/benchmark.h>

#include <QSaveFile>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

const QString kSaveFolder = QStringLiteral("save-XXXXXX");

// Every ability, a weapon and a round count for every entry.
MenuDefinition fullDefinition()
{
    MenuDefinition definition;
    definition.title = QStringLiteral("\\yVIP меню сервера");
    const auto weapons = weaponNames();
    for (int i = 0; i < kEntryCount; ++i) {
        MenuEntry& entry = definition.entries[i];
        entry.ability = abilityFromPosition(i);
        entry.label = abilityListText(entry.ability).toString();
        entry.weapon = weapons[i].toString();
        entry.rounds = QString::number(i + 1);
    }
    return definition;
}

// Typed text of `size` characters, all ASCII so that characters are bytes,
// with a quote, a percent sign and a user's own escape to rewrite now and then.
QString labelOf(qsizetype size)
{
    const QString pattern = QStringLiteral("Deagle + 16000$ \"VIP\" 100% ^n ");
    return pattern.repeated(size / pattern.size() + 1).left(size);
}

QByteArray fileBytes(const SourceBuffer& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += pluginSourceLineBytes(line) + "\r\n";
    return bytes;
}

void GenerateAndSave(benchmark::State& state)
{
    const MenuDefinition definition = fullDefinition();
    const QTemporaryDir dir(kSaveFolder);
    const QString path = dir.filePath(QStringLiteral("plugin.sma"));
    for (auto _ : state)
        savePluginSource(generatePluginSource(definition), path);
}
BENCHMARK(GenerateAndSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The least a save can do: the same bytes through the same atomic file, in
// one write.
void SaveFloor(benchmark::State& state)
{
    const QByteArray bytes = fileBytes(generatePluginSource(fullDefinition()));
    const QTemporaryDir dir(kSaveFolder);
    const QString path = dir.filePath(QStringLiteral("plugin.sma"));
    for (auto _ : state) {
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            state.SkipWithError("cannot write the file");
    }
}
BENCHMARK(SaveFloor)->Unit(benchmark::kMicrosecond)->UseRealTime();

constexpr int kSmallestLabel = 10;
constexpr int kLargestLabel = 1'000'000;

void countLabelBytes(benchmark::State& state)
{
    state.counters["per_byte"] =
        benchmark::Counter(double(kEntryCount) * double(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void GenerateLongLabels(benchmark::State& state)
{
    MenuDefinition definition = fullDefinition();
    for (MenuEntry& entry : definition.entries)
        entry.label = labelOf(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(generatePluginSource(definition));
    countLabelBytes(state);
}
BENCHMARK(GenerateLongLabels)->RangeMultiplier(10)->Range(kSmallestLabel, kLargestLabel)->UseRealTime();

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

    // Seconds per iteration; 0 when the benchmark did not run or failed.
    double seconds(const std::string& name) const
    {
        const auto found = results_.find(name);
        if (found == results_.end() || failures_.count(name))
            return 0;
        return found->second.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(found->second.time_unit);
    }

    double perByte(const std::string& name) const
    {
        const auto found = results_.find(name);
        return found == results_.end() || failures_.count(name) ? 0 : found->second.counters.at("per_byte").value;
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
             ratioText(results.seconds("GenerateAndSave/"), results.seconds("SaveFloor/")), "at most 1.10x");
    const auto perByte = [&](const char* benchmark, int size) {
        return results.perByte(benchmark + ('/' + std::to_string(size)));
    };
    for (int size = kSmallestLabel; size <= kLargestLabel; size *= 10) {
        char measured[64];
        std::snprintf(measured, sizeof measured, "%.2f ns/B, %s a copy", perByte("GenerateLongLabels", size) * 1e9,
                      ratioText(perByte("GenerateLongLabels", size), perByte("LabelCopyFloor", size)).c_str());
        printRow("generation per label byte, labels of " + sizeText(size), measured, "");
    }
    printRow("generation per label byte, 1 MB labels ÷ 10 kB labels",
             ratioText(perByte("GenerateLongLabels", kLargestLabel), perByte("GenerateLongLabels", 10'000)),
             "at most 1.5x (linear)");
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
