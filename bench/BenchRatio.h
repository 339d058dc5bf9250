// BenchRatio.h: the ratio lines a benchmark program prints last.
//
// RunWithRatios runs the benchmarks through the console reporter while
// keeping each benchmark's real time per iteration (function name and
// arguments, e.g. "BM_LoadQX3/stored:0"; the median over repetitions, or
// the least), then prints one line "ratio <label> = <a / b>" per pair asked
// for, in order.
#ifndef QX_BENCH_RATIO_H
#define QX_BENCH_RATIO_H

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

struct BenchRatio {
    const char* label;       // printed after "ratio "
    const char* numerator;   // benchmark names as kept
    const char* denominator;
};

class BenchRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    BenchRatioReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations <= 0) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            if (run.run_type == Run::RT_Iteration)
                m_times[name].push_back(run.real_accumulated_time / (double)run.iterations);
            else if (run.aggregate_name == "median")   // the only one shown with aggregates only
                m_medians[name] = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // The median real seconds per iteration of a benchmark; 0 when it did not run.
    double Median(const std::string& name) const
    {
        auto median = m_medians.find(name);
        if (median != m_medians.end()) return median->second;
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return 0.0;
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }

    // The least real seconds per iteration of a benchmark over its
    // repetitions; 0 when it did not run.
    double Minimum(const std::string& name) const
    {
        auto it = m_times.find(name);
        if (it == m_times.end() || it->second.empty()) return 0.0;
        return *std::min_element(it->second.begin(), it->second.end());
    }

private:
    std::map<std::string, std::vector<double>> m_times;   // per repetition
    std::map<std::string, double> m_medians;              // from the median aggregate
};

// The whole run and the ratio lines (of the medians, or with minima of
// the least times over the repetitions); the program's exit status.
inline int RunWithRatios(int argc, char** argv, const std::vector<BenchRatio>& ratios, bool minima = false)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::fflush(stdout);
    for (const BenchRatio& r : ratios) {
        const double a = minima ? reporter.Minimum(r.numerator) : reporter.Median(r.numerator);
        const double b = minima ? reporter.Minimum(r.denominator) : reporter.Median(r.denominator);
        if (a > 0.0 && b > 0.0) std::printf("ratio %s = %.2f\n", r.label, a / b);
    }
    return 0;
}

#endif
