// The browser's settings for listing an archive, as the checker lists one; everything that
// lists archives to compare with the checker (tests, fuzz targets, benchmarks, zipdir) sets the
// browser up through this one function.
#pragma once

#include "archive/AbZipKit.h"

inline void PrepareKit(TAbZipKit& kit) {
    kit.SetFixedFormat(true);
    kit.SetArchiveFormat(afZip);
    kit.SetExtractOptions({});
    kit.SetStoreOptions(kit.StoreOptions() + soReplace);
}
