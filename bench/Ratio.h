// What the benchmarks with a goal share: a stopwatch whose figure is the median run, and a
// report of two figures measured side by side whose ratio fails the benchmark above its limit.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace bench {

// Times the runs it is handed; its figure is the median run, the typical one, which a run cut
// short by a neighbour on the machine (a preemption, a flushed cache) does not move.
class Stopwatch {
 public:
  template <class F>
  void Run(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    runs_.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  double Median() { return Quantile(0.5); }
  double Quantile(double q) {
    if (runs_.empty()) return 0;
    auto at =
        runs_.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(runs_.size() - 1));
    std::nth_element(runs_.begin(), at, runs_.end());
    return *at;
  }
  double Max() const { return runs_.empty() ? 0 : *std::max_element(runs_.begin(), runs_.end()); }
  std::size_t runs() const { return runs_.size(); }

 private:
  std::vector<double> runs_;
};

// Records both figures and their ratio beside the limit; above the limit the benchmark fails,
// naming both figures.
inline void ReportRatio(benchmark::State& state, const char* lowName, double low,
                        const char* highName, double high, double limit) {
  const double ratio = low > 0 ? high / low : 0;
  state.counters[lowName] = low;
  state.counters[highName] = high;
  state.counters["ratio"] = ratio;
  state.counters["limit"] = limit;
  if (ratio > limit) {
    const std::string why = "ratio " + std::to_string(ratio) + " is above " +
                            std::to_string(limit) + " (" + highName + " " + std::to_string(high) +
                            ", " + lowName + " " + std::to_string(low) + ")";
    state.SkipWithError(why.c_str());
  }
}

}  // namespace bench
