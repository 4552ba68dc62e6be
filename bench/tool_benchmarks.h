// Google Benchmark loops over a reference tool (bench/reference_tools.h):
// the tool once per iteration, its output into a file; a tool that is not
// there ends the benchmark with that said instead of a figure. With the
// tool's start given, each iteration counts the run less that start
// (register such a benchmark with UseManualTime()), so that a ratio can be
// read without the start a function of ours never pays.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/reference_tools.h"

namespace bench {

// `before`, when given, runs ahead of each iteration outside its time (the
// removal of a copy's target).
inline void RunToolEach(benchmark::State& state,
                        const std::vector<std::string>& arguments,
                        const std::string& output, const std::string& label,
                        std::optional<double> start_seconds = std::nullopt,
                        const std::function<void()>& before = nullptr) {
  state.SetLabel(label);
  for (auto _ : state) {
    if (before) {
      state.PauseTiming();
      before();
      state.ResumeTiming();
    }
    const std::optional<double> seconds = TimeTool(arguments, output);
    if (!seconds) {
      state.SkipWithError((arguments[0] + " not installed").c_str());
      break;
    }
    // A run quicker than the median start counts as next to nothing.
    if (start_seconds) state.SetIterationTime(std::max(*seconds - *start_seconds, 1e-6));
  }
}

}  // namespace bench
