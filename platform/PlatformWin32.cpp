// The Windows implementation, through the ANSI functions named in full so that UNICODE never
// changes what is called.
#include <windows.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/Win32Text.h"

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

class TWin32FolderSearch : public TFolderSearch {
  public:
    TWin32FolderSearch(HANDLE handle, const WIN32_FIND_DATAA& data) : FHandle(handle) {
        Take(data);
    }
    TWin32FolderSearch(const TWin32FolderSearch&) = delete;
    TWin32FolderSearch& operator=(const TWin32FolderSearch&) = delete;
    ~TWin32FolderSearch() override { ::FindClose(FHandle); }

    bool Next(uint32_t& errorCode) override {
        WIN32_FIND_DATAA data{};
        if (!::FindNextFileA(FHandle, &data)) {
            errorCode = ::GetLastError();
            return false;
        }
        Take(data);
        return true;
    }

  private:
    void Take(const WIN32_FIND_DATAA& data) {
        FCurrent.Name = data.cFileName;
        FCurrent.Attributes = data.dwFileAttributes;
    }

    HANDLE FHandle;
};

class TScopedKey {
  public:
    TScopedKey() = default;
    TScopedKey(const TScopedKey&) = delete;
    TScopedKey& operator=(const TScopedKey&) = delete;
    ~TScopedKey() {
        if (FKey != nullptr) ::RegCloseKey(FKey);
    }
    HKEY* Receive() { return &FKey; }
    HKEY Get() const { return FKey; }

  private:
    HKEY FKey = nullptr;
};

uint32_t FieldAt(const unsigned char* block, size_t index) {
    uint32_t value = 0;
    std::memcpy(&value, block + index * 4, 4);
    return value;
}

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

    std::unique_ptr<TFolderSearch> FindFirst(const std::string& pattern,
                                             uint32_t& errorCode) override {
        WIN32_FIND_DATAA data{};
        HANDLE handle = ::FindFirstFileA(pattern.c_str(), &data);
        if (handle == INVALID_HANDLE_VALUE) {
            errorCode = ::GetLastError();
            return nullptr;
        }
        return std::make_unique<TWin32FolderSearch>(handle, data);
    }

    bool SameTextIgnoreCase(std::string_view a, std::string_view b) override {
        return CompareIgnoringCase(a, b) == CSTR_EQUAL;
    }

    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override {
        const int result = CompareIgnoringCase(a, b);
        // Only Windows' word counts as equality; should it give none, the bytes decide.
        if (result == 0) return a == b ? 0 : a < b ? -1 : 1;
        return result - CSTR_EQUAL;
    }

    static int CompareIgnoringCase(std::string_view a, std::string_view b) {
        return ::CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                                static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
    }

    // Only a double-byte code page has bytes that continue a character.
    bool StartsCharacter(std::string_view text, size_t index) override {
        size_t at = 0;
        while (at < index) {
            at += ::IsDBCSLeadByte(static_cast<BYTE>(text[at])) ? 2 : 1;
        }
        return at == index;
    }

    char PathDelimiter() override { return '\\'; }

    // Windows finds a name whatever its case.
    std::string JoinPath(const std::string& folder, std::string_view name) override {
        return folder + PathDelimiter() + std::string(name);
    }

    bool FileVersionBlock(const std::string& path, TFixedFileInfo& info) override {
        DWORD handle = 0;
        const DWORD size = ::GetFileVersionInfoSizeA(path.c_str(), &handle);
        if (size == 0) return false;
        std::vector<unsigned char> buffer(size);
        if (!::GetFileVersionInfoA(path.c_str(), handle, size, buffer.data())) return false;
        void* block = nullptr;
        UINT length = 0;
        if (!::VerQueryValueA(buffer.data(), "\\", &block, &length)) return false;
        if (length != FixedFileInfoSize || block == nullptr) return false;
        const auto* bytes = static_cast<const unsigned char*>(block);
        uint32_t* fields[] = {&info.Signature,     &info.StrucVersion,     &info.FileVersionMS,
                              &info.FileVersionLS, &info.ProductVersionMS, &info.ProductVersionLS,
                              &info.FileFlagsMask, &info.FileFlags,        &info.FileOS,
                              &info.FileType,      &info.FileSubtype,      &info.FileDateMS,
                              &info.FileDateLS};
        for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = FieldAt(bytes, i);
        return true;
    }

    int ShowMessageBox(const std::string& text, const std::string& caption,
                       unsigned flags) override {
        return ::MessageBoxA(nullptr, text.c_str(), caption.c_str(), flags);
    }

    // The game's installer is a 32-bit program: its keys are those of the 32-bit view.
    TRegistryValue ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                     const std::string& name) override {
        TRegistryValue value;
        const HKEY rootKey = root == rrClassesRoot ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
        const REGSAM attempts[] = {KEY_READ,
                                   STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                                   KEY_QUERY_VALUE};
        TScopedKey opened;
        bool isOpen = false;
        for (REGSAM access : attempts) {
            if (::RegOpenKeyExA(rootKey, key.c_str(), 0, access | KEY_WOW64_32KEY,
                                opened.Receive()) == ERROR_SUCCESS) {
                isOpen = true;
                break;
            }
        }
        if (!isOpen) return value;
        DWORD type = 0;
        DWORD size = 0;
        if (::RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS) {
            return value;
        }
        std::string data(size, '\0');
        if (size > 0 &&
            ::RegQueryValueExA(opened.Get(), name.c_str(), nullptr, &type,
                               reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS) {
            return value;
        }
        data.resize(std::min<size_t>(size, data.size()));
        value.Found = true;
        value.Type = type;
        value.Data = std::move(data);
        return value;
    }

    void WriteStandardOutput(std::string_view text) override {
        HANDLE output = ::GetStdHandle(STD_OUTPUT_HANDLE);
        DWORD mode = 0;
        if (output != nullptr && output != INVALID_HANDLE_VALUE &&
            ::GetConsoleMode(output, &mode)) {
            // A console shows its own code page: hand it the characters, not the bytes.
            const std::wstring wide = WideFromCodePage(text, CP_ACP);
            DWORD written = 0;
            ::WriteConsoleW(output, wide.data(), static_cast<DWORD>(wide.size()), &written,
                            nullptr);
            return;
        }
        // Redirected output gets the bytes as they are, with no line-end translation.
        size_t done = 0;
        while (done < text.size()) {
            DWORD written = 0;
            if (!::WriteFile(output, text.data() + done, static_cast<DWORD>(text.size() - done),
                             &written, nullptr) ||
                written == 0) {
                return;
            }
            done += written;
        }
    }

    std::string AnsiToUtf8(const std::string& text) override {
        return NarrowToCodePage(WideFromCodePage(text, CP_ACP), CP_UTF8);
    }
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TWin32Platform platform;
    return platform;
}
