/*
 * Connects libFuzzer's two entry points to the target's FuzzSeeds and FuzzOne. Initialization runs
 * first and may fill the corpus folder; after that each input goes to FuzzOne as a view, without a
 * copy. A failed FuzzCheck aborts the process, which libFuzzer records as a crash.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fuzz/FuzzTarget.h"

void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
}

// The parts are views into data and live no longer than its buffer. With maxParts 2,
// "a\n@@\nb\n@@\nc" gives "a" and "b\n@@\nc"; empty data gives one empty part.
std::vector<std::string_view> SplitParts(std::string_view data, size_t maxParts) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < maxParts) {
        const size_t at = data.find(PartSeparator);
        if (at == std::string_view::npos) break;
        parts.push_back(data.substr(0, at));
        data.remove_prefix(at + PartSeparator.size());
    }
    parts.push_back(data);
    return parts;
}

std::string JoinParts(const std::vector<std::string>& parts) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) joined += PartSeparator;
        joined += parts[i];
    }
    return joined;
}

// The first argument that is no option names the corpus folder; an empty one gets the seeds, so
// that a run starts from them and a longer run from what earlier runs found.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    namespace fs = std::filesystem;
    for (int i = 1; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        if (argument.empty() || argument[0] == '-') continue;
        std::error_code error;
        // The error_code overloads return false instead of throwing, so a missing or unreadable
        // folder gets no seeds.
        if (!fs::is_directory(argument, error) || !fs::is_empty(argument, error)) break;
        const std::vector<std::string> seeds = FuzzSeeds();
        for (size_t n = 0; n < seeds.size(); ++n) {
            // Binary mode keeps the newlines of the seeds from being translated on Windows.
            std::ofstream(fs::path(argument) / ("seed-" + std::to_string(n)), std::ios::binary)
                << seeds[n];
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzOne(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
