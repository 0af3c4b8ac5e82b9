#pragma once
// Each benchmark program states its goals and prints one verdict line per goal, which scripts/bench.sh
// gathers into one table:
//   verdict | <measure> | <= | <limit> | <unit> | <value>
// A goal is met when the value is at most the limit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace tw::bench {

inline void PrintVerdict(const std::string& measure, double limit, const std::string& unit, double value) {
    std::printf("verdict | %s | <= | %g | %s | %.4g | %s\n", measure.c_str(), limit, unit.c_str(), value,
                value <= limit ? "met" : "missed");
    std::fflush(stdout);
}

// A goal on one benchmark's result: its real time per iteration in `unit` (ns, us, ms) or, when
// `counter` is set, that counter.
struct Goal {
    std::string benchmark;  // the run's name up to its options ("BM_Save" for "BM_Save/real_time")
    std::string measure;
    double limit;
    std::string unit;
    std::string counter;
};

namespace detail {
inline double InUnit(double seconds, const std::string& unit) {
    if (unit == "ns") return seconds * 1e9;
    if (unit == "us") return seconds * 1e6;
    if (unit == "ms") return seconds * 1e3;
    return seconds;
}

class GoalReporter : public benchmark::ConsoleReporter {
public:
    explicit GoalReporter(const std::vector<Goal>& goals) : goals_(goals) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            for (const Goal& g : goals_) {
                const std::string name = run.benchmark_name();
                const bool named = name == g.benchmark || name.starts_with(g.benchmark + "/");
                if (!named || run.run_type != Run::RT_Iteration) continue;
                double value = 0;
                if (!g.counter.empty()) {
                    auto it = run.counters.find(g.counter);
                    if (it == run.counters.end()) continue;
                    value = it->second.value;
                } else {
                    value = InUnit(
                        run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit), g.unit);
                }
                found_.push_back({g, value});
            }
    }
    void PrintAll() const {
        for (const auto& [g, value] : found_)
            PrintVerdict(g.measure, g.limit, g.unit, value);
    }

private:
    const std::vector<Goal>& goals_;
    std::vector<std::pair<Goal, double>> found_;
};
}  // namespace detail

// Runs the program's benchmarks, then `extra` (measures made outside Google Benchmark, such as a ratio of
// interleaved batches), then prints the verdicts.
inline int RunWithGoals(int argc, char** argv, const std::vector<Goal>& goals,
                        const std::function<void()>& extra = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    detail::GoalReporter reporter(goals);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintAll();
    if (extra) extra();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tw::bench
