// The buffered read stream through which an archive reads its file (or one volume of a spanned
// set). It reads only: the file is opened without write access and never changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/Platform.h"

enum class TAbSeekOrigin { soBeginning, soCurrent, soEnd };

// Called when a read starts at the end of the file, or a seek aims outside it, while the stream
// is not in plain mode: such a stream is one volume of a set and the handler may change volumes.
using TAbRequestMediaEvent = std::function<void()>;

class TAbSpanStream {
  public:
    // Reads file, which lies on a removable drive when removable is true. Throws EReadError
    // when the file's size cannot be read.
    TAbSpanStream(std::unique_ptr<TReadFile> file, bool removable);
    TAbSpanStream(const TAbSpanStream&) = delete;
    TAbSpanStream& operator=(const TAbSpanStream&) = delete;

    int64_t Size() const { return FSize; }
    int64_t Position() const { return FPosition; }
    bool IsRemovable() const { return FRemovable; }

    // In plain mode a seek is clamped into 0 to Size(); outside it, a target out of that range
    // fires the media request first and is then clamped as well.
    bool PlainMode() const { return FPlainMode; }
    void SetPlainMode(bool value) { FPlainMode = value; }

    // Moves the position and returns it. Touches no file.
    int64_t Seek(int64_t offset, TAbSeekOrigin origin);

    // Reads up to count bytes and returns how many arrived (fewer only at the end of the file).
    // Throws EReadError when the system fails the read.
    size_t Read(void* buffer, size_t count);

    // Reads exactly count bytes or throws EReadError.
    void ReadBuffer(void* buffer, size_t count);

    TAbRequestMediaEvent OnRequestMedia;

  private:
    bool Buffered(int64_t position) const {
        return position >= FBufferStart && position < FBufferStart + FBufferLength;
    }
    void Fill(int64_t position);
    void RequestMedia();

    std::unique_ptr<TReadFile> FFile;
    bool FRemovable;
    bool FPlainMode = false;
    int64_t FSize;
    int64_t FPosition = 0;
    std::unique_ptr<char[]> FBuffer;
    int64_t FBufferStart = 0;
    int64_t FBufferLength = 0;
};

// Whether path lies on a removable drive: the path is expanded, cut after its first colon, and
// that drive is asked for its type. A path without a colon is never removable.
bool IsRemovableMedia(TPlatform& platform, const std::string& path);
