#include "platform/PeVersion.h"

#include <cstddef>
#include <cstdint>

#include "platform/LittleEndian.h"

namespace {

// DOS header (64 bytes): "MZ" at 0, the PE header's file offset (e_lfanew, 4 bytes) at 0x3C.
constexpr size_t DosHeaderSize = 64;
constexpr uint16_t DosMagic = 0x5A4D;
constexpr size_t NewHeaderOffsetAt = 0x3C;

// "PE\0\0", then the COFF file header (20 bytes): machine (2), number of sections (2), time stamp
// (4), symbol table offset (4), symbol count (4), optional header size (2), characteristics (2).
constexpr uint32_t PeSignature = 0x00004550;
constexpr size_t PeHeadersSize = 4 + 20;
constexpr size_t SectionCountAt = 6;
constexpr size_t OptionalHeaderSizeAt = 20;

// Optional header: magic (2) first; the number of data directories at 92 (PE32) or 108 (PE32+),
// then the directories, 8 bytes each: RVA (4), size (4). Index 2 is the resource table.
constexpr uint16_t Pe32Magic = 0x10B;
constexpr uint16_t Pe32PlusMagic = 0x20B;
constexpr size_t Pe32DirectoryCountAt = 92;
constexpr size_t Pe32PlusDirectoryCountAt = 108;
constexpr uint32_t ResourceDirectoryIndex = 2;
constexpr size_t DataDirectorySize = 8;

// Section header (40 bytes): name (8), virtual size (4), RVA (4), size of raw data (4), file
// offset of raw data (4), relocation and line-number fields, characteristics.
constexpr size_t SectionHeaderSize = 40;
constexpr size_t SectionRvaAt = 12;

// Resource directory (16 bytes): characteristics (4), time stamp (4), version (2 + 2), number
// of named entries (2), number of id entries (2); then the named entries and the id entries, 8
// bytes each: name offset or id (4, high bit set for a name), offset of the entry's data (4, high
// bit set for a subdirectory). Offsets count from the resource table's start.
constexpr size_t ResourceDirectorySize = 16;
constexpr size_t ResourceEntrySize = 8;
constexpr uint32_t HighBit = 0x80000000u;
constexpr uint32_t RtVersion = 16;
constexpr uint32_t VsVersionInfoId = 1;
constexpr uint32_t AnyEntry = HighBit;  // never an id

// Resource data entry (16 bytes): RVA of the data (4), size (4), code page (4), reserved (4).
constexpr size_t ResourceDataEntrySize = 16;

// VS_VERSIONINFO root block: wLength (2), wValueLength (2), wType (2), the key L"VS_VERSION_INFO"
// with its terminator, padding to 32 bits, then the value. A block in the 16-bit layout has no
// wType and an 8-bit key; its key's first byte sits where the other layout has wType, so a
// printable byte there tells the layouts apart.
constexpr char VersionKey[] = "VS_VERSION_INFO";
constexpr size_t VersionKeyLength = sizeof VersionKey;  // with the terminator
constexpr size_t WideKeyAt = 6;
constexpr size_t WideValueAt = 40;
constexpr size_t NarrowKeyAt = 4;
constexpr size_t NarrowValueAt = 20;

class TPeReader {
  public:
    explicit TPeReader(TReadFile& file) : FFile(file), FSize(file.Size()) {}

    bool Read(TFixedFileInfo& info) {
        if (!ReadHeaders()) return false;
        // Type, then id, then language: the first two lead to subdirectories, the last to data.
        // GetFileVersionInfoA asks for VS_VERSION_INFO by its id and takes no other: a version
        // resource under another id or a name is not the file's version.
        uint32_t names = 0, languages = 0, dataEntry = 0;
        if (!FindEntry(0, RtVersion, names) || (names & HighBit) == 0 ||
            !FindEntry(names, VsVersionInfoId, languages) || (languages & HighBit) == 0 ||
            !FindEntry(languages, AnyEntry, dataEntry) || (dataEntry & HighBit) != 0) {
            return false;
        }
        return ReadVersionData(dataEntry, info);
    }

  private:
    TReadFile& FFile;
    const int64_t FSize;
    uint64_t FSectionTable = 0;
    uint64_t FSectionCount = 0;
    uint32_t FResourceRva = 0;

    // Exactly count bytes at offset, or false: nothing past the end of the file is ever read.
    bool ReadExact(uint64_t offset, void* buffer, size_t count) {
        if (FSize < 0 || offset > static_cast<uint64_t>(FSize) ||
            count > static_cast<uint64_t>(FSize) - offset) {
            return false;
        }
        return FFile.ReadAt(static_cast<int64_t>(offset), buffer, count) == count;
    }

    // Finds the section table and the resource table's RVA.
    bool ReadHeaders() {
        uint8_t dos[DosHeaderSize];
        if (!ReadExact(0, dos, sizeof dos) || DecodeFixed16(dos) != DosMagic) return false;
        const uint64_t peAt = DecodeFixed32(dos + NewHeaderOffsetAt);
        uint8_t pe[PeHeadersSize];
        if (!ReadExact(peAt, pe, sizeof pe) || DecodeFixed32(pe) != PeSignature) return false;
        const uint64_t optionalAt = peAt + PeHeadersSize;
        const uint16_t optionalSize = DecodeFixed16(pe + OptionalHeaderSizeAt);

        uint8_t magic[2];
        if (!ReadExact(optionalAt, magic, sizeof magic)) return false;
        size_t countAt = 0;
        if (DecodeFixed16(magic) == Pe32Magic) {
            countAt = Pe32DirectoryCountAt;
        } else if (DecodeFixed16(magic) == Pe32PlusMagic) {
            countAt = Pe32PlusDirectoryCountAt;
        } else {
            return false;
        }
        const size_t entryAt = countAt + 4 + ResourceDirectoryIndex * DataDirectorySize;
        if (optionalSize < entryAt + DataDirectorySize) return false;
        uint8_t count[4], entry[DataDirectorySize];
        if (!ReadExact(optionalAt + countAt, count, sizeof count) ||
            DecodeFixed32(count) <= ResourceDirectoryIndex ||
            !ReadExact(optionalAt + entryAt, entry, sizeof entry)) {
            return false;
        }
        FResourceRva = DecodeFixed32(entry);
        // Windows finds no resources without a directory, nor in a table too small for its root.
        if (FResourceRva == 0 || DecodeFixed32(entry + 4) < ResourceDirectorySize) return false;
        FSectionTable = optionalAt + optionalSize;
        FSectionCount = DecodeFixed16(pe + SectionCountAt);
        return true;
    }

    // The file offset of the count bytes at rva, when one section's raw data holds them all.
    bool MapRva(uint64_t rva, uint64_t count, uint64_t& offset) {
        for (uint64_t i = 0; i < FSectionCount; ++i) {
            uint8_t section[SectionHeaderSize - SectionRvaAt];
            if (!ReadExact(FSectionTable + i * SectionHeaderSize + SectionRvaAt, section,
                           sizeof section)) {
                return false;
            }
            const uint64_t start = DecodeFixed32(section);
            const uint64_t rawSize = DecodeFixed32(section + 4);
            const uint64_t rawOffset = DecodeFixed32(section + 8);
            if (rva >= start && rva - start < rawSize) {
                if (count > rawSize - (rva - start)) return false;
                offset = rawOffset + (rva - start);
                return true;
            }
        }
        return false;
    }

    // Reads count bytes at an offset from the resource table's start.
    bool ReadResource(uint64_t at, void* buffer, size_t count) {
        uint64_t offset = 0;
        return MapRva(uint64_t{FResourceRva} + at, count, offset) &&
               ReadExact(offset, buffer, count);
    }

    // The data field of the entry for id in the directory at directoryAt (relative to the
    // resource table), or of its first entry for AnyEntry.
    bool FindEntry(uint32_t directoryAt, uint32_t id, uint32_t& data) {
        const uint64_t at = directoryAt & ~HighBit;
        uint8_t directory[ResourceDirectorySize];
        if (!ReadResource(at, directory, sizeof directory)) return false;
        const uint32_t count =
            uint32_t{DecodeFixed16(directory + 12)} + DecodeFixed16(directory + 14);
        // All entries must lie in one section, so one mapping serves them all.
        uint64_t entries = 0;
        if (!MapRva(uint64_t{FResourceRva} + at + ResourceDirectorySize,
                    uint64_t{count} * ResourceEntrySize, entries)) {
            return false;
        }
        for (uint32_t i = 0; i < count; ++i) {
            uint8_t entry[ResourceEntrySize];
            if (!ReadExact(entries + uint64_t{i} * ResourceEntrySize, entry, sizeof entry)) {
                return false;
            }
            if (id == AnyEntry || DecodeFixed32(entry) == id) {
                data = DecodeFixed32(entry + 4);
                return true;
            }
        }
        return false;
    }

    bool ReadVersionData(uint32_t dataEntryAt, TFixedFileInfo& info) {
        uint8_t dataEntry[ResourceDataEntrySize];
        if (!ReadResource(dataEntryAt, dataEntry, sizeof dataEntry)) return false;
        const uint32_t size = DecodeFixed32(dataEntry + 4);
        uint64_t offset = 0;
        // Windows reads the whole resource; one cut short by the end of the file gives nothing.
        if (!MapRva(DecodeFixed32(dataEntry), size, offset) ||
            offset + size > static_cast<uint64_t>(FSize)) {
            return false;
        }

        uint8_t head[WideValueAt];
        if (size < NarrowValueAt || !ReadExact(offset, head, NarrowValueAt)) return false;
        const uint16_t blockLength = DecodeFixed16(head);
        const uint16_t valueLength = DecodeFixed16(head + 2);
        size_t valueAt = 0;
        if (head[NarrowKeyAt] >= 0x20) {
            for (size_t i = 0; i < VersionKeyLength; ++i) {
                if (head[NarrowKeyAt + i] != static_cast<uint8_t>(VersionKey[i])) return false;
            }
            valueAt = NarrowValueAt;
        } else {
            if (size < WideValueAt || !ReadExact(offset, head, WideValueAt)) return false;
            for (size_t i = 0; i < VersionKeyLength; ++i) {
                if (DecodeFixed16(head + WideKeyAt + 2 * i) !=
                    static_cast<uint8_t>(VersionKey[i])) {
                    return false;
                }
            }
            valueAt = WideValueAt;
        }
        // The value must lie inside both the block and the resource: Windows copies no more
        // than those, and beyond them would hand out bytes that are not the version.
        if (valueLength != FixedFileInfoSize || valueAt + FixedFileInfoSize > blockLength ||
            valueAt + FixedFileInfoSize > size) {
            return false;
        }
        uint8_t value[FixedFileInfoSize];
        if (!ReadExact(offset + valueAt, value, sizeof value)) return false;
        info = DecodeFixedFileInfo(value);
        return true;
    }
};

}  // namespace

TResult<TFixedFileInfo> ReadPeFixedFileInfo(TReadFile& file) noexcept {
    const TStatus none(errResourceTypeNotFound);
    try {
        TPeReader reader(file);
        TFixedFileInfo info;
        if (!reader.Read(info)) return none;
        return info;
    } catch (...) {
        // A probe never fails: a file that cannot be read has no version to give.
        return none;
    }
}
