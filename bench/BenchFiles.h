// The ratio reporter the benchmarks share.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Console output plus the mean real time of every benchmark, by name, for ratios at the end.
class TRatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override;
    double Time(const std::string& name) const;

  private:
    std::map<std::string, double> FTimes;
};

// Heap bytes in use now, as the C library counts them.
size_t HeapInUse();
