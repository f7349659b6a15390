// The ZIP central directory reader: the end record, the directory file headers, the entries
// they describe, and the ZIP archive that loads them. Reads the directory only; local headers
// and file data are never touched, and nothing is written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/AbArcTyp.h"
#include "archive/AbSpanSt.h"
#include "platform/Platform.h"

constexpr uint32_t ZipEndRecordSignature = 0x06054B50;        // "PK" 05 06
constexpr uint32_t ZipDirectoryHeaderSignature = 0x02014B50;  // "PK" 01 02
constexpr uint32_t ZipLocalHeaderSignature = 0x04034B50;      // "PK" 03 04
constexpr uint32_t ZipSpannedSetMarker = 0x08074B50;          // "PK" 07 08
constexpr uint32_t ZipSpannedSetMarkerPk00 = 0x30304B50;      // "PK00"
constexpr uint16_t ExecutableMarker = 0x5A4D;                 // "MZ"

constexpr size_t ZipEndRecordSize = 22;
constexpr size_t ZipDirectoryHeaderSize = 46;

// Raw extra-field bytes, kept and never interpreted.
class TAbExtraField {
public:
    // Reads exactly length bytes; throws EReadError when the file ends first.
    void ReadFrom(TAbSpanStream& stream, uint16_t length);
    const std::vector<uint8_t>& Buffer() const { return FBuffer; }

private:
    std::vector<uint8_t> FBuffer;
};

// Fields shared by the local and the central header records.
class TAbZipFileHeader {
public:
    explicit TAbZipFileHeader(uint32_t expectedSignature)
        : FExpectedSignature(expectedSignature) {}

    bool IsValid() const { return FSignature == FExpectedSignature; }

    uint32_t Signature() const { return FSignature; }
    uint16_t VersionNeededToExtract() const { return FVersionNeededToExtract; }
    uint16_t GeneralPurposeBitFlag() const { return FGeneralPurposeBitFlag; }
    uint16_t CompressionMethod() const { return FCompressionMethod; }
    uint16_t LastModFileTime() const { return FLastModFileTime; }
    uint16_t LastModFileDate() const { return FLastModFileDate; }
    uint32_t CRC32() const { return FCRC32; }
    uint32_t CompressedSize() const { return FCompressedSize; }
    uint32_t UncompressedSize() const { return FUncompressedSize; }
    const std::string& FileName() const { return FFileName; }
    std::string& FileName() { return FFileName; }
    const TAbExtraField& ExtraField() const { return FExtraField; }

protected:
    uint32_t FExpectedSignature;
    uint32_t FSignature = 0;
    uint16_t FVersionNeededToExtract = 0;
    uint16_t FGeneralPurposeBitFlag = 0;
    uint16_t FCompressionMethod = 0;
    uint16_t FLastModFileTime = 0;
    uint16_t FLastModFileDate = 0;
    uint32_t FCRC32 = 0;
    uint32_t FCompressedSize = 0;
    uint32_t FUncompressedSize = 0;
    std::string FFileName;
    TAbExtraField FExtraField;
};

// Central directory file header, 46 bytes followed by name, extra field and comment:
//   0 signature (4)            4 version made by (2)     6 version needed (2)
//   8 general purpose flag (2) 10 compression method (2) 12 last mod time (2)
//  14 last mod date (2)        16 CRC-32 (4)             20 compressed size (4)
//  24 uncompressed size (4)    28 file name length (2)   30 extra field length (2)
//  32 file comment length (2)  34 disk number start (2)  36 internal attributes (2)
//  38 external attributes (4)  42 relative offset of local header (4)
class TAbZipDirectoryFileHeader : public TAbZipFileHeader {
public:
    TAbZipDirectoryFileHeader() : TAbZipFileHeader(ZipDirectoryHeaderSignature) {}

    // Reads one record from the stream's position. Throws EReadError when the file ends inside
    // it, then EAbZipInvalid when its signature is wrong.
    void ReadFrom(TAbSpanStream& stream);

    uint16_t VersionMadeBy() const { return FVersionMadeBy; }
    uint16_t DiskNumberStart() const { return FDiskNumberStart; }
    uint16_t InternalFileAttributes() const { return FInternalFileAttributes; }
    uint32_t ExternalFileAttributes() const { return FExternalFileAttributes; }
    uint32_t RelativeOffset() const { return FRelativeOffset; }
    const std::string& FileComment() const { return FFileComment; }

private:
    uint16_t FVersionMadeBy = 0;
    uint16_t FDiskNumberStart = 0;
    uint16_t FInternalFileAttributes = 0;
    uint32_t FExternalFileAttributes = 0;
    uint32_t FRelativeOffset = 0;
    std::string FFileComment;
};

// End of central directory record, 22 bytes followed by the comment:
//   0 signature (4)                 4 number of this disk (2)
//   6 disk where directory starts (2)  8 directory records on this disk (2)
//  10 total directory records (2)  12 directory size (4)
//  16 directory offset (4)         20 comment length (2)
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

// One ZIP entry; owns its directory record, whose name it shares.
class TAbZipItem : public TAbArchiveItem {
public:
    // Reads the entry's directory record (errors as TAbZipDirectoryFileHeader::ReadFrom), then
    // converts a name made on an MS-DOS host from the OEM to the ANSI code page when the two
    // differ, and sets the directory flag. Separators stay as stored.
    void ReadFrom(TAbSpanStream& stream, TPlatform& platform);

    const std::string& FileName() const override { return FRecord.FileName(); }
    const TAbZipDirectoryFileHeader& Record() const { return FRecord; }

    int64_t CompressedSize() const { return FRecord.CompressedSize(); }
    int64_t UncompressedSize() const { return FRecord.UncompressedSize(); }
    uint32_t CRC32() const { return FRecord.CRC32(); }
    uint32_t ExternalFileAttributes() const { return FRecord.ExternalFileAttributes(); }
    uint16_t LastModFileTime() const { return FRecord.LastModFileTime(); }
    uint16_t LastModFileDate() const { return FRecord.LastModFileDate(); }
    bool IsEncrypted() const { return (FRecord.GeneralPurposeBitFlag() & 1) != 0; }

private:
    TAbZipDirectoryFileHeader FRecord;
};

// The position of the end record's signature, with the stream standing there, or -1 when the
// file holds none. Searches back from the end of the file to its first byte. Leaves the stream
// in plain mode unless it gives up after reading the whole file. Throws EReadError when the
// file is 1 to 21 bytes long.
int64_t LocateEndRecord(TAbSpanStream& stream);

class TAbZipArchive : public TAbArchive {
public:
    // Opens the existing file fileName for reading, sharing read and write access. Throws
    // EAbException ("Full Path Required") when fileName is not a full path, EFOpenError when
    // the system refuses the file. Nothing is read yet: LoadDirectory does that.
    TAbZipArchive(const std::string& fileName, TPlatform& platform);

    uint16_t CurrentDisk() const { return FCurrentDisk; }
    bool IsRemovable() const { return FIsRemovable; }
    bool IsExecutable() const { return FIsExecutable; }
    uint32_t StubSize() const { return FStubSize; }
    bool AutoGenerateVolumeNames() const { return FAutoGen; }
    const TAbZipDirectoryFileFooter& EndRecord() const { return FEndRecord; }

    TAbZipItem& ItemAt(int index) const {
        return static_cast<TAbZipItem&>(TAbArchive::ItemAt(index));
    }

    TAbRequestDiskEvent OnRequestLastDisk;
    TAbRequestNthDiskEvent OnRequestNthDisk;

protected:
    void ReadEntries() override;

    // Replaces the stream by volume n of a spanned set (the last one for n = -1).
    virtual void OpenVolume(int volume);

private:
    uint16_t FCurrentDisk = 0xFFFF;
    bool FIsRemovable = false;
    TAbZipDirectoryFileFooter FEndRecord;
    bool FIsExecutable = false;
    uint32_t FStubSize = 0;
    bool FAutoGen = false;
};
