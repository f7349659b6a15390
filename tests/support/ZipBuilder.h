// Builds ZIP archives in memory, byte by byte, including the odd ones: every field of the
// central directory headers and of the end record can be set, and the mutators below damage a
// built image in one line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Host bytes of "version made by".
constexpr uint16_t MadeOnMsDos = 0x0014;  // host 0, version 2.0
constexpr uint16_t MadeOnUnix = 0x031E;   // host 3, version 3.0
constexpr uint16_t MadeOnNtfs = 0x0B14;   // host 11, version 2.0

struct TZipEntry {
    std::string Name;
    std::string Data;  // stored uncompressed
    uint16_t VersionMadeBy = MadeOnUnix;
    uint16_t Flags = 0;
    uint32_t ExternalAttributes = 0;
    std::string Extra;
    std::string Comment;
    // Central header fields that can be forced to lie.
    std::optional<uint16_t> NameLength;
    std::optional<uint16_t> ExtraLength;
    std::optional<uint16_t> CommentLength;
    std::optional<uint32_t> LocalHeaderOffset;
    uint16_t DiskNumberStart = 0;
};

// A built archive and where its parts landed.
struct TZipImage {
    std::string Bytes;
    size_t DirectoryOffset = 0;              // first central header
    std::vector<size_t> HeaderOffsets;       // each central header
    std::vector<size_t> LocalHeaderOffsets;  // each local header
    size_t EndRecordOffset = 0;
};

class TZipBuilder {
  public:
    TZipBuilder& Add(const std::string& name, const std::string& data = "");
    TZipBuilder& Add(const TZipEntry& entry);
    TZipEntry& Entry(size_t index) { return FEntries.at(index); }

    // Bytes before the first local header (an executable stub, a spanned-set marker ...).
    // Offsets are counted from the first byte of the file, prefix included.
    TZipBuilder& Prefix(const std::string& bytes);
    // The order in which local headers and data are laid out, as indexes into the entries;
    // the central directory keeps the order of Add.
    TZipBuilder& DataOrder(const std::vector<size_t>& order);
    TZipBuilder& Comment(const std::string& comment);
    // Bytes after the end record's comment.
    TZipBuilder& Trailer(const std::string& bytes);
    // Bytes between the central directory and the end record.
    TZipBuilder& Gap(const std::string& bytes);

    // End record fields; unset ones get their true values.
    std::optional<uint16_t> DiskNumber, StartDiskNumber, EntriesOnDisk, TotalEntries;
    std::optional<uint32_t> DirectorySize, DirectoryOffset;
    std::optional<uint16_t> CommentLength;

    TZipImage Build() const;

  private:
    std::vector<TZipEntry> FEntries;
    std::string FPrefix, FComment, FTrailer, FGap;
    std::vector<size_t> FDataOrder;
};

// Little-endian field writers over a built image.
void SetU16At(std::string& bytes, size_t offset, uint16_t value);
void SetU32At(std::string& bytes, size_t offset, uint32_t value);
void AppendU16(std::string& bytes, uint16_t value);
void AppendU32(std::string& bytes, uint32_t value);

// An end record alone (22 bytes and the comment), for building volumes and odd tails by hand.
std::string EndRecordBytes(uint16_t disk, uint16_t startDisk, uint16_t entriesOnDisk,
                           uint16_t totalEntries, uint32_t directorySize, uint32_t directoryOffset,
                           const std::string& comment,
                           std::optional<uint16_t> commentLength = std::nullopt);

// One central directory header for entry, pointing at localHeaderOffset.
std::string DirectoryHeaderBytes(const TZipEntry& entry, uint32_t localHeaderOffset);
