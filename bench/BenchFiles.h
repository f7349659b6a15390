// Scratch files for benchmarks, and the ratio reporter they share.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// A fresh folder under the system's temporary folder, removed with its content at exit.
class TBenchDir {
  public:
    TBenchDir();
    ~TBenchDir();
    const std::string& Path() const { return FPath; }
    std::string WriteFile(const std::string& name, const std::string& bytes) const;

  private:
    std::string FPath;
};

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
