// Runs every benchmark, then prints each measured cost beside the unavoidable
// work it is compared with, as a ratio: the figures we track are ratios, so
// they mean the same on a fast and on a slow machine.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

struct RatioPair {
  const char* label;
  const char* measured;  // benchmark name (prefix match on the run name)
  const char* baseline;
  double target;  // 0: no target
};

// Pairs whose benchmarks are absent from a run are skipped.
const RatioPair kRatios[] = {
    {"present 1920x1080 / memcpy of the 32-bit frame", "BM_Present1920x1080",
     "BM_Memcpy32_1920x1080", 2.0},
    {"frame pass mode 4 1920x1080 / unavoidable work", "BM_FramePass_Mode4_1920x1080",
     "BM_FrameUnavoidable_Mode4_1920x1080", 1.5},
    {"pass mode 0 on 1920x1080 / unavoidable work", "BM_ModePass/0", "BM_ModeUnavoidable/0", 0},
    {"pass mode 1 on 1920x1080 / unavoidable work", "BM_ModePass/1", "BM_ModeUnavoidable/1", 0},
    {"pass mode 2 on 1920x1080 / unavoidable work", "BM_ModePass/2", "BM_ModeUnavoidable/2", 0},
    {"pass mode 3 on 1920x1080 / unavoidable work", "BM_ModePass/3", "BM_ModeUnavoidable/3", 0},
    {"pass mode 4 on 1920x1080 / unavoidable work", "BM_ModePass/4", "BM_ModeUnavoidable/4", 0},
    {"start-up to first frame / pass mode 4", "BM_StartUpToFirstFrame", "BM_ModePass/4", 0},
    {"loop pass at dly 0, 21 clocks / pass mode 4", "BM_PassesDly0", "BM_ModePass/4", 0},
};

class CollectingReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark; otherwise its
    // one run does.
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const std::string name = run.run_name.str();
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        times_[name] = run.GetAdjustedRealTime();
        medians_.insert(name);
      } else if (run.run_type == Run::RT_Iteration && medians_.count(name) == 0) {
        times_[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void PrintRatios() const {
    std::printf("\nRatios (measured / baseline):\n");
    for (const RatioPair& pair : kRatios) {
      const double* m = Find(pair.measured);
      const double* b = Find(pair.baseline);
      if (m == nullptr || b == nullptr || *b <= 0) continue;
      const double ratio = *m / *b;
      if (pair.target > 0) {
        std::printf("  %-55s %6.2f  (target <= %.1f%s)\n", pair.label, ratio, pair.target,
                    ratio <= pair.target ? "" : ", MISSED");
      } else {
        std::printf("  %-55s %6.2f\n", pair.label, ratio);
      }
    }
    PrintSlowestOver("BM_Displacement/", "BM_Cos", "slowest displacement per call / std::cos");
  }

 private:
  const double* Find(const std::string& prefix) const {
    for (const auto& [name, time] : times_) {
      if (name.rfind(prefix, 0) == 0) return &time;
    }
    return nullptr;
  }

  void PrintSlowestOver(const std::string& prefix, const std::string& base,
                        const char* label) const {
    const double* b = Find(base);
    if (b == nullptr || *b <= 0) return;
    std::string slowest;
    double worst = 0;
    for (const auto& [name, time] : times_) {
      if (name.rfind(prefix, 0) == 0 && time > worst) {
        worst = time;
        slowest = name;
      }
    }
    if (!slowest.empty()) {
      std::printf("  %-55s %6.2f  (%s)\n", label, worst / *b, slowest.c_str());
    }
  }

  std::map<std::string, double> times_;
  std::set<std::string> medians_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  CollectingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
