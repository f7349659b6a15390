#include "bench/BenchFiles.h"

#include <malloc.h>

void TRatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& run : runs) {
        if (run.run_type == Run::RT_Iteration) {
            FTimes[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
}

double TRatioReporter::Time(const std::string& name) const {
    const auto found = FTimes.find(name);
    return found == FTimes.end() ? 0.0 : found->second;
}

size_t HeapInUse() { return mallinfo2().uordblks; }
