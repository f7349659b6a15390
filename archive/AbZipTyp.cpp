#include "archive/AbZipTyp.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

#include "archive/AbExcept.h"
#include "platform/LittleEndian.h"
#include "platform/RuntimeErrors.h"

namespace {

// Lengths come from the file: refuse them before allocating when the file cannot back them.
void RequireRemaining(const TAbSpanStream& stream, int64_t count) {
    if (stream.Size() - stream.Position() < count) throw EReadError();
}

void ReadString(TAbSpanStream& stream, std::string& text, size_t length) {
    text.resize(length);
    if (length > 0) stream.ReadBuffer(text.data(), length);
}

bool IsPlainAscii(std::string_view text) {
    const char* at = text.data();
    const size_t size = text.size();
    if (size < 8) {
        for (size_t i = 0; i < size; ++i) {
            if ((at[i] & 0x80) != 0) return false;
        }
        return true;
    }
    // Whole words, the last one overlapping the one before: no byte loop for the tail.
    uint64_t bits = 0;
    uint64_t word;
    for (size_t i = 0; i + 8 < size; i += 8) {
        std::memcpy(&word, at + i, 8);
        bits |= word;
    }
    std::memcpy(&word, at + size - 8, 8);
    return ((bits | word) & 0x8080808080808080u) == 0;
}

// How often the load asks for the last volume of a set before it gives up.
constexpr int MaxLastVolumeRequests = 100;

// The derived volume names the search for a set's last volume tries (x.p01 to x.p99).
constexpr int LastDerivedVolume = 99;

// Search window sizes of LocateEndRecord.
constexpr int64_t FirstWindowSize = 512;
constexpr int64_t WindowLimit = 65536;

// Bytes the search for the end record reads at a time; the windows are examined in memory.
constexpr int64_t SearchBlockSize = 1024 * 1024;

// Where in bytes the highest end-record signature with a full record behind it starts, or -1.
// memchr finds the first byte of each candidate far faster than a test at every position.
int64_t HighestSignature(const uint8_t* bytes, size_t length) {
    if (length < ZipEndRecordSize) return -1;
    const size_t candidates = length - ZipEndRecordSize + 1;
    const auto first = static_cast<uint8_t>(ZipEndRecordSignature & 0xFF);
    int64_t highest = -1;
    size_t at = 0;
    while (at < candidates) {
        const void* found = std::memchr(bytes + at, first, candidates - at);
        if (found == nullptr) break;
        at = static_cast<size_t>(static_cast<const uint8_t*>(found) - bytes);
        if (DecodeFixed32(bytes + at) == ZipEndRecordSignature) highest = static_cast<int64_t>(at);
        ++at;
    }
    return highest;
}

// Progress as the load reports it: a percentage that may pass 100 and wraps at 8 bits.
uint8_t ProgressPercent(uint64_t entriesRead, uint64_t totalEntries) {
    // An end record that announces no entries gives no percentage: report the load as done.
    if (totalEntries == 0) return 100;
    return static_cast<uint8_t>(entriesRead * 100 / totalEntries);
}

// The records of the directory region from the stream's position to end that lie wholly inside
// it, from sequential reads of readSize bytes. With keep, the region goes whole into memory of
// keep, so each record's bytes last as long as keep; without, the reads share one buffer, the
// record a read leaves cut carried over to the front of the next, and a record lasts until the
// next is taken. A file that holds the region in memory lends it, with no read at all.
class TDirectoryChunks {
  public:
    TDirectoryChunks(TAbSpanStream& stream, int64_t end, size_t readSize, TAbArchiveList* keep)
        : FStream(stream),
          FStart(stream.Position()),
          FUnread(end > FStart ? static_cast<uint64_t>(end - FStart) : 0),
          FReadSize(readSize),
          FKeep(keep != nullptr) {
        if (FUnread == 0) return;
        // The stream, and so the bytes, live as long as the archive.
        FAt = stream.BytesAt(FStart, static_cast<size_t>(FUnread));
        if (FAt != nullptr) {
            FLeft = static_cast<size_t>(FUnread);
            FUnread = 0;
        } else if (FKeep) {
            FNextRead = keep->Allocate(static_cast<size_t>(FUnread));
            FAt = FNextRead;
        }
    }
    TDirectoryChunks(const TDirectoryChunks&) = delete;
    TDirectoryChunks& operator=(const TDirectoryChunks&) = delete;

    // Hands take each record in turn, then leaves the stream at the first byte no record took,
    // for the walk through the stream to read what is left.
    template <typename TTake>
    void ForEachRecord(TTake&& take) {
        for (;;) {
            const uint8_t* at = FAt;
            const uint8_t* const end = FAt + FLeft;
            size_t length = 0;
            while (static_cast<size_t>(end - at) >= ZipDirectoryHeaderSize &&
                   (length = TAbZipDirectoryFileHeader::RecordLength(at)) <=
                       static_cast<size_t>(end - at)) {
                take(at);
                at += length;
            }
            const auto taken = static_cast<size_t>(at - FAt);
            FTaken += taken;
            FLeft -= taken;
            FAt = at;
            if (FUnread == 0) break;
            Read(FLeft < ZipDirectoryHeaderSize ? ZipDirectoryHeaderSize : length);
        }
        FStream.Seek(FStart + static_cast<int64_t>(FTaken), TAbSeekOrigin::soBeginning);
    }

  private:
    // Reads on behind the bytes left, at least enough that they hold wanted bytes.
    void Read(size_t wanted) {
        const size_t take =
            static_cast<size_t>(std::min<uint64_t>(FUnread, std::max(FReadSize, wanted - FLeft)));
        if (!FKeep) {
            const size_t size = FLeft + take;
            if (size > FBufferSize) {
                auto larger = std::make_unique_for_overwrite<uint8_t[]>(size);
                if (FLeft > 0) std::memcpy(larger.get(), FAt, FLeft);
                FBuffer = std::move(larger);
                FBufferSize = size;
            } else if (FLeft > 0) {
                std::memmove(FBuffer.get(), FAt, FLeft);
            }
            FAt = FBuffer.get();
            FNextRead = FBuffer.get() + FLeft;
        }
        FStream.ReadBuffer(FNextRead, take);
        FNextRead += take;
        FLeft += take;
        FUnread -= take;
    }

    TAbSpanStream& FStream;
    const int64_t FStart;
    uint64_t FUnread;
    const size_t FReadSize;
    const bool FKeep;
    const uint8_t* FAt = nullptr;
    size_t FLeft = 0;
    // Where the next read lands: behind the bytes left.
    uint8_t* FNextRead = nullptr;
    uint64_t FTaken = 0;
    std::unique_ptr<uint8_t[]> FBuffer;
    size_t FBufferSize = 0;
};

std::unique_ptr<TAbSpanStream> OpenArchiveStream(const std::string& fileName, TPlatform& platform) {
    const bool removable = IsRemovableMedia(platform, fileName);
    if (!platform.IsFullPath(fileName)) throw EAbException(AbFullPathRequired);
    return std::make_unique<TAbSpanStream>(platform.OpenRead(fileName, TShareMode::shDenyNone),
                                           removable);
}

}  // namespace

uint16_t TAbZipFileHeader::U16At(size_t offset) const { return DecodeFixed16(FBytes + offset); }

uint32_t TAbZipFileHeader::U32At(size_t offset) const { return DecodeFixed32(FBytes + offset); }

size_t TAbZipDirectoryFileHeader::RecordLength(const uint8_t* fixed) {
    return ZipDirectoryHeaderSize + DecodeFixed16(fixed + DirNameLengthAt) +
           DecodeFixed16(fixed + DirExtraLengthAt) + DecodeFixed16(fixed + DirCommentLengthAt);
}

void TAbZipDirectoryFileHeader::ReadFrom(TAbSpanStream& stream, std::pmr::memory_resource& memory) {
    uint8_t fixed[ZipDirectoryHeaderSize];
    stream.ReadBuffer(fixed, sizeof fixed);
    const size_t variableLength = RecordLength(fixed) - sizeof fixed;
    // A record cut off by the end of the file fails as a short read, never with stale bytes,
    // and lengths the file cannot back are refused before anything is allocated for them.
    RequireRemaining(stream, static_cast<int64_t>(variableLength));
    auto* bytes = static_cast<uint8_t*>(memory.allocate(sizeof fixed + variableLength, 1));
    std::memcpy(bytes, fixed, sizeof fixed);
    if (variableLength > 0) stream.ReadBuffer(bytes + sizeof fixed, variableLength);
    Assign(bytes);
}

void TAbZipDirectoryFileHeader::Assign(const uint8_t* bytes) {
    FBytes = bytes;
    const uint16_t nameLength = U16At(DirNameLengthAt);
    const uint8_t* name = bytes + ZipDirectoryHeaderSize;
    FFileName = std::string_view(reinterpret_cast<const char*>(name), nameLength);
    if (!IsValid()) throw EAbZipInvalid();
}

TAbExtraField TAbZipDirectoryFileHeader::ExtraField() const {
    TAbExtraField field;
    field.Assign(std::span<const uint8_t>(FBytes + ZipDirectoryHeaderSize + U16At(DirNameLengthAt),
                                          U16At(DirExtraLengthAt)));
    return field;
}

std::string_view TAbZipDirectoryFileHeader::FileComment() const {
    const size_t at = ZipDirectoryHeaderSize + U16At(DirNameLengthAt) + U16At(DirExtraLengthAt);
    return std::string_view(reinterpret_cast<const char*>(FBytes) + at, U16At(DirCommentLengthAt));
}

uint64_t TAbZipDirectoryFileHeader::Widened(size_t fieldAt) const {
    const uint32_t narrow = U32At(fieldAt);
    if (narrow != Zip64Marker32) return narrow;
    // The field holds only the values whose 32-bit fields hold the marker, in this order.
    size_t skip = 0;
    for (const size_t before : {DirUncompressedSizeAt, DirCompressedSizeAt}) {
        if (before == fieldAt) break;
        if (U32At(before) == Zip64Marker32) skip += 8;
    }
    const std::span<const uint8_t> extra = ExtraField().Buffer();
    size_t at = 0;
    while (extra.size() - at >= ExtraBlockHeaderSize) {
        const uint16_t id = DecodeFixed16(extra.data() + at);
        const size_t size = DecodeFixed16(extra.data() + at + 2);
        const size_t data = at + ExtraBlockHeaderSize;
        if (size > extra.size() - data) break;
        if (id == Zip64ExtraFieldId) {
            return skip + 8 <= size ? DecodeFixed64(extra.data() + data + skip) : narrow;
        }
        at = data + size;
    }
    return narrow;
}

void TAbZipDirectoryFileFooter::ReadFrom(TAbSpanStream& stream) {
    uint8_t fixed[ZipEndRecordSize];
    stream.ReadBuffer(fixed, sizeof fixed);
    FSignature = DecodeFixed32(fixed + SignatureAt);
    FDiskNumber = DecodeFixed16(fixed + EndDiskNumberAt);
    FStartDiskNumber = DecodeFixed16(fixed + EndStartDiskNumberAt);
    FEntriesOnDisk = DecodeFixed16(fixed + EndEntriesOnDiskAt);
    FTotalEntries = DecodeFixed16(fixed + EndTotalEntriesAt);
    FDirectorySize = DecodeFixed32(fixed + EndDirectorySizeAt);
    FDirectoryOffset = DecodeFixed32(fixed + EndDirectoryOffsetAt);
    const uint16_t commentLength = DecodeFixed16(fixed + EndCommentLengthAt);
    RequireRemaining(stream, commentLength);
    ReadString(stream, FZipfileComment, commentLength);
    if (!IsValid()) throw EAbZipInvalid();
}

void TAbZipItem::ReadFrom(TAbSpanStream& stream, std::pmr::memory_resource& memory,
                          TPlatform& platform) {
    TAbZipDirectoryFileHeader record;
    record.ReadFrom(stream, memory);
    TakeRecord(record, memory, platform);
}

void TAbZipItem::Assign(const uint8_t* bytes, std::pmr::memory_resource& memory,
                        TPlatform& platform) {
    TAbZipDirectoryFileHeader record;
    record.Assign(bytes);
    TakeRecord(record, memory, platform);
}

static_assert(sizeof(TAbZipItem) <= 16, "the flag fits in the padding after the base's fields");

const uint8_t* TAbZipItem::RecordBytes() const {
    if (!FNameConverted)
        return reinterpret_cast<const uint8_t*>(FFileName) - ZipDirectoryHeaderSize;
    const uint8_t* bytes;
    std::memcpy(&bytes, FFileName - sizeof bytes, sizeof bytes);
    return bytes;
}

TAbZipDirectoryFileHeader TAbZipItem::Record() const {
    // The bytes were checked when the item took them: the signature is right.
    TAbZipDirectoryFileHeader record;
    record.Assign(RecordBytes());
    record.SetFileName(FileName());
    return record;
}

void TAbZipItem::TakeRecord(const TAbZipDirectoryFileHeader& record,
                            std::pmr::memory_resource& memory, TPlatform& platform) {
    std::string_view name = record.FileName();
    const bool madeOnMsDos = (record.VersionMadeBy() >> 8) == 0;
    // The ANSI and OEM code pages agree with UTF-8 on ASCII: only higher bytes need converting.
    if (!IsPlainAscii(name)) {
        const std::string converted = platform.ArchiveNameToUtf8(name, madeOnMsDos);
        if (converted != name) {
            const uint8_t* bytes = record.Bytes();
            auto* copy =
                static_cast<char*>(memory.allocate(sizeof bytes + converted.size() + 1, 1));
            std::memcpy(copy, &bytes, sizeof bytes);
            std::memcpy(copy + sizeof bytes, converted.data(), converted.size());
            name = std::string_view(copy + sizeof bytes, converted.size());
            FNameConverted = true;
        }
    }
    SetFileName(name);
    FIsDirectory = (record.ExternalFileAttributes() & faDirectory) != 0 ||
                   (!name.empty() && (name.back() == '/' || name.back() == '\\'));
}

namespace {

// The bytes of the end-record search's windows, read a block of a few MiB at a time; a block
// holds every window that lies wholly inside it.
class TSearchBlocks {
  public:
    explicit TSearchBlocks(TAbSpanStream& stream) : FStream(stream) {}

    // The bytes from start on, up to wanted of them; length receives how many the file holds.
    const uint8_t* Window(int64_t start, int64_t wanted, int64_t& length) {
        if (start < FStart || start + wanted > FStart + FLength) {
            const int64_t end = start + wanted;
            FStart = std::max<int64_t>(0, end - std::max(SearchBlockSize, wanted));
            if (FBlock.size() < static_cast<size_t>(end - FStart)) {
                FBlock.resize(static_cast<size_t>(end - FStart));
            }
            FStream.Seek(FStart, TAbSeekOrigin::soBeginning);
            FLength = static_cast<int64_t>(
                FStream.Read(FBlock.data(), static_cast<size_t>(end - FStart)));
        }
        length = std::clamp<int64_t>(FStart + FLength - start, 0, wanted);
        return FBlock.data() + (start - FStart);
    }

  private:
    TAbSpanStream& FStream;
    std::vector<uint8_t> FBlock;
    int64_t FStart = 0;
    int64_t FLength = 0;
};

}  // namespace

int64_t LocateEndRecord(TAbSpanStream& stream) {
    const int64_t size = stream.Size();
    const int64_t limit = size > 0 && size < WindowLimit ? size : WindowLimit;
    const int64_t oldPosition = stream.Position();

    // The usual archive has no comment: its record is the last 22 bytes. The read takes the
    // Zip64 locator's place before it as well, so the load's look for one reads nothing more.
    if (size < static_cast<int64_t>(ZipEndRecordSize)) throw EReadError();
    const int64_t tail = std::min<int64_t>(size, ZipEndRecordSize + Zip64LocatorSize);
    uint8_t bytes[ZipEndRecordSize + Zip64LocatorSize];
    stream.Seek(size - tail, TAbSeekOrigin::soBeginning);
    stream.ReadBuffer(bytes, static_cast<size_t>(tail));
    const uint8_t* record = bytes + tail - ZipEndRecordSize;
    if (DecodeFixed32(record + SignatureAt) == ZipEndRecordSignature &&
        DecodeFixed16(record + EndCommentLengthAt) == 0) {
        return stream.Seek(size - static_cast<int64_t>(ZipEndRecordSize),
                           TAbSeekOrigin::soBeginning);
    }

    // The windows are those of a search that reads one window at a time.
    TSearchBlocks blocks(stream);
    int64_t windowSize = std::min(FirstWindowSize, limit);
    int64_t windowEnd = size;
    for (;;) {
        const bool lastWindow = windowEnd - windowSize <= 0;
        const int64_t start = lastWindow ? 0 : windowEnd - windowSize;
        // The last window is a whole window from the first byte, even where it reaches into
        // the one before it, so a signature the previous window saw high may be seen again.
        int64_t length = 0;
        const uint8_t* window = blocks.Window(start, std::min(windowSize, size - start), length);
        if (length < static_cast<int64_t>(ZipEndRecordSize)) {
            // Where a read of this window alone would have left the stream.
            stream.Seek(start + length, TAbSeekOrigin::soBeginning);
            return -1;
        }
        const int64_t hit = HighestSignature(window, static_cast<size_t>(length));
        if (hit >= 0) {
            const int64_t position = start + hit;
            const uint16_t commentLength = DecodeFixed16(window + hit + EndCommentLengthAt);
            if (commentLength <= size - (position + static_cast<int64_t>(ZipEndRecordSize))) {
                return stream.Seek(position, TAbSeekOrigin::soBeginning);
            }
        }
        if (lastWindow) break;
        windowSize = std::min(windowSize * 2, limit);
        // Overlap by 21 bytes, so a record that starts just before this window is examined.
        windowEnd = start + static_cast<int64_t>(ZipEndRecordSize) - 1;
    }
    stream.Seek(oldPosition, TAbSeekOrigin::soBeginning);
    return -1;
}

bool ReadZip64EndRecord(TAbSpanStream& stream, int64_t endPosition, TZip64EndRecord& record) {
    const auto locatorSize = static_cast<int64_t>(Zip64LocatorSize);
    if (endPosition < locatorSize) return false;
    const int64_t locatorPosition = endPosition - locatorSize;
    uint8_t locator[Zip64LocatorSize];
    stream.Seek(locatorPosition, TAbSeekOrigin::soBeginning);
    stream.ReadBuffer(locator, sizeof locator);
    if (DecodeFixed32(locator + SignatureAt) != Zip64LocatorSignature) return false;
    // Some writers count no disks at all; one disk is what a single file is.
    if (DecodeFixed32(locator + LocatorDiskAt) != 0 ||
        DecodeFixed32(locator + LocatorTotalDisksAt) > 1) {
        throw EAbZipInvalid();
    }
    // The record lies wholly before its locator, or it is not where the locator says.
    const uint64_t at = DecodeFixed64(locator + LocatorEndRecordOffsetAt);
    const auto recordSize = static_cast<int64_t>(Zip64EndRecordSize);
    if (locatorPosition < recordSize || at > static_cast<uint64_t>(locatorPosition - recordSize)) {
        throw EAbZipInvalid();
    }
    uint8_t fixed[Zip64EndRecordSize];
    stream.Seek(static_cast<int64_t>(at), TAbSeekOrigin::soBeginning);
    stream.ReadBuffer(fixed, sizeof fixed);
    const uint64_t tailSize = DecodeFixed64(fixed + Zip64RecordSizeAt);
    const auto room = static_cast<uint64_t>(locatorPosition) - at - 12;
    if (DecodeFixed32(fixed + SignatureAt) != Zip64EndRecordSignature ||
        tailSize < Zip64RecordSizeBase || tailSize > room ||
        DecodeFixed32(fixed + Zip64DiskNumberAt) != 0 ||
        DecodeFixed32(fixed + Zip64StartDiskNumberAt) != 0) {
        throw EAbZipInvalid();
    }
    record.Position = static_cast<int64_t>(at);
    record.TotalEntries = DecodeFixed64(fixed + Zip64TotalEntriesAt);
    record.DirectorySize = DecodeFixed64(fixed + Zip64DirectorySizeAt);
    record.DirectoryOffset = DecodeFixed64(fixed + Zip64DirectoryOffsetAt);
    if (record.DirectoryOffset > at) throw EAbZipInvalid();
    if (record.DirectorySize > TAbZipArchive::DirectoryLimit) {
        throw EAbDirectoryTooLarge(record.DirectorySize);
    }
    // Every record takes 46 bytes or more: a count the directory cannot hold is a lie.
    if (record.TotalEntries > (at - record.DirectoryOffset) / ZipDirectoryHeaderSize) {
        throw EAbZipInvalid();
    }
    return true;
}

TZipDirectoryRegion LocateDirectoryRegion(TAbSpanStream& stream) {
    TZipDirectoryRegion region;
    if (stream.Size() == 0) return region;
    const int64_t endPosition = LocateEndRecord(stream);
    if (endPosition == -1) throw EAbZipInvalid();
    TAbZipDirectoryFileFooter footer;
    footer.ReadFrom(stream);
    TZip64EndRecord zip64;
    if (ReadZip64EndRecord(stream, endPosition, zip64)) {
        region.Start = static_cast<int64_t>(zip64.DirectoryOffset);
        region.End = zip64.Position;
        return region;
    }
    if (footer.DiskNumber() != 0 || footer.StartDiskNumber() != 0) throw EAbZipInvalid();
    region.End = endPosition;
    region.Start = std::min<int64_t>(footer.DirectoryOffset(), endPosition);
    return region;
}

TAbZipArchive::TAbZipArchive(const std::string& fileName, TPlatform& platform)
    : TAbArchive(OpenArchiveStream(fileName, platform), fileName, platform),
      FLastVolumeName(fileName) {}

TAbZipArchive::TAbZipArchive(std::unique_ptr<TReadFile> file, const std::string& displayName,
                             TPlatform& platform)
    : TAbArchive(std::make_unique<TAbSpanStream>(std::move(file), false), displayName, platform),
      FLastVolumeName(displayName),
      FSingleFile(true) {}

void TAbZipArchive::SwitchToVolume(const std::string& name) {
    // The old volume is closed before the next one is opened: one file at a time.
    ReplaceStream(nullptr);
    ReplaceStream(std::make_unique<TAbSpanStream>(
        Platform().OpenRead(name, TShareMode::shExclusive), FIsRemovable));
}

void TAbZipArchive::RequestNthDisk(int diskNumber) {
    // The request carries the number in 8 bits, and the default prompt shows that same number.
    const auto disk = static_cast<uint8_t>(diskNumber);
    bool abort = false;
    if (OnRequestNthDisk) {
        OnRequestNthDisk(*this, disk, abort);
    } else {
        char text[128];
        std::snprintf(text, sizeof text, AbNthDiskRequestText, int{disk});
        abort = Platform().ShowMessageBox(text, AbDiskRequestCaption, mbTaskModal | mbOkCancel) ==
                idCancel;
    }
    if (abort) throw EAbUserAbort();
}

void TAbZipArchive::RequestLastDisk() {
    bool abort = false;
    if (OnRequestLastDisk) {
        OnRequestLastDisk(*this, abort);
    } else {
        abort = Platform().ShowMessageBox(AbLastDiskRequestText, AbDiskRequestCaption,
                                          mbTaskModal | mbOkCancel) == idCancel;
    }
    if (abort) throw EAbUserAbort();
}

void TAbZipArchive::SwitchToNewVolume(const std::string& name) {
    // Derived names come round every 100 volumes, and a request may name a file twice: a file
    // read again would list its records again, as often as the end record's disk number allows.
    // Each volume file is therefore read at most once per load (the last-volume search aside,
    // which reads at most 99 files once each), and every record takes 46 bytes or more of what
    // was read, so the entries and the memory they take follow the bytes of the set's files.
    if (!FVolumesRead.insert(name).second) throw EAbZipInvalid();
    SwitchToVolume(name);
}

void TAbZipArchive::OpenVolume(int volume) {
    if (FIsRemovable) {
        // One drive holds every disk under the one name; the user changes the disk between
        // the reads, and each change waits for an answer.
        if (volume >= 0) RequestNthDisk(volume + 1);
        // The user has changed the disk: the drive's file now holds the asked-for volume.
        SwitchToVolume(ArchiveName());
        if (FCurrentDisk == UnknownDisk && LocateEndRecord(Stream()) == -1) RequestLastDisk();
        return;
    }
    if (OnRequestImage) {
        std::string name = ArchiveName();
        bool abort = false;
        OnRequestImage(*this, volume, name, abort);
        if (abort) throw EAbUserAbort();
        if (volume >= 0) {
            SwitchToNewVolume(name);
        } else {
            SwitchToVolume(name);
        }
        return;
    }
    if (volume >= 0) {
        // The volume that holds the end record is the file it was found in, whatever its name.
        const bool last = FEndRecordRead && volume == FEndRecord.DiskNumber();
        const std::string name = last ? FLastVolumeName : VolumeName(ArchiveName(), volume);
        if (!Platform().FileExists(name)) throw EAbFileNotFound();
        SwitchToNewVolume(name);
        return;
    }
    FAutoGen = true;
    for (int i = 1; i <= LastDerivedVolume; ++i) {
        const std::string name = VolumeName(ArchiveName(), i);
        if (!Platform().FileExists(name)) throw EAbFileNotFound();
        SwitchToVolume(name);
        if (LocateEndRecord(Stream()) != -1) {
            FLastVolumeName = name;
            FCurrentDisk = UnknownDisk;
            return;
        }
        ReplaceStream(nullptr);
    }
    FCurrentDisk = UnknownDisk;
    throw EAbFileNotFound();
}

void TAbZipArchive::ReadEntries() {
    FAutoGen = false;
    FVolumesRead.clear();
    FEntriesRead = 0;
    if (Stream().Size() == 0) return;

    FZip64Read = false;
    const int64_t endRecordPosition = FindEndRecord();
    const int64_t directoryStart = ReadEndRecord(endRecordPosition);
    // A Zip64 archive's directory ends where its Zip64 end record starts.
    const int64_t endPosition = FZip64Read ? FZip64.Position : endRecordPosition;
    Stream().Seek(directoryStart, TAbSeekOrigin::soBeginning);
    TWalk walk;
    walk.LowestOffset = std::numeric_limits<int64_t>::max();
    // A single file's directory is what lies between its start and the end record, whatever
    // the end record says of its size.
    if (!FSpanned && endPosition > Stream().Position()) {
        TakeDirectoryBytes(walk, static_cast<uint64_t>(endPosition - Stream().Position()));
    }
    WalkDirectory(endPosition, walk);

    bool ignored = false;
    DoArchiveProgress(100, ignored);
    if (FIsExecutable) FStubSize = static_cast<uint32_t>(walk.LowestOffset);
    FIsDirty = false;
}

int64_t TAbZipArchive::FindEndRecord() {
    Stream().Seek(0, TAbSeekOrigin::soBeginning);
    uint8_t head[4] = {0, 0, 0, 0};
    Stream().Read(head, sizeof head);
    const uint32_t tag = DecodeFixed32(head);
    FLeadingBytes = tag;
    FIsExecutable = static_cast<uint16_t>(tag) == ExecutableMarker;
    FIsRemovable = !FSingleFile && IsRemovableMedia(Platform(), ArchiveName());

    const bool marked = tag == ZipSpannedSetMarker || tag == ZipSpannedSetMarkerPk00;
    int64_t endPosition = marked && FIsRemovable ? -1 : LocateEndRecord(Stream());
    // Only a set's marker leads on to other volumes, and a handed-in file has none.
    if (endPosition == -1 && (!marked || FSingleFile)) throw EAbZipInvalid();
    // A user who keeps confirming a disk that holds no end record is not asked forever.
    for (int requests = 0; endPosition == -1; ++requests) {
        if (requests == MaxLastVolumeRequests) throw EAbFileNotFound();
        OpenVolume(-1);
        endPosition = LocateEndRecord(Stream());
        if (endPosition != -1) FSpanned = true;
    }
    return endPosition;
}

int64_t TAbZipArchive::ReadEndRecord(int64_t endPosition) {
    FEndRecord.ReadFrom(Stream());
    FEndRecordRead = true;
    // A set found on a later volume is never read as Zip64: its locator makes it damaged.
    if (ReadZip64EndRecord(Stream(), endPosition, FZip64)) {
        if (FSpanned) throw EAbZipInvalid();
        FZip64Read = true;
        FCurrentDisk = 0;
        FLastDisk = 0;
        return static_cast<int64_t>(FZip64.DirectoryOffset);
    }
    FCurrentDisk = FEndRecord.DiskNumber();
    FLastDisk = FCurrentDisk;
    if (FSingleFile && FCurrentDisk > 0) throw EAbZipInvalid();
    if (FCurrentDisk > 0) FSpanned = true;
    if (FSpanned && !FIsRemovable) FAutoGen = true;
    const uint16_t startDisk = FEndRecord.StartDiskNumber();
    // A directory cannot start on a volume after the one that ends it.
    if (startDisk > FEndRecord.DiskNumber()) throw EAbZipInvalid();
    if (startDisk != FEndRecord.DiskNumber()) {
        OpenVolume(startDisk);
        // Counting from the volume the directory starts on lets the walk follow it volume by
        // volume up to the one that holds the end record.
        FCurrentDisk = startDisk;
    }
    return FEndRecord.DirectoryOffset();
}

void TAbZipArchive::WalkDirectory(int64_t endPosition, TWalk& walk) {
    // A set may change volumes in the middle of its directory; only a single file is read whole.
    if (!FSpanned) ReadDirectoryInChunks(endPosition, walk);
    // On an earlier volume the walk goes on while volumes remain; on the last one it ends at
    // the end record. Every record takes bytes and every change of volume moves one volume on,
    // so the walk ends whatever the input.
    while (OnEarlierVolume() || Stream().Position() < endPosition) {
        if (OnEarlierVolume() && Stream().Position() >= Stream().Size()) {
            NextVolume();
        } else {
            ReadRecord(walk);
        }
    }
}

void TAbZipArchive::NextVolume() {
    ++FCurrentDisk;
    OpenVolume(FCurrentDisk);
}

void TAbZipArchive::ReadRecord(TWalk& walk) {
    if (OnEarlierVolume()) {
        const uint8_t* bytes = ReadRecordAcrossVolumes();
        // A set's directory is counted as it comes: its volumes alone bound it.
        TakeDirectoryBytes(walk, TAbZipDirectoryFileHeader::RecordLength(bytes));
        TakeRecord(bytes, walk);
        return;
    }
    const int64_t start = Stream().Position();
    TAbZipDirectoryFileHeader record;
    record.ReadFrom(Stream(), RecordMemory());
    if (FSpanned) TakeDirectoryBytes(walk, static_cast<uint64_t>(Stream().Position() - start));
    TakeRecord(record.Bytes(), walk);
}

std::pmr::memory_resource& TAbZipArchive::RecordMemory() {
    if (OnVisitEntry) return FReusedMemory;
    return ItemList().Arena();
}

void* TAbZipArchive::TReusedMemory::do_allocate(size_t bytes, size_t alignment) {
    (void)alignment;  // bytes only
    if (bytes > FSize) {
        FBytes.reset();
        FBytes = std::make_unique_for_overwrite<uint8_t[]>(bytes);
        FSize = bytes;
    }
    return FBytes.get();
}

void TAbZipArchive::ListRecord(const uint8_t* bytes, TWalk& walk) {
    TAbZipItem& item = ItemList().Make<TAbZipItem>();
    item.Assign(bytes, ItemList().Arena(), Platform());
    if (FIsExecutable) {
        walk.LowestOffset = std::min<int64_t>(walk.LowestOffset, item.LocalHeaderOffset());
    }
    ItemList().Add(item);
    CountEntry(walk);
}

void TAbZipArchive::VisitRecord(const uint8_t* bytes, TWalk& walk) {
    TAbZipDirectoryFileHeader record;
    record.Assign(bytes);
    std::string_view name = record.FileName();
    // As an item converts its name; only higher bytes need it.
    if (!IsPlainAscii(name)) {
        const bool madeOnMsDos = (record.VersionMadeBy() >> 8) == 0;
        FConvertedName = Platform().ArchiveNameToUtf8(name, madeOnMsDos);
        name = FConvertedName;
    }
    if (FIsExecutable) {
        const auto offset = static_cast<int64_t>(
            std::min<uint64_t>(record.LocalHeaderOffset64(), std::numeric_limits<int64_t>::max()));
        walk.LowestOffset = std::min<int64_t>(walk.LowestOffset, offset);
    }
    OnVisitEntry(name);
    CountEntry(walk);
}

void TAbZipArchive::TakeRecord(const uint8_t* bytes, TWalk& walk) {
    if (OnVisitEntry) {
        VisitRecord(bytes, walk);
    } else {
        ListRecord(bytes, walk);
    }
}

void TAbZipArchive::TakeDirectoryBytes(TWalk& walk, uint64_t bytes) {
    walk.DirectoryBytes += bytes;
    if (walk.DirectoryBytes > DirectoryLimit) throw EAbDirectoryTooLarge(walk.DirectoryBytes);
}

const uint8_t* TAbZipArchive::ReadRecordAcrossVolumes() {
    // Collected as the bytes arrive, so lengths that no volume backs allocate nothing.
    std::vector<uint8_t> record;
    ReadAcrossVolumes(record, ZipDirectoryHeaderSize);
    ReadAcrossVolumes(record,
                      TAbZipDirectoryFileHeader::RecordLength(record.data()) - record.size());
    auto* bytes = static_cast<uint8_t*>(RecordMemory().allocate(record.size(), 1));
    std::memcpy(bytes, record.data(), record.size());
    return bytes;
}

void TAbZipArchive::ReadAcrossVolumes(std::vector<uint8_t>& into, size_t count) {
    while (count > 0) {
        const int64_t left = Stream().Size() - Stream().Position();
        if (left <= 0) {
            if (!OnEarlierVolume()) throw EReadError();
            NextVolume();
            continue;
        }
        const size_t take = std::min<size_t>(count, static_cast<size_t>(left));
        const size_t old = into.size();
        into.resize(old + take);
        Stream().ReadBuffer(into.data() + old, take);
        count -= take;
    }
}

void TAbZipArchive::ReadDirectoryInChunks(int64_t endPosition, TWalk& walk) {
    TDirectoryChunks chunks(Stream(), endPosition, FDirectoryReadSize,
                            OnVisitEntry ? nullptr : &ItemList());
    // One loop each, so the per-entry steps are not decided per entry.
    if (OnVisitEntry) {
        chunks.ForEachRecord([&](const uint8_t* record) { VisitRecord(record, walk); });
    } else {
        chunks.ForEachRecord([&](const uint8_t* record) { ListRecord(record, walk); });
    }
}

void TAbZipArchive::ReportProgress(TWalk& walk) {
    bool abort = false;
    DoArchiveProgress(ProgressPercent(walk.EntriesRead, CountedEntries()), abort);
    if (abort) {
        FStatus = stInvalid;
        throw EAbUserAbort();
    }
}
