// The Windows implementation, through the ANSI functions named in full so that UNICODE never
// changes what is called.
#include <windows.h>

#include <algorithm>

#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"

namespace {

class TScopedHandle {
  public:
    explicit TScopedHandle(HANDLE handle) : FHandle(handle) {}
    TScopedHandle(const TScopedHandle&) = delete;
    TScopedHandle& operator=(const TScopedHandle&) = delete;
    ~TScopedHandle() {
        if (IsValid()) ::CloseHandle(FHandle);
    }
    bool IsValid() const { return FHandle != nullptr && FHandle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return FHandle; }

  private:
    HANDLE FHandle;
};

class TWin32ReadFile : public TReadFile {
  public:
    explicit TWin32ReadFile(HANDLE handle) : FHandle(handle) {}

    int64_t Size() override {
        LARGE_INTEGER size{};
        if (!::GetFileSizeEx(FHandle.Get(), &size)) throw EReadError();
        return size.QuadPart;
    }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        LARGE_INTEGER target{};
        target.QuadPart = offset;
        if (!::SetFilePointerEx(FHandle.Get(), target, nullptr, FILE_BEGIN)) throw EReadError();
        auto* out = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(count - done, 1u << 30));
            DWORD got = 0;
            if (!::ReadFile(FHandle.Get(), out + done, chunk, &got, nullptr)) throw EReadError();
            if (got == 0) break;
            done += got;
        }
        return done;
    }

  private:
    TScopedHandle FHandle;
};

class TWin32Platform : public TPlatform {
  public:
    TFileAttributes FileAttributes(const std::string& path) override {
        TFileAttributes result;
        const DWORD attributes = ::GetFileAttributesA(path.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            result.ErrorCode = ::GetLastError();
            return result;
        }
        result.Valid = true;
        result.Attributes = attributes;
        return result;
    }

    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override {
        const DWORD shareMode =
            share == TShareMode::shDenyNone ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
        HANDLE handle = ::CreateFileA(path.c_str(), GENERIC_READ, shareMode, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE) RaiseOpenError(path, ::GetLastError());
        return std::make_unique<TWin32ReadFile>(handle);
    }

    std::string ExpandFileName(const std::string& path) override {
        char* namePart = nullptr;
        const DWORD needed = ::GetFullPathNameA(path.c_str(), 0, nullptr, &namePart);
        if (needed == 0) return path;
        std::string full(needed, '\0');
        const DWORD written = ::GetFullPathNameA(path.c_str(), needed, full.data(), &namePart);
        if (written == 0 || written >= needed) return path;
        full.resize(written);
        return full;
    }

    bool IsFullPath(const std::string& path) override {
        return path.find(':') != std::string::npos || path.find("\\\\") != std::string::npos;
    }

    // GetDriveTypeA wants the root folder; "A:" alone would name no root at all.
    TDriveType DriveType(const std::string& root) override {
        std::string folder = root;
        if (!folder.empty() && folder.back() == ':') folder += '\\';
        return static_cast<TDriveType>(::GetDriveTypeA(folder.c_str()));
    }

    std::string SystemErrorMessage(uint32_t code) override {
        char* text = nullptr;
        const DWORD length =
            ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
        if (length == 0 || text == nullptr) return "System error " + std::to_string(code);
        std::string message(text, length);
        ::LocalFree(text);
        while (!message.empty() &&
               (static_cast<unsigned char>(message.back()) <= ' ' || message.back() == '.')) {
            message.pop_back();
        }
        return message;
    }

    unsigned AnsiCodePage() override { return ::GetACP(); }
    unsigned OemCodePage() override { return ::GetOEMCP(); }

    void OemToAnsi(std::string& text) override {
        if (!text.empty()) {
            ::OemToCharBuffA(text.data(), text.data(), static_cast<DWORD>(text.size()));
        }
    }
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TWin32Platform platform;
    return platform;
}
