// What every benchmark program shares: the Unix tools it measures beside,
// run as a sysop runs them (their output into a file, never /dev/null, so
// that no tool can stop early), the time a tool needs only to start, medians,
// a temporary directory, and the figure lines that bench/run-bench reads.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bench {

// A fresh directory $TMPDIR/caldern-NAME-XXXXXX (aborts when none can be
// made); the caller removes it.
std::string MadeTemporaryDirectory(const std::string& name);

// Runs a tool and waits for it: its standard output into `output`
// (truncated first), its standard error thrown away. False when it cannot be
// started or its shell says 127 (not installed).
bool RunTool(const std::vector<std::string>& arguments, const std::string& output);
// The seconds of one run; nothing when the tool cannot be started.
std::optional<double> TimeTool(const std::vector<std::string>& arguments,
                               const std::string& output);

// The time a tool needs to start and end while doing no work: the median of
// `runs` runs of `arguments` (the tool on an empty input). A reference that
// is a process pays it, a function of ours does not: ratios are given with
// it and without it.
std::optional<double> StartSeconds(const std::vector<std::string>& arguments,
                                   const std::string& output, int runs = 21);

double Median(std::vector<double> values);

// One figure line: name, value, unit, reference, aim, what the reference is
// (or why there is none). Values may be missing.
void Figure(const std::string& name, std::optional<double> value, const std::string& unit,
            std::optional<double> reference, const std::string& aim,
            const std::string& reference_name);

}  // namespace bench
