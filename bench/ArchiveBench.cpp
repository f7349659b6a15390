// Listing a 100,000-entry archive through the browser, against a floor that reads the whole
// central directory in one read and walks it without allocating per entry.
#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "archive/AbZipKit.h"
#include "archive/ZipLayout.h"
#include "bench/BenchFiles.h"
#include "fixtures/ZipBuilder.h"
#include "platform/LittleEndian.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int EntryCount = 100000;
std::string ArchivePath;

std::string BuildArchive() {
    TZipBuilder builder;
    for (int i = 0; i < EntryCount; ++i) {
        builder.Add("GameMechanics/RefTables/Group" + std::to_string(i % 100) + "/entry-" +
                    std::to_string(i) + ".xdb");
    }
    return builder.Build().Bytes;
}

size_t ListThroughKit() {
    TAbZipKit kit;
    PrepareKit(kit);
    kit.SetFileName(ArchivePath);
    size_t total = 0;
    for (int i = 0; i < kit.ItemCount(); ++i) total += kit.ItemAt(i).FileName().size();
    kit.Close();
    return total;
}

size_t WalkDirectoryFloor(std::vector<unsigned char>& directory) {
    std::FILE* file = std::fopen(ArchivePath.c_str(), "rb");
    unsigned char end[ZipEndRecordSize];
    std::fseek(file, -static_cast<long>(ZipEndRecordSize), SEEK_END);
    if (std::fread(end, 1, sizeof end, file) != sizeof end) std::abort();
    const uint32_t size = DecodeFixed32(end + EndDirectorySizeAt);
    const uint32_t offset = DecodeFixed32(end + EndDirectoryOffsetAt);
    directory.resize(size);
    std::fseek(file, offset, SEEK_SET);
    if (std::fread(directory.data(), 1, size, file) != size) std::abort();
    std::fclose(file);
    size_t total = 0;
    for (size_t at = 0; at + ZipDirectoryHeaderSize <= directory.size();) {
        const uint32_t name = DecodeFixed16(&directory[at + DirNameLengthAt]);
        total += name;
        at += ZipDirectoryHeaderSize + name + DecodeFixed16(&directory[at + DirExtraLengthAt]) +
              DecodeFixed16(&directory[at + DirCommentLengthAt]);
    }
    return total;
}

void BM_ListThroughKit(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ListThroughKit());
}

void BM_DirectoryFloor(benchmark::State& state) {
    std::vector<unsigned char> directory;
    for (auto _ : state) {
        directory = {};  // every round pays for its one buffer, as the browser does
        benchmark::DoNotOptimize(WalkDirectoryFloor(directory));
    }
}

void ReportMemory() {
    const size_t before = HeapInUse();
    TAbZipKit kit;
    kit.SetFileName(ArchivePath);
    const size_t after = HeapInUse();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("heap held by an open archive: %.1f bytes per entry (%d entries)\n",
                static_cast<double>(after - before) / kit.ItemCount(), kit.ItemCount());
    std::printf("peak resident size of the process: %ld KiB\n", usage.ru_maxrss);
}

}  // namespace

int main(int argc, char** argv) {
    TTempDir dir;
    ArchivePath = dir.WriteFile("big.pak", BuildArchive());
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("BM_DirectoryFloor", BM_DirectoryFloor)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ListThroughKit", BM_ListThroughKit)
        ->Unit(benchmark::kMillisecond);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double floor = reporter.Time("BM_DirectoryFloor");
    if (floor > 0) {
        std::printf("browser / floor: %.2f\n", reporter.Time("BM_ListThroughKit") / floor);
    }
    ReportMemory();
    benchmark::Shutdown();
    return 0;
}
