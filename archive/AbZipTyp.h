// The ZIP central directory reader: the end record, the directory file headers, the entries
// they describe, and the ZIP archive that loads them. Reads the directory only; local headers
// and file data are never touched, and nothing is written.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <memory_resource>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/AbArcTyp.h"
#include "archive/AbSpanSt.h"
#include "archive/ZipLayout.h"
#include "platform/Platform.h"

// Raw extra-field bytes, kept and never interpreted. A view of bytes its record holds.
class TAbExtraField {
  public:
    void Assign(std::span<const uint8_t> bytes) { FBuffer = bytes; }
    std::span<const uint8_t> Buffer() const { return FBuffer; }

  private:
    std::span<const uint8_t> FBuffer;
};

// What the local and the central header records share: their bytes as read, and the file name
// within them. The bytes live in the memory the record was read into.
class TAbZipFileHeader {
  public:
    uint32_t Signature() const { return U32At(SignatureAt); }
    std::string_view FileName() const { return FFileName; }

  protected:
    uint16_t U16At(size_t offset) const;
    uint32_t U32At(size_t offset) const;

    const uint8_t* FBytes = nullptr;
    std::string_view FFileName;
};

// One central directory file header (its layout in archive/ZipLayout.h).
class TAbZipDirectoryFileHeader : public TAbZipFileHeader {
  public:
    bool IsValid() const { return Signature() == ZipDirectoryHeaderSignature; }

    // The length of the record whose 46 fixed bytes are given.
    static size_t RecordLength(const uint8_t* fixed);

    // Reads one record from the stream's position into memory, which keeps its bytes. Throws
    // EReadError when the file ends inside it, then EAbZipInvalid when its signature is wrong.
    void ReadFrom(TAbSpanStream& stream, std::pmr::memory_resource& memory);

    // Takes the record that bytes hold whole (RecordLength bytes, kept by the caller for as long
    // as the record lives). Throws EAbZipInvalid when its signature is wrong.
    void Assign(const uint8_t* bytes);

    // Replaces the name by one that memory holds, as the entry's name conversion does.
    void SetFileName(std::string_view name) { FFileName = name; }
    // The record's bytes, from its signature on.
    const uint8_t* Bytes() const { return FBytes; }

    uint16_t VersionMadeBy() const { return U16At(DirVersionMadeByAt); }
    uint16_t VersionNeededToExtract() const { return U16At(DirVersionNeededAt); }
    uint16_t GeneralPurposeBitFlag() const { return U16At(DirFlagAt); }
    uint16_t CompressionMethod() const { return U16At(DirCompressionMethodAt); }
    uint16_t LastModFileTime() const { return U16At(DirLastModTimeAt); }
    uint16_t LastModFileDate() const { return U16At(DirLastModDateAt); }
    uint32_t CRC32() const { return U32At(DirCrc32At); }
    uint32_t CompressedSize() const { return U32At(DirCompressedSizeAt); }
    uint32_t UncompressedSize() const { return U32At(DirUncompressedSizeAt); }
    uint16_t DiskNumberStart() const { return U16At(DirDiskNumberStartAt); }
    uint16_t InternalFileAttributes() const { return U16At(DirInternalAttributesAt); }
    uint32_t ExternalFileAttributes() const { return U32At(DirExternalAttributesAt); }
    uint32_t RelativeOffset() const { return U32At(DirLocalHeaderOffsetAt); }
    TAbExtraField ExtraField() const;

    // The sizes and the local header offset, each taken from the Zip64 extended information
    // field where its 32-bit field holds the marker 0xFFFFFFFF; the 32-bit value where that
    // field is missing or too short to hold it. Never fails.
    uint64_t UncompressedSize64() const { return Widened(DirUncompressedSizeAt); }
    uint64_t CompressedSize64() const { return Widened(DirCompressedSizeAt); }
    uint64_t LocalHeaderOffset64() const { return Widened(DirLocalHeaderOffsetAt); }
    std::string_view FileComment() const;

  private:
    uint64_t Widened(size_t fieldAt) const;
};

// The end of central directory record (its layout in archive/ZipLayout.h).
class TAbZipDirectoryFileFooter {
  public:
    // Reads the record from the stream's position. Throws EReadError when the file ends inside
    // it, then EAbZipInvalid when its signature is wrong.
    void ReadFrom(TAbSpanStream& stream);

    bool IsValid() const { return FSignature == ZipEndRecordSignature; }
    uint32_t Signature() const { return FSignature; }
    uint16_t DiskNumber() const { return FDiskNumber; }
    uint16_t StartDiskNumber() const { return FStartDiskNumber; }
    uint16_t EntriesOnDisk() const { return FEntriesOnDisk; }
    uint16_t TotalEntries() const { return FTotalEntries; }
    uint32_t DirectorySize() const { return FDirectorySize; }
    uint32_t DirectoryOffset() const { return FDirectoryOffset; }
    const std::string& ZipfileComment() const { return FZipfileComment; }

  private:
    uint32_t FSignature = 0;
    uint16_t FDiskNumber = 0;
    uint16_t FStartDiskNumber = 0;
    uint16_t FEntriesOnDisk = 0;
    uint16_t FTotalEntries = 0;
    uint32_t FDirectorySize = 0;
    uint32_t FDirectoryOffset = 0;
    std::string FZipfileComment;
};

// One ZIP entry; owns its directory record, whose name it shares. The record's bytes stay where
// the load read them, in the memory handed to ReadFrom or Assign, and the item finds them from
// its name: a stored name is part of the record, and a converted name is kept just after a copy
// of the record's address. So an entry costs 16 bytes besides its record.
class TAbZipItem final : public TAbArchiveItem {
  public:
    // Reads the entry's directory record into memory (errors as TAbZipDirectoryFileHeader's
    // ReadFrom), then converts its name to UTF-8 (TPlatform::ArchiveNameToUtf8) and sets the
    // directory flag. Separators stay as stored. memory must outlive the item.
    void ReadFrom(TAbSpanStream& stream, std::pmr::memory_resource& memory, TPlatform& platform);
    // The same for a record that bytes hold whole; bytes must outlive the item.
    void Assign(const uint8_t* bytes, std::pmr::memory_resource& memory, TPlatform& platform);

    // The record, a view of the bytes the item keeps, with the item's name.
    TAbZipDirectoryFileHeader Record() const;
    // The sizes and the local header offset, 64-bit where the record's Zip64 field gives them.
    int64_t CompressedSize() const { return AsSigned(Record().CompressedSize64()); }
    int64_t UncompressedSize() const { return AsSigned(Record().UncompressedSize64()); }
    int64_t LocalHeaderOffset() const { return AsSigned(Record().LocalHeaderOffset64()); }
    uint32_t CRC32() const { return Record().CRC32(); }
    uint32_t ExternalFileAttributes() const { return Record().ExternalFileAttributes(); }
    uint16_t LastModFileTime() const { return Record().LastModFileTime(); }
    uint16_t LastModFileDate() const { return Record().LastModFileDate(); }
    bool IsEncrypted() const { return (Record().GeneralPurposeBitFlag() & ZipEncryptedFlag) != 0; }

  private:
    // A value no file can reach stays out of the negative numbers.
    static int64_t AsSigned(uint64_t value) {
        return static_cast<int64_t>(std::min<uint64_t>(value, std::numeric_limits<int64_t>::max()));
    }
    // Name conversion and directory flag, once the record is there.
    void TakeRecord(const TAbZipDirectoryFileHeader& record, std::pmr::memory_resource& memory,
                    TPlatform& platform);
    const uint8_t* RecordBytes() const;

    bool FNameConverted = false;
};

// The position of the end record's signature, with the stream standing there, or -1 (the
// stream's position given back) when the file holds none. Searches back from the end of the
// file to its first byte. Throws EReadError when the file is 1 to 21 bytes long.
int64_t LocateEndRecord(TAbSpanStream& stream);

// The Zip64 end record: where it starts and the fields the load uses.
struct TZip64EndRecord {
    int64_t Position = 0;
    uint64_t TotalEntries = 0;
    uint64_t DirectorySize = 0;
    uint64_t DirectoryOffset = 0;
};

// Reads the Zip64 end record of the single-file archive whose end record starts at endPosition,
// when a Zip64 locator stands right before that end record; false, with nothing read, when none
// does. Throws EAbZipInvalid when the locator or the record points outside the file or before
// the directory, has a wrong signature, names another disk than the first (sets are not read
// as Zip64), or counts more records than the directory can hold; EAbDirectoryTooLarge when the
// directory is over TAbZipArchive::DirectoryLimit; EReadError when the file ends inside one.
bool ReadZip64EndRecord(TAbSpanStream& stream, int64_t endPosition, TZip64EndRecord& record);

// Where the central directory of the single-file archive in stream lies: from its first record
// (the directory offset, or the directory's end where that offset lies beyond it) to the Zip64
// end record or, without one, the end record. Errors as a load's; a set's volume is
// EAbZipInvalid.
struct TZipDirectoryRegion {
    int64_t Start = 0;
    int64_t End = 0;
};
TZipDirectoryRegion LocateDirectoryRegion(TAbSpanStream& stream);

// Receives one entry's name, converted to UTF-8 as an item's is, separators as stored; a view
// valid only during the call.
using TAbEntryVisitor = std::function<void(std::string_view name)>;

class TAbZipArchive : public TAbArchive {
  public:
    // The current disk before the end record has named it.
    static constexpr uint16_t UnknownDisk = 0xFFFF;

    // Opens the existing file fileName for reading, sharing read and write access. Throws
    // EAbException ("Full Path Required") when fileName is not a full path, EFOpenError when
    // the system refuses the file. Nothing is read yet: LoadDirectory does that.
    TAbZipArchive(const std::string& fileName, TPlatform& platform);
    // Reads file, already open, as a single-file archive: no path is needed, volumes are never
    // followed, and what a spanned set's volume would lead to raises EAbZipInvalid. displayName
    // names it in what is shown. Nothing is read yet.
    TAbZipArchive(std::unique_ptr<TReadFile> file, const std::string& displayName,
                  TPlatform& platform);

    uint16_t CurrentDisk() const { return FCurrentDisk; }
    bool IsRemovable() const { return FIsRemovable; }
    bool IsExecutable() const { return FIsExecutable; }
    uint32_t StubSize() const { return FStubSize; }
    // The first four bytes of the file as one value, once a load has begun (0 for fewer).
    uint32_t LeadingBytes() const { return FLeadingBytes; }
    bool AutoGenerateVolumeNames() const { return FAutoGen; }
    const TAbZipDirectoryFileFooter& EndRecord() const { return FEndRecord; }
    // The directory records the end records count: the Zip64 end record's total when the load
    // read one, else the end record's 16-bit total.
    uint64_t CountedEntries() const {
        return FZip64Read ? FZip64.TotalEntries : FEndRecord.TotalEntries();
    }
    bool IsZip64() const { return FZip64Read; }
    // The stream the archive reads its (last) file through, for reading an entry's bytes.
    TAbSpanStream& ReadStream() { return Stream(); }

    TAbZipItem& ItemAt(int index) const {
        return static_cast<TAbZipItem&>(TAbArchive::ItemAt(index));
    }

    // Assigned before the load, each entry is handed to it in directory order instead of being
    // listed: the load keeps no item and no record, and reads the directory through one buffer
    // it reuses, so Count() stays 0. Errors are those of a load that lists.
    TAbEntryVisitor OnVisitEntry;
    // The entries the last load listed or visited.
    int EntriesRead() const override { return static_cast<int>(FEntriesRead); }

    // The bytes of a single file's directory a load reads at a time; tests make it small.
    void SetDirectoryReadSize(size_t bytes) { FDirectoryReadSize = std::max<size_t>(bytes, 1); }

    // Unassigned, the requests ask the user through the platform's message box.
    TAbRequestDiskEvent OnRequestLastDisk;
    TAbRequestNthDiskEvent OnRequestNthDisk;

    // The largest central directory a load reads; a larger one raises EAbDirectoryTooLarge
    // before it costs memory.
    static constexpr uint64_t DirectoryLimit = 256ull * 1024 * 1024;
    // A few large reads for any directory, and little memory for one read while visiting.
    static constexpr size_t DirectoryReadSize = 4 * 1024 * 1024;

  protected:
    void ReadEntries() override;

    // Replaces the stream by volume n (from 0) of a spanned set, or by its last volume for
    // n = -1. On a removable drive the user is asked for the disk and the archive's name is
    // opened again; on a fixed drive the image request names the file, or else the name is
    // derived from the archive's (VolumeName). Volumes are opened without sharing. Throws
    // EAbUserAbort when a request is aborted, EAbFileNotFound when a volume is missing,
    // EAbZipInvalid when a fixed drive's volume names a file this load has read as a volume
    // already, and EFOpenError when one cannot be opened.
    void OpenVolume(int volume);

  private:
    struct TWalk {
        uint64_t EntriesRead = 0;
        int64_t LowestOffset;
        // Directory bytes taken so far; the load refuses a directory over DirectoryLimit.
        uint64_t DirectoryBytes = 0;
    };
    // The end record's position, asking for the last volume of a set while none is found.
    int64_t FindEndRecord();
    // Reads the end record at endPosition, and the Zip64 end record where one is there, and opens
    // the volume where the directory starts. Returns where the directory starts.
    int64_t ReadEndRecord(int64_t endPosition);
    // Lists the directory records from the stream's position, volume by volume, up to the end
    // record at endPosition on the last volume.
    void WalkDirectory(int64_t endPosition, TWalk& walk);
    bool OnEarlierVolume() const { return FCurrentDisk < FLastDisk; }
    // Moves the walk on to the next volume of the set.
    void NextVolume();
    // Reads the directory between the stream's position and endPosition in sequential reads of
    // FDirectoryReadSize bytes and lists (or visits) the records that lie wholly inside it; the
    // stream is left after the last of them.
    void ReadDirectoryInChunks(int64_t endPosition, TWalk& walk);
    // Reads and lists the record at the stream's position.
    void ReadRecord(TWalk& walk);
    // Lists the record bytes hold whole (or hands it to OnVisitEntry); bytes outlive the list.
    void TakeRecord(const uint8_t* bytes, TWalk& walk);
    void ListRecord(const uint8_t* bytes, TWalk& walk);
    void VisitRecord(const uint8_t* bytes, TWalk& walk);
    // Where records go: the list's arena, or one reused buffer while entries are visited.
    std::pmr::memory_resource& RecordMemory();
    // Counts bytes more of the directory, refusing it once it passes DirectoryLimit.
    static void TakeDirectoryBytes(TWalk& walk, uint64_t bytes);
    // Reads one directory record that may run on from one volume into the next.
    const uint8_t* ReadRecordAcrossVolumes();
    void ReadAcrossVolumes(std::vector<uint8_t>& into, size_t count);
    // Counts the entry the walk took, and reports progress.
    void CountEntry(TWalk& walk) {
        FEntriesRead = ++walk.EntriesRead;
        if (OnArchiveProgress) ReportProgress(walk);  // spares a division per entry
    }
    void ReportProgress(TWalk& walk);
    // Opens a volume of the walk; throws EAbZipInvalid for a file the load has read already.
    void SwitchToNewVolume(const std::string& name);
    void SwitchToVolume(const std::string& name);
    void RequestNthDisk(int diskNumber);
    void RequestLastDisk();

    uint16_t FCurrentDisk = UnknownDisk;
    // The file that holds the end record: the archive's own, or the one the search for the last
    // volume found.
    std::string FLastVolumeName;
    bool FEndRecordRead = false;
    bool FIsRemovable = false;
    TAbZipDirectoryFileFooter FEndRecord;
    // The volume that holds the end record.
    uint16_t FLastDisk = 0;
    bool FZip64Read = false;
    TZip64EndRecord FZip64;
    // An archive over a file handed in: it has no volumes to follow.
    bool FSingleFile = false;
    bool FIsExecutable = false;
    uint32_t FStubSize = 0;
    uint32_t FLeadingBytes = 0;
    bool FAutoGen = false;
    // The volume files the walk has opened in this load.
    std::set<std::string> FVolumesRead;
    uint64_t FEntriesRead = 0;
    size_t FDirectoryReadSize = DirectoryReadSize;
    // Memory for one record or one read of the directory at a time, while entries are visited.
    class TReusedMemory final : public std::pmr::memory_resource {
      private:
        void* do_allocate(size_t bytes, size_t alignment) override;
        void do_deallocate(void*, size_t, size_t) override {}
        bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
            return this == &other;
        }
        std::unique_ptr<uint8_t[]> FBytes;
        size_t FSize = 0;
    } FReusedMemory;
    // A visited entry's name, where it had to be converted.
    std::string FConvertedName;
};
