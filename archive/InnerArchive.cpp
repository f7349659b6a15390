#include "archive/InnerArchive.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

#include "archive/AbExcept.h"
#include "archive/ZipLayout.h"
#include "platform/LittleEndian.h"
#include "platform/RuntimeErrors.h"

namespace {

// What the first inflation keeps: the first bytes, which a load reads first, and enough of the
// end for the end record with the longest comment, the Zip64 locator and the Zip64 end record.
constexpr size_t HeadSize = 64 * 1024;
constexpr size_t TailSize = 128 * 1024;
// Bytes read or inflated at a time.
constexpr size_t ChunkSize = 64 * 1024;

// Where an entry's data lies in the file of its archive.
struct TEntryData {
    TAbSpanStream* Stream = nullptr;
    int64_t Start = 0;
    uint64_t CompressedSize = 0;
    uint64_t UncompressedSize = 0;
    uint32_t Crc32 = 0;
};

[[noreturn]] void Refuse(TInnerRefusal reason) { throw EAbInnerArchiveRefused(reason); }

// An entry's raw deflate stream, inflated from its start on.
class TInflater {
  public:
    explicit TInflater(const TEntryData& data) : FData(data), FInput(ChunkSize) {
        // Raw deflate data, as ZIP holds it: no zlib header, no checksum.
        const int result = inflateInit2(&FStream, -15);
        if (result == Z_MEM_ERROR) throw std::bad_alloc();
        if (result != Z_OK) Refuse(irDamaged);
    }
    ~TInflater() { inflateEnd(&FStream); }
    TInflater(const TInflater&) = delete;
    TInflater& operator=(const TInflater&) = delete;

    // Inflates up to count bytes into out and returns how many came, 0 once the stream has
    // ended. Throws EAbInnerArchiveRefused (irDamaged) for data zlib rejects or that ends before
    // the stream does, EReadError when the file fails the read.
    size_t Read(uint8_t* out, size_t count) {
        if (FEnded || count == 0) return 0;
        FStream.next_out = out;
        FStream.avail_out = static_cast<uInt>(count);
        while (FStream.avail_out > 0 && !FEnded) {
            if (FStream.avail_in == 0) Refill();
            const int result = inflate(&FStream, Z_NO_FLUSH);
            if (result == Z_STREAM_END) {
                FEnded = true;
            } else if (result == Z_MEM_ERROR) {
                throw std::bad_alloc();
            } else if (result != Z_OK && !(result == Z_BUF_ERROR && FStream.avail_in == 0)) {
                Refuse(irDamaged);
            }
        }
        return count - FStream.avail_out;
    }

  private:
    void Refill() {
        const uint64_t left = FData.CompressedSize - FConsumed;
        if (left == 0) Refuse(irDamaged);
        const auto take = static_cast<size_t>(std::min<uint64_t>(left, FInput.size()));
        const int64_t at = FData.Start + static_cast<int64_t>(FConsumed);
        if (FData.Stream->ReadAt(at, FInput.data(), take) != take) throw EReadError();
        FConsumed += take;
        FStream.next_in = FInput.data();
        FStream.avail_in = static_cast<uInt>(take);
    }

    TEntryData FData;
    std::vector<uint8_t> FInput;
    z_stream FStream{};
    uint64_t FConsumed = 0;
    bool FEnded = false;
};

// Inflates the whole entry, handing each piece to take(offset, bytes, length), and returns the
// inflated size. Refuses the entry once it passes its record's size or limit.
template <typename TTake>
uint64_t InflateAll(const TEntryData& data, uint64_t limit, TTake&& take) {
    TInflater inflater(data);
    std::vector<uint8_t> chunk(ChunkSize);
    uint64_t total = 0;
    for (;;) {
        const size_t got = inflater.Read(chunk.data(), chunk.size());
        if (got == 0) return total;
        total += got;
        if (total > limit) Refuse(irTooLarge);
        if (total > data.UncompressedSize) Refuse(irSizeMismatch);
        take(total - got, chunk.data(), got);
    }
}

// A stored entry: a window onto its archive's file.
class TWindowFile final : public TReadFile {
  public:
    TWindowFile(TAbSpanStream& stream, int64_t start, int64_t size)
        : FStream(stream), FStart(start), FSize(size) {}
    int64_t Size() override { return FSize; }
    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        if (offset < 0 || offset >= FSize) return 0;
        const auto take =
            static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(FSize - offset)));
        return FStream.ReadAt(FStart + offset, buffer, take);
    }

  private:
    TAbSpanStream& FStream;
    int64_t FStart;
    int64_t FSize;
};

// A deflated entry as a file: the bytes kept from its inflation where it has them (its head,
// and everything from keptStart to its end), the others inflated again on demand, or zeros in
// the image that only serves to find where the directory starts.
class TInflatedFile final : public TReadFile {
  public:
    TInflatedFile(const TEntryData& data, int64_t size, std::vector<uint8_t> head,
                  int64_t keptStart, std::vector<uint8_t> kept, bool inflateOthers)
        : FData(data),
          FSize(size),
          FHead(std::move(head)),
          FKeptStart(keptStart),
          FKept(std::move(kept)),
          FInflateOthers(inflateOthers) {}

    int64_t Size() override { return FSize; }

    // The directory is read in place rather than copied: the kept bytes live as long as the file.
    const uint8_t* BytesAt(int64_t offset, size_t count) override {
        if (offset < FKeptStart || offset > FSize || count > static_cast<uint64_t>(FSize - offset))
            return nullptr;
        return FKept.data() + (offset - FKeptStart);
    }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        if (offset < 0 || offset >= FSize) return 0;
        count =
            static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(FSize - offset)));
        auto* out = static_cast<uint8_t*>(buffer);
        size_t done = 0;
        while (done < count) {
            const int64_t at = offset + static_cast<int64_t>(done);
            const size_t want = count - done;
            size_t got;
            if (at < static_cast<int64_t>(FHead.size())) {
                got = std::min(want, FHead.size() - static_cast<size_t>(at));
                std::memcpy(out + done, FHead.data() + at, got);
            } else if (at >= FKeptStart) {
                const auto within = static_cast<size_t>(at - FKeptStart);
                got = std::min(want, FKept.size() - within);
                std::memcpy(out + done, FKept.data() + within, got);
            } else {
                got = Others(at, out + done,
                             std::min<size_t>(want, static_cast<size_t>(FKeptStart - at)));
            }
            done += got;
        }
        return done;
    }

  private:
    size_t Others(int64_t at, uint8_t* out, size_t count) {
        if (!FInflateOthers) {
            std::memset(out, 0, count);
            return count;
        }
        try {
            // Reads go forward (a nested archive's entry is read in order), so one inflation
            // serves them; a read behind it starts the inflation again.
            if (!FCursor || at < FWindowStart) {
                FCursor = std::make_unique<TInflater>(FData);
                FWindow.resize(ChunkSize);
                FWindowStart = 0;
                FWindowLength = 0;
            }
            while (at >= FWindowStart + static_cast<int64_t>(FWindowLength)) {
                FWindowStart += static_cast<int64_t>(FWindowLength);
                FWindowLength = FCursor->Read(FWindow.data(), FWindow.size());
                if (FWindowLength == 0) throw EReadError();
            }
        } catch (const EAbInnerArchiveRefused&) {
            // The data inflated whole twice before: it has changed since, a failed read.
            throw EReadError();
        }
        const auto within = static_cast<size_t>(at - FWindowStart);
        const size_t got = std::min(count, FWindowLength - within);
        std::memcpy(out, FWindow.data() + within, got);
        return got;
    }

    TEntryData FData;
    int64_t FSize;
    std::vector<uint8_t> FHead;
    int64_t FKeptStart;
    std::vector<uint8_t> FKept;
    bool FInflateOthers;
    std::unique_ptr<TInflater> FCursor;
    std::vector<uint8_t> FWindow;
    int64_t FWindowStart = 0;
    size_t FWindowLength = 0;
};

TEntryData LocateData(TAbSpanStream& stream, const TAbZipItem& item) {
    const int64_t offset = item.LocalHeaderOffset();
    const int64_t size = stream.Size();
    if (offset >= size) throw EAbZipInvalid();
    uint8_t header[ZipLocalHeaderSize];
    if (stream.ReadAt(offset, header, sizeof header) != sizeof header) throw EReadError();
    if (DecodeFixed32(header + SignatureAt) != ZipLocalHeaderSignature) throw EAbZipInvalid();
    const int64_t start = offset + static_cast<int64_t>(ZipLocalHeaderSize) +
                          DecodeFixed16(header + LocalNameLengthAt) +
                          DecodeFixed16(header + LocalExtraLengthAt);
    // The central record's sizes: a local header may leave them to a data descriptor.
    TEntryData data;
    data.Stream = &stream;
    data.Start = start;
    data.CompressedSize = static_cast<uint64_t>(item.CompressedSize());
    data.UncompressedSize = static_cast<uint64_t>(item.UncompressedSize());
    data.Crc32 = item.CRC32();
    if (start > size || data.CompressedSize > static_cast<uint64_t>(size - start)) {
        throw EReadError();
    }
    return data;
}

std::unique_ptr<TReadFile> OpenDeflated(const TEntryData& data, const TInnerArchiveLimits& limits) {
    if (data.CompressedSize == 0) {
        // Not even an empty deflate stream: only an empty file may say so.
        if (data.UncompressedSize != 0) Refuse(irDamaged);
        return std::make_unique<TWindowFile>(*data.Stream, data.Start, 0);
    }
    const uint64_t ratio = std::max<uint64_t>(limits.MaxRatio, 1);
    const uint64_t byRatio = data.CompressedSize > std::numeric_limits<uint64_t>::max() / ratio
                                 ? std::numeric_limits<uint64_t>::max()
                                 : data.CompressedSize * ratio;
    const uint64_t limit =
        std::min({limits.MaxInflated, byRatio, uint64_t{std::numeric_limits<int64_t>::max()}});
    if (data.UncompressedSize > limit) Refuse(irTooLarge);

    std::vector<uint8_t> head;
    std::vector<uint8_t> tail;
    tail.reserve(2 * TailSize);
    uLong crc = crc32(0, nullptr, 0);
    const uint64_t size = InflateAll(data, limit, [&](uint64_t at, const uint8_t* bytes, size_t n) {
        crc = crc32(crc, bytes, static_cast<uInt>(n));
        if (at < HeadSize) {
            head.insert(head.end(), bytes, bytes + std::min<uint64_t>(n, HeadSize - at));
        }
        if (tail.size() + n > 2 * TailSize) {
            tail.erase(tail.begin(), tail.end() - static_cast<ptrdiff_t>(TailSize - n));
        }
        tail.insert(tail.end(), bytes, bytes + n);
    });
    if (size != data.UncompressedSize) Refuse(irSizeMismatch);
    // A deflate stream carries no check of its own: a changed byte shows only here.
    if (crc != data.Crc32) Refuse(irDamaged);
    const auto tailStart = static_cast<int64_t>(size - tail.size());

    // The reader's own look at the end records, over what the first inflation kept.
    TAbSpanStream probe(std::make_unique<TInflatedFile>(data, static_cast<int64_t>(size), head,
                                                        tailStart, std::move(tail), false),
                        false);
    const TZipDirectoryRegion region = LocateDirectoryRegion(probe);
    const auto directoryBytes = static_cast<uint64_t>(region.End - region.Start);
    if (directoryBytes > TAbZipArchive::DirectoryLimit) throw EAbDirectoryTooLarge(directoryBytes);
    // What is kept runs on to the end of the file: an end record found near the start, with
    // the file's bulk after it, would keep it all.
    const uint64_t keptBytes = size - static_cast<uint64_t>(region.Start);
    if (keptBytes > TAbZipArchive::DirectoryLimit + TailSize) throw EAbDirectoryTooLarge(keptBytes);

    const int64_t keptStart = region.Start;
    std::vector<uint8_t> kept(static_cast<size_t>(static_cast<int64_t>(size) - keptStart));
    const uint64_t again =
        InflateAll(data, limit, [&](uint64_t at, const uint8_t* bytes, size_t n) {
            const auto end = static_cast<int64_t>(at + n);
            if (end <= keptStart) return;
            const int64_t from = std::max(static_cast<int64_t>(at), keptStart);
            std::memcpy(kept.data() + (from - keptStart), bytes + (from - static_cast<int64_t>(at)),
                        static_cast<size_t>(end - from));
        });
    // The same data gave another size the first time: it changed under the reader.
    if (again != size) Refuse(irDamaged);
    return std::make_unique<TInflatedFile>(data, static_cast<int64_t>(size), std::move(head),
                                           keptStart, std::move(kept), true);
}

}  // namespace

std::unique_ptr<TReadFile> OpenInnerArchive(TAbZipArchive& outer, const TAbZipItem& item,
                                            TPlatform& platform,
                                            const TInnerArchiveLimits& limits) {
    (void)platform;  // the bytes come from outer's file: nothing else is opened
    // A set's entry may start on another volume than the one the archive holds open.
    if (outer.IsSpanned()) Refuse(irSpanned);
    if (item.IsEncrypted()) Refuse(irEncrypted);
    const uint16_t method = item.Record().CompressionMethod();
    if (method != ZipMethodStored && method != ZipMethodDeflated) Refuse(irMethod);
    const TEntryData data = LocateData(outer.ReadStream(), item);
    if (method == ZipMethodDeflated) return OpenDeflated(data, limits);
    if (data.CompressedSize != data.UncompressedSize) Refuse(irSizeMismatch);
    return std::make_unique<TWindowFile>(*data.Stream, data.Start,
                                         static_cast<int64_t>(data.CompressedSize));
}
