#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

void TTempDir::ExpectFilesUnchanged() const {
    for (const std::string& path : ChangedFiles()) ADD_FAILURE() << "changed: " << path;
}
