// What each fuzz target defines: its seed inputs, built in code, and the run of one input.
// FuzzMain.cpp makes a libFuzzer target of them, which writes the seeds into an empty corpus
// folder before it starts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The inputs the fuzzer starts from.
std::vector<std::string> FuzzSeeds();

// Runs one input. A finding is a crash, a sanitizer report, a broken invariant (FuzzCheck), a
// slow input or a greedy one; errors the code under test raises by design are no findings.
void FuzzOne(std::string_view data);

// Stops the run as a finding when condition is false.
void FuzzCheck(bool condition, const char* what);

// Several files in one input: parts joined by PartSeparator.
inline constexpr std::string_view PartSeparator = "\n@@\n";

// The parts of data, at most maxParts (the last one takes the rest).
std::vector<std::string_view> SplitParts(std::string_view data, size_t maxParts);
std::string JoinParts(const std::vector<std::string>& parts);
