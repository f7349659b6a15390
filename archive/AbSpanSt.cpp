#include "archive/AbSpanSt.h"

#include <algorithm>
#include <cstring>

#include "platform/RuntimeErrors.h"

namespace {

// Small enough to cost nothing per archive, large enough that a record never takes a read.
constexpr size_t ChunkSize = 64 * 1024;

}  // namespace

TAbSpanStream::TAbSpanStream(std::unique_ptr<TReadFile> file, bool removable)
    : FFile(std::move(file)), FRemovable(removable), FSize(FFile->Size()) {}

int64_t TAbSpanStream::Seek(int64_t offset, TAbSeekOrigin origin) {
    int64_t target = offset;
    if (origin == TAbSeekOrigin::soCurrent) target += FPosition;
    if (origin == TAbSeekOrigin::soEnd) target += FSize;
    FPosition = std::clamp<int64_t>(target, 0, FSize);
    return FPosition;
}

size_t TAbSpanStream::Read(void* buffer, size_t count) {
    if (count == 0) return 0;
    auto* out = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count && FPosition < FSize) {
        if (Buffered(FPosition)) {
            const auto offset = static_cast<size_t>(FPosition - FBufferStart);
            const size_t take = std::min(count - done, static_cast<size_t>(FBufferLength) - offset);
            std::memcpy(out + done, FBuffer.get() + offset, take);
            done += take;
            FPosition += static_cast<int64_t>(take);
        } else if (count - done >= ChunkSize) {
            // Large reads (the end-record windows) bypass the buffer.
            const size_t got = FFile->ReadAt(FPosition, out + done, count - done);
            done += got;
            FPosition += static_cast<int64_t>(got);
            if (got == 0) break;
        } else {
            Fill(FPosition);
            if (FBufferLength == 0) break;
        }
    }
    return done;
}

void TAbSpanStream::ReadBuffer(void* buffer, size_t count) {
    if (Read(buffer, count) != count) throw EReadError();
}

size_t TAbSpanStream::ReadAt(int64_t offset, void* buffer, size_t count) {
    if (offset < 0 || offset >= FSize) return 0;
    const auto take =
        static_cast<size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(FSize - offset)));
    return FFile->ReadAt(offset, buffer, take);
}

void TAbSpanStream::Fill(int64_t position) {
    const auto count = static_cast<size_t>(std::min<int64_t>(ChunkSize, FSize - position));
    if (!FBuffer) FBuffer = std::make_unique_for_overwrite<char[]>(ChunkSize);
    FBufferStart = position;
    FBufferLength = 0;
    FBufferLength = static_cast<int64_t>(FFile->ReadAt(position, FBuffer.get(), count));
}

bool IsRemovableMedia(TPlatform& platform, const std::string& path) {
    // Making a full path whole only drops names: without a drive colon now, it never gets one.
    if (platform.IsFullPath(path) && path.find(':') == std::string::npos) return false;
    const std::string full = platform.ExpandFileName(path);
    const auto colon = full.find(':');
    if (colon == std::string::npos) return false;
    return platform.DriveType(full.substr(0, colon + 1)) == dtRemovable;
}

std::string VolumeName(const std::string& name, int volume) {
    const unsigned number = (static_cast<uint16_t>(volume) + 1u) % 100u;
    const auto dot = name.find_last_of('.');
    const auto separator = name.find_last_of("/\\:");
    const bool hasExtension =
        dot != std::string::npos && (separator == std::string::npos || dot > separator);
    const std::string extension = hasExtension ? name.substr(dot) : std::string();
    const std::string stem = hasExtension ? name.substr(0, dot) : name;
    const std::string head = extension.size() >= 2 ? extension.substr(0, 2) : std::string(".");
    const char digits[] = {static_cast<char>('0' + number / 10),
                           static_cast<char>('0' + number % 10), '\0'};
    return stem + head + digits;
}
