// The buffered read stream through which an archive reads its file (or one volume of a spanned
// set). It reads only: the file is opened without write access and never changed. Reading never
// moves to another volume on the stream's own account: the load changes volumes itself.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Platform.h"

enum class TAbSeekOrigin { soBeginning, soCurrent, soEnd };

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

    // Moves the position, clamped into 0 to Size(), and returns it. Touches no file.
    int64_t Seek(int64_t offset, TAbSeekOrigin origin);

    // Reads up to count bytes and returns how many arrived (fewer only at the end of the file).
    // Throws EReadError when the system fails the read.
    size_t Read(void* buffer, size_t count);

    // Reads exactly count bytes or throws EReadError.
    void ReadBuffer(void* buffer, size_t count);

    // Reads up to count bytes at offset straight from the file, leaving the position and the
    // buffer as they are; fewer only at the end of the file, none outside it. Throws EReadError
    // when the system fails the read.
    size_t ReadAt(int64_t offset, void* buffer, size_t count);

    // The count bytes at offset, in place, where the file holds them in memory (TReadFile's
    // BytesAt); null otherwise. Touches neither the position nor the buffer.
    const uint8_t* BytesAt(int64_t offset, size_t count) { return FFile->BytesAt(offset, count); }

  private:
    bool Buffered(int64_t position) const {
        return position >= FBufferStart && position < FBufferStart + FBufferLength;
    }
    void Fill(int64_t position);

    std::unique_ptr<TReadFile> FFile;
    bool FRemovable;
    int64_t FSize;
    int64_t FPosition = 0;
    std::unique_ptr<char[]> FBuffer;
    int64_t FBufferStart = 0;
    int64_t FBufferLength = 0;
};

// Whether path lies on a removable drive: the path is expanded, cut after its first colon, and
// that drive is asked for its type. A path without a colon is never removable.
bool IsRemovableMedia(TPlatform& platform, const std::string& path);

// The name of volume n (from 0) of a set named name: the extension's first two characters (its
// dot and one more) followed by (n + 1) modulo 100 in two digits, with n taken as unsigned 16-bit;
// a name without such an extension gets "." and the two digits. x.pak gives x.p01 for n = 0.
std::string VolumeName(const std::string& name, int volume);
