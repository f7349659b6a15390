#include "bench/BenchFiles.h"

#include <malloc.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

TBenchDir::TBenchDir() {
    std::random_device random;
    const fs::path path = fs::temp_directory_path() / ("rot-bench-" + std::to_string(random()));
    fs::create_directories(path);
    FPath = path.string();
}

TBenchDir::~TBenchDir() {
    std::error_code ignored;
    fs::remove_all(FPath, ignored);
}

std::string TBenchDir::WriteFile(const std::string& name, const std::string& bytes) const {
    const fs::path path = fs::path(FPath) / name;
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path.string();
}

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
