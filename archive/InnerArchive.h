// An entry of an open ZIP archive read as an archive of its own (a mod's .h5u inside the .zip
// it was downloaded as), in memory: nothing is written to disk, and a deflated entry is never
// held whole.
#pragma once

#include <cstdint>
#include <memory>

#include "archive/AbZipTyp.h"
#include "platform/Platform.h"

// What an entry of an open archive is, read as an archive of its own.
struct TInnerArchiveLimits {
    uint64_t MaxInflated = 4ull << 30;
    uint64_t MaxRatio = 1000;
};

// The bytes of item, an entry of outer, as a file of the entry's full uncompressed size, over
// which a TAbZipArchive loads the entry's directory as from a file on disk. A stored entry is a
// window onto outer's file; a deflated one is inflated twice before this returns, once to learn
// its size and where its directory starts, once to keep the bytes from there to its end, and its
// other bytes are inflated again on demand. Memory stays near the inner directory plus a few
// hundred KiB. outer (and the file under it) must outlive the returned file; outer may itself
// be over a file this returned.
// Throws EAbInnerArchiveRefused for an entry that is encrypted, compressed by another method
// than stored (0) or deflated (8), inflates past limits.MaxInflated or past limits.MaxRatio
// times its compressed size, inflates to another size than its record says, holds damaged
// compressed data (or inflates to bytes that fail its CRC-32), or lies in a spanned set;
// EAbZipInvalid for a local header outside the file or with a wrong signature, EReadError for one
// or for data cut off by the end of the file; and what a load would raise for an inner file whose
// end records are damaged (EAbZipInvalid, EAbDirectoryTooLarge for a directory over
// TAbZipArchive::DirectoryLimit ...).
std::unique_ptr<TReadFile> OpenInnerArchive(TAbZipArchive& outer, const TAbZipItem& item,
                                            TPlatform& platform,
                                            const TInnerArchiveLimits& limits = {});
