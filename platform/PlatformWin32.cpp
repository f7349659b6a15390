// The Windows implementation, through the wide functions named in full: text is UTF-8 inside
// and UTF-16 at the system's edge, so every name the file system holds is read and shown as it
// is, whatever the ANSI code page. Every handle and buffer the system hands over is owned by a
// scoped object at once, so nothing leaks when the next step fails.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/SystemErrorTexts.h"
#include "platform/Win32CommandLine.h"
#include "platform/Win32Text.h"

namespace {

// --- Handles and errors

// A handle closed by Close when it goes; the two kinds differ only in how they are closed
// (CloseHandle, FindClose), and INVALID_HANDLE_VALUE or null means there is none.
template <BOOL(WINAPI* Close)(HANDLE)>
class TScopedSystemHandle {
  public:
    explicit TScopedSystemHandle(HANDLE handle) : FHandle(handle) {}
    TScopedSystemHandle(TScopedSystemHandle&& other) noexcept : FHandle(other.FHandle) {
        other.FHandle = INVALID_HANDLE_VALUE;
    }
    TScopedSystemHandle(const TScopedSystemHandle&) = delete;
    TScopedSystemHandle& operator=(const TScopedSystemHandle&) = delete;
    ~TScopedSystemHandle() {
        if (IsValid()) Close(FHandle);
    }
    bool IsValid() const { return FHandle != nullptr && FHandle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return FHandle; }

  private:
    HANDLE FHandle;
};

using TScopedHandle = TScopedSystemHandle<::CloseHandle>;

using TScopedFind = TScopedSystemHandle<::FindClose>;

// Memory the system allocated for us with LocalAlloc (FormatMessageW, CommandLineToArgvW).
struct TLocalFree {
    void operator()(void* memory) const { ::LocalFree(memory); }
};

// The failure of the call just made; whenNone stands in when it left no error code.
TStatus LastError(DWORD whenNone = ERROR_GEN_FAILURE) {
    const DWORD error = ::GetLastError();
    return TStatus(error != ERROR_SUCCESS ? error : whenNone);
}

// Writes every byte of bytes to handle; a write that takes nothing is a fault, not a retry.
TStatus WriteAll(HANDLE handle, std::string_view bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + done, static_cast<DWORD>(bytes.size() - done),
                         &written, nullptr) ||
            written == 0) {
            return LastError(ERROR_WRITE_FAULT);
        }
        done += written;
    }
    return TStatus();
}

// --- Files and folders

class TWin32FolderSearch : public TFolderSearch {
  public:
    TWin32FolderSearch(TScopedFind handle, const WIN32_FIND_DATAW& data)
        : FHandle(std::move(handle)) {
        Take(data);
    }

    TStatus Next() override {
        WIN32_FIND_DATAW data{};
        if (!::FindNextFileW(FHandle.Get(), &data)) return LastError();
        Take(data);
        return TStatus();
    }

  private:
    void Take(const WIN32_FIND_DATAW& data) {
        FCurrent.Name = Utf8FromWide(data.cFileName);
        FCurrent.Attributes = data.dwFileAttributes;
    }

    TScopedFind FHandle;
};

// The handle's own kind and identity: a reparse point (a symbolic link or a junction) is a
// link, whatever it points to.
TResult<TEntryStatus> HandleStatus(HANDLE handle) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return LastError();
    TEntryStatus status;
    status.Kind = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 ? TEntryKind::ekLink
                  : (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0   ? TEntryKind::ekFolder
                                                                              : TEntryKind::ekFile;
    status.Volume = info.dwVolumeSerialNumber;
    status.FileId = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    status.Size =
        static_cast<int64_t>((static_cast<uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    status.ModifiedNs =
        static_cast<int64_t>((static_cast<uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) |
                             info.ftLastWriteTime.dwLowDateTime) *
        100;
    status.Links = info.nNumberOfLinks;
    return status;
}

// Opens path itself, never what a reparse point at its end points to.
TScopedHandle OpenEntry(const std::string& path, DWORD access, DWORD share, DWORD disposition,
                        DWORD flags = 0) {
    return TScopedHandle(
        ::CreateFileW(WideFromUtf8(path).c_str(), access, share, nullptr, disposition,
                      flags | FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// --- Reading

class TWin32ReadFile : public TReadFile {
  public:
    explicit TWin32ReadFile(TScopedHandle handle) : FHandle(std::move(handle)) {}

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

// A handle opened on a regular file, or why it is not one.
TStatus RegularFileStatus(HANDLE handle) {
    const TResult<TEntryStatus> status = HandleStatus(handle);
    if (!status.IsOk()) return status.Status();
    if (status->Kind == TEntryKind::ekLink) return TStatus(errCantResolve);
    if (status->Kind == TEntryKind::ekFolder) return TStatus(errAccessDenied);
    return TStatus();
}

// --- Writing (the writer's door)

class TWin32Journal : public TJournalWriter {
  public:
    explicit TWin32Journal(TScopedHandle handle) : FHandle(std::move(handle)) {}
    TStatus Append(std::string_view text) override {
        if (const TStatus status = WriteAll(FHandle.Get(), text); !status.IsOk()) return status;
        if (!::FlushFileBuffers(FHandle.Get())) return LastError();
        return TStatus();
    }

  private:
    TScopedHandle FHandle;
};

class TWin32PinnedFolder : public TPinnedFolder {
  public:
    TWin32PinnedFolder(std::string path, const TEntryStatus& identity, TScopedHandle handle)
        : TPinnedFolder(std::move(path), identity), FHandle(std::move(handle)) {}

  private:
    TScopedHandle FHandle;
};

std::string PathIn(TPinnedFolder& folder, const std::string& name) {
    const std::string& path = folder.Path();
    return !path.empty() && (path.back() == '\\' || path.back() == '/') ? path + name
                                                                        : path + "\\" + name;
}

// The path the system gives a handle, without the prefix that lifts the length limit.
std::wstring WithoutLongPrefix(std::wstring path) {
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\" + path.substr(7);
    if (path.rfind(L"\\\\?\\", 0) == 0) return path.substr(4);
    return path;
}

std::wstring WithoutTrailingDelimiter(std::wstring path) {
    while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
    return path;
}

// Held without delete sharing, nobody renames, removes or replaces the folder meanwhile. A
// folder reached through a link names another final path than the one asked for: that also
// catches the Unix links Wine does not report as reparse points.
TResult<std::unique_ptr<TPinnedFolder>> PinPath(const std::string& path) {
    const std::wstring wide = WideFromUtf8(path);
    TScopedHandle handle(
        ::CreateFileW(wide.c_str(), FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!handle.IsValid()) return LastError();
    const TResult<TEntryStatus> status = HandleStatus(handle.Get());
    if (!status.IsOk()) return status.Status();
    if (status->Kind == TEntryKind::ekLink) return TStatus(errCantResolve);
    if (status->Kind != TEntryKind::ekFolder) return TStatus(errDirectoryName);
    std::wstring asked(MAX_PATH, L'\0');
    DWORD length =
        ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(asked.size()), asked.data(), nullptr);
    if (length >= asked.size()) {
        asked.resize(length + 1);
        length = ::GetFullPathNameW(wide.c_str(), static_cast<DWORD>(asked.size()), asked.data(),
                                    nullptr);
    }
    if (length == 0 || length >= asked.size()) return LastError(ERROR_PATH_NOT_FOUND);
    asked.resize(length);
    std::wstring final(MAX_PATH, L'\0');
    length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(),
                                         static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    if (length >= final.size()) {
        final.resize(length + 1);
        length = ::GetFinalPathNameByHandleW(handle.Get(), final.data(),
                                             static_cast<DWORD>(final.size()), VOLUME_NAME_DOS);
    }
    if (length == 0 || length >= final.size()) return LastError();
    final.resize(length);
    const std::wstring a = WithoutTrailingDelimiter(WithoutLongPrefix(asked));
    const std::wstring b = WithoutTrailingDelimiter(WithoutLongPrefix(final));
    if (::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                               static_cast<int>(b.size()), TRUE) != CSTR_EQUAL) {
        return TStatus(errCantResolve);
    }
    return std::unique_ptr<TPinnedFolder>(
        std::make_unique<TWin32PinnedFolder>(path, status.Value(), std::move(handle)));
}

// The open handle, shared with nobody, is the lock; the system closes it with the process.
class TWin32Lock : public TFileLock {
  public:
    explicit TWin32Lock(TScopedHandle handle) : FHandle(std::move(handle)) {}

  private:
    TScopedHandle FHandle;
};

// --- Text and code pages

// UTF-8 as the UTF-16 a comparison takes. Short ASCII texts, the most common by far, are copied
// into a buffer of the object's own, with no allocation.
class TWideText {
  public:
    explicit TWideText(std::string_view text) {
        if (text.size() <= std::size(FLocal) && std::all_of(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) < 0x80;
            })) {
            std::copy(text.begin(), text.end(), FLocal);
            FData = FLocal;
            FLength = static_cast<int>(text.size());
        } else {
            FHeap = WideFromUtf8(text);
            FData = FHeap.data();
            FLength = static_cast<int>(FHeap.size());
        }
    }
    TWideText(const TWideText&) = delete;
    TWideText& operator=(const TWideText&) = delete;
    const wchar_t* Data() const { return FData; }
    int Length() const { return FLength; }

  private:
    wchar_t FLocal[MAX_PATH];
    std::wstring FHeap;
    const wchar_t* FData = nullptr;
    int FLength = 0;
};

std::string CodePageToUtf8(std::string_view text, UINT codePage) {
    return Utf8FromWide(WideFromCodePage(text, codePage));
}

// --- Processes

// The file CreateProcess would start for name: a name with a folder as it is (.exe added to
// one without an extension that does not exist), else as the system searches for it.
TResult<std::wstring> ResolvedProgram(const std::wstring& name) {
    std::wstring found(MAX_PATH, L'\0');
    DWORD length = 0;
    if (name.find_first_of(L"\\/:") == std::wstring::npos) {
        length = ::SearchPathW(nullptr, name.c_str(), L".exe", static_cast<DWORD>(found.size()),
                               found.data(), nullptr);
    } else {
        length = ::GetFullPathNameW(name.c_str(), static_cast<DWORD>(found.size()), found.data(),
                                    nullptr);
    }
    if (length == 0) return LastError(ERROR_FILE_NOT_FOUND);
    if (length >= found.size()) return TStatus(ERROR_FILENAME_EXCED_RANGE);
    found.resize(length);
    const size_t slash = found.find_last_of(L'\\');
    if (found.find(L'.', slash == std::wstring::npos ? 0 : slash) == std::wstring::npos &&
        ::GetFileAttributesW(found.c_str()) == INVALID_FILE_ATTRIBUTES) {
        found += L".exe";
    }
    return found;
}

// A started program's process, or the reason it did not start.
TResult<std::shared_ptr<TScopedHandle>> SpawnProgram(const std::vector<std::string>& command,
                                                     const std::string& folder, BOOL inherit,
                                                     DWORD flags) {
    if (command.empty()) return TStatus(ERROR_FILE_NOT_FOUND);
    std::vector<std::wstring> wide;
    for (const std::string& argument : command) wide.push_back(WideFromUtf8(argument));
    std::wstring line;
    if (!JoinCommandLine(wide, line)) return TStatus(ERROR_INVALID_PARAMETER);
    const TResult<std::wstring> program = ResolvedProgram(wide.front());
    if (!program.IsOk()) return program.Status();
    // cmd.exe would read the arguments, however quoted, as commands of its own (%, ! expand
    // inside quotes), and the batch file may read them unquoted again.
    if (IsBatchFileName(wide.front()) || IsBatchFileName(program.Value())) {
        return TStatus(errBatchFile);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    const std::wstring wideFolder = WideFromUtf8(folder);
    // The program named, so the system neither searches again nor splits the name at a blank.
    if (!::CreateProcessW(program.Value().c_str(), line.data(), nullptr, nullptr, inherit, flags,
                          nullptr, folder.empty() ? nullptr : wideFolder.c_str(), &startup,
                          &process)) {
        return LastError();
    }
    TScopedHandle thread(process.hThread);
    return std::make_shared<TScopedHandle>(process.hProcess);
}

// Variables set in this process for as long as the object lives, so that a program started
// meanwhile inherits them; each is put back as it was when the object goes.
class TScopedEnvironment {
  public:
    explicit TScopedEnvironment(const TEnvironmentAdditions& extra) {
        for (const auto& [name, value] : extra) {
            TSaved saved{WideFromUtf8(name), std::wstring(), false};
            const DWORD length = ::GetEnvironmentVariableW(saved.Name.c_str(), nullptr, 0);
            if (length > 0) {
                saved.Value.resize(length);
                const DWORD got =
                    ::GetEnvironmentVariableW(saved.Name.c_str(), saved.Value.data(), length);
                saved.Value.resize(got < length ? got : 0);
                saved.WasSet = true;
            }
            ::SetEnvironmentVariableW(saved.Name.c_str(), WideFromUtf8(value).c_str());
            FSaved.push_back(std::move(saved));
        }
    }
    TScopedEnvironment(const TScopedEnvironment&) = delete;
    TScopedEnvironment& operator=(const TScopedEnvironment&) = delete;
    ~TScopedEnvironment() {
        for (auto saved = FSaved.rbegin(); saved != FSaved.rend(); ++saved) {
            ::SetEnvironmentVariableW(saved->Name.c_str(),
                                      saved->WasSet ? saved->Value.c_str() : nullptr);
        }
    }

  private:
    struct TSaved {
        std::wstring Name;
        std::wstring Value;
        bool WasSet;
    };
    std::vector<TSaved> FSaved;
};

class TWin32Processes : public TProcesses {
  public:
    // The program shares this one's standard streams, and this process waits to end with it.
    TStatus ReplaceWithProgram(const std::vector<std::string>& command, const std::string& folder,
                               const TEnvironmentAdditions& extra) override {
        const TScopedEnvironment environment(extra);
        const auto process = SpawnProgram(command, folder, TRUE, 0);
        if (!process.IsOk()) return process.Status();
        ::WaitForSingleObject(process.Value()->Get(), INFINITE);
        DWORD code = 0;
        if (!::GetExitCodeProcess(process.Value()->Get(), &code)) return LastError();
        ::ExitProcess(static_cast<UINT>(code));
    }

    TBriefRun RunBriefly(const std::vector<std::string>& command, int milliseconds) override {
        const auto process = SpawnProgram(command, "", FALSE, CREATE_NO_WINDOW);
        if (!process.IsOk()) return TBriefRun::brFailed;
        const DWORD waited =
            ::WaitForSingleObject(process.Value()->Get(), static_cast<DWORD>(milliseconds));
        if (waited == WAIT_TIMEOUT) return TBriefRun::brRunsOn;
        DWORD code = 1;
        return waited == WAIT_OBJECT_0 && ::GetExitCodeProcess(process.Value()->Get(), &code) &&
                       code == 0
                   ? TBriefRun::brSucceeded
                   : TBriefRun::brFailed;
    }

    TStatus StartProgram(const std::vector<std::string>& command, const std::string& folder,
                         const TEnvironmentAdditions& extra) override {
        const TScopedEnvironment environment(extra);
        // The handles go at once: nothing here waits for the program.
        const auto process = SpawnProgram(command, folder, FALSE, 0);
        return process.IsOk() ? TStatus() : process.Status();
    }

    std::string FindOnPath(const std::string& program) override {
        std::wstring found(MAX_PATH, L'\0');
        const DWORD length = ::SearchPathW(nullptr, WideFromUtf8(program).c_str(), L".exe",
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0 || length >= found.size()) return std::string();
        found.resize(length);
        return Utf8FromWide(found);
    }
};

// --- Registry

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

// --- Console and message box

// Writes text to the standard stream which (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE); with
// lineEnds, each redirected "\n" as "\r\n".
TStatus WriteStandardStream(DWORD which, std::string_view text, bool lineEnds) {
    HANDLE output = ::GetStdHandle(which);
    if (output == nullptr || output == INVALID_HANDLE_VALUE) {
        return TStatus(ERROR_INVALID_HANDLE);
    }
    DWORD mode = 0;
    if (::GetConsoleMode(output, &mode)) {
        // A console shows its own code page: hand it the characters, not the bytes.
        const std::wstring wide = ShownWideFromUtf8(text);
        size_t done = 0;
        while (done < wide.size()) {
            // In pieces a console takes, none ending between the halves of a pair.
            size_t piece = std::min<size_t>(wide.size() - done, 8192);
            if (done + piece < wide.size() && IS_HIGH_SURROGATE(wide[done + piece - 1])) {
                --piece;
            }
            DWORD written = 0;
            if (!::WriteConsoleW(output, wide.data() + done, static_cast<DWORD>(piece), &written,
                                 nullptr) ||
                written == 0) {
                return LastError(ERROR_WRITE_FAULT);
            }
            done += written;
        }
        return TStatus();
    }
    // Redirected output is UTF-8, with no byte-order mark.
    if (!lineEnds) return WriteAll(output, ShownUtf8(text));
    std::string bytes;
    for (const char c : ShownUtf8(text)) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return WriteAll(output, bytes);
}

// The platform itself: its calls under the same divisions, in the same order.
class TWin32Platform : public TPlatform {
  public:
    // --- Files and folders
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        const DWORD attributes = ::GetFileAttributesW(WideFromUtf8(path).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return LastError();
        return TFileAttributes{attributes};
    }

    std::string ExpandFileName(const std::string& path) override {
        const std::wstring name = WideFromUtf8(path);
        wchar_t* namePart = nullptr;
        const DWORD needed = ::GetFullPathNameW(name.c_str(), 0, nullptr, &namePart);
        if (needed == 0) return path;
        std::wstring full(needed, L'\0');
        const DWORD written = ::GetFullPathNameW(name.c_str(), needed, full.data(), &namePart);
        if (written == 0 || written >= needed) return path;
        full.resize(written);
        return Utf8FromWide(full);
    }

    TResult<std::string> CurrentFolder() override {
        const DWORD needed = ::GetCurrentDirectoryW(0, nullptr);
        if (needed == 0) return LastError();
        std::wstring folder(needed, L'\0');
        const DWORD written = ::GetCurrentDirectoryW(needed, folder.data());
        if (written == 0 || written >= needed) return LastError();
        folder.resize(written);
        return Utf8FromWide(folder);
    }

    bool IsFullPath(const std::string& path) override {
        return path.find(':') != std::string::npos || path.find("\\\\") != std::string::npos;
    }

    // GetDriveTypeW wants the root folder; "A:" alone would name no root at all.
    TDriveType DriveType(const std::string& root) override {
        std::string folder = root;
        if (!folder.empty() && folder.back() == ':') folder += '\\';
        return static_cast<TDriveType>(::GetDriveTypeW(WideFromUtf8(folder).c_str()));
    }

    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override {
        const std::wstring wide = WideFromUtf8(pattern);
        WIN32_FIND_DATAW data{};
        TScopedFind handle(::FindFirstFileW(wide.c_str(), &data));
        if (!handle.IsValid()) return LastError();
        return std::make_unique<TWin32FolderSearch>(std::move(handle), data);
    }

    char PathDelimiter() override { return '\\'; }

    // Windows finds a name whatever its case.
    std::string JoinPath(const std::string& folder, std::string_view name) override {
        return FolderPrefix(folder) + std::string(name);
    }

    // A path of 32,767 UTF-16 units, each at most three bytes of UTF-8.
    size_t LongestPath() override { return 32767 * 3; }

    TResult<TEntryStatus> EntryStatus(const std::string& path) override {
        const TScopedHandle handle = OpenEntry(path, FILE_READ_ATTRIBUTES, ShareAll, OPEN_EXISTING);
        if (!handle.IsValid()) return LastError();
        return HandleStatus(handle.Get());
    }

    TResult<TEntryStatus> EntryStatusIn(TPinnedFolder& folder, const std::string& name) override {
        return EntryStatus(PathIn(folder, name));
    }

    // Paths go to the system without the long-path prefix: a file's path stays below MAX_PATH,
    // and a folder's leaves room for an 8.3 name in it, as CreateDirectoryW demands.
    TStatus PathLengthStatus(const std::string& path, bool folder) override {
        const size_t limit = folder ? MAX_PATH - 12 : MAX_PATH;
        if (WideFromUtf8(path).size() >= limit) return TStatus(ERROR_FILENAME_EXCED_RANGE);
        return TStatus();
    }

    // Windows has no links in the paths this program follows: the full path, if it exists.
    std::string RealPath(const std::string& path) override {
        if (path.empty() ||
            ::GetFileAttributesW(WideFromUtf8(path).c_str()) == INVALID_FILE_ATTRIBUTES) {
            return std::string();
        }
        return ExpandFileName(path);
    }

    // --- Reading
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode share) override {
        const DWORD shareMode =
            share == TShareMode::shDenyNone ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0;
        const std::wstring name = WideFromUtf8(path);
        TScopedHandle handle(::CreateFileW(name.c_str(), GENERIC_READ, shareMode, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.IsValid()) RaiseOpenError(path, ::GetLastError());
        return std::make_unique<TWin32ReadFile>(std::move(handle));
    }

    TResult<TFixedFileInfo> FileVersionBlock(const std::string& path) override {
        const std::wstring name = WideFromUtf8(path);
        DWORD handle = 0;
        const DWORD size = ::GetFileVersionInfoSizeW(name.c_str(), &handle);
        if (size == 0) return LastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        std::vector<unsigned char> buffer(size);
        if (!::GetFileVersionInfoW(name.c_str(), handle, size, buffer.data())) {
            return LastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
        }
        void* block = nullptr;
        UINT length = 0;
        if (!::VerQueryValueW(buffer.data(), L"\\", &block, &length) ||
            length != FixedFileInfoSize || block == nullptr) {
            return TStatus(errResourceTypeNotFound);
        }
        // The system hands the block over as it stands in the file.
        return DecodeFixedFileInfo(static_cast<const uint8_t*>(block));
    }

    TResult<std::unique_ptr<TReadFile>> OpenReadNoFollow(const std::string& path) override {
        TScopedHandle handle =
            OpenEntry(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
        if (!handle.IsValid()) return LastError();
        if (const TStatus status = RegularFileStatus(handle.Get()); !status.IsOk()) return status;
        return std::unique_ptr<TReadFile>(std::make_unique<TWin32ReadFile>(std::move(handle)));
    }

    TResult<std::unique_ptr<TReadFile>> OpenReadIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        return OpenReadNoFollow(PathIn(folder, name));
    }

  protected:
    // --- Writing (the writer's door)
    // A reparse point at to is replaced as itself.
    TStatus ReplaceFile(const std::string& from, const std::string& to) override {
        if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(),
                          MOVEFILE_REPLACE_EXISTING)) {
            return TStatus();
        }
        return LastError();
    }

    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of copying; without
    // MOVEFILE_REPLACE_EXISTING an existing target fails it. A reparse point moves as itself.
    TStatus MoveFileNoReplace(const std::string& from, const std::string& to) override {
        if (::MoveFileExW(WideFromUtf8(from).c_str(), WideFromUtf8(to).c_str(), 0)) {
            return TStatus();
        }
        const TStatus status = LastError();
        return status.Code() == ERROR_FILE_EXISTS ? TStatus(errAlreadyExists) : status;
    }

    TStatus CreateFolder(const std::string& path) override {
        if (::CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr)) return TStatus();
        return LastError();
    }

    TStatus RemoveFile(const std::string& path) override {
        if (::DeleteFileW(WideFromUtf8(path).c_str())) return TStatus();
        return LastError();
    }

    TStatus RemoveEmptyFolder(const std::string& path) override {
        if (::RemoveDirectoryW(WideFromUtf8(path).c_str())) return TStatus();
        return LastError();
    }

    TStatus ProbeFolderWritable(const std::string& folder) override {
        // A fresh name each time, deleted by the system when the handle closes, even in a crash.
        static unsigned counter = 0;
        const std::string name = FolderPrefix(folder) + "~rot-check-probe-" +
                                 std::to_string(::GetCurrentProcessId()) + "-" +
                                 std::to_string(++counter) + ".tmp";
        TScopedHandle probe(::CreateFileW(
            WideFromUtf8(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        if (!probe.IsValid()) return LastError();
        return TStatus();
    }

    // CREATE_NEW never opens what stands there, a reparse point included.
    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) override {
        TScopedHandle handle(::CreateFileW(WideFromUtf8(path).c_str(), FILE_APPEND_DATA,
                                           FILE_SHARE_READ, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!handle.IsValid()) {
            const TStatus status = LastError();
            return status.Code() == ERROR_FILE_EXISTS ? TStatus(errAlreadyExists) : status;
        }
        return std::unique_ptr<TJournalWriter>(std::make_unique<TWin32Journal>(std::move(handle)));
    }

    TResult<std::unique_ptr<TFileLock>> LockFile(const std::string& path) override {
        TScopedHandle handle(::CreateFileW(
            WideFromUtf8(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_DELETE, nullptr,
            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!handle.IsValid()) {
            const TStatus status = LastError();
            return status.Code() == ERROR_SHARING_VIOLATION ? TStatus(errLockViolation) : status;
        }
        if (const TStatus status = RegularFileStatus(handle.Get()); !status.IsOk()) return status;
        return std::unique_ptr<TFileLock>(std::make_unique<TWin32Lock>(std::move(handle)));
    }

    TStatus FlushFolder(const std::string& folder) override {
        const TScopedHandle handle = OpenEntry(folder, GENERIC_WRITE, ShareAll, OPEN_EXISTING);
        if (!handle.IsValid()) return LastError();
        if (!::FlushFileBuffers(handle.Get())) return LastError();
        return TStatus();
    }

    // The game holds its archives open without letting them be deleted: asking for delete
    // access finds that out before anything moves.
    TStatus ProbeMovable(const std::string& path) override {
        const TScopedHandle handle = OpenEntry(path, DELETE, ShareAll, OPEN_EXISTING);
        if (!handle.IsValid()) return LastError();
        return TStatus();
    }

    // The folders on the way are held by their pins, so a path names what was pinned: moves go
    // by path, through MoveFileExW without replacing.
    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) override {
        return PinPath(path);
    }

    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                        const std::string& name) override {
        return PinPath(PathIn(folder, name));
    }

    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        if (const TStatus status = CreateFolder(PathIn(folder, name)); !status.IsOk())
            return status;
        return PinPath(PathIn(folder, name));
    }

    TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                            const std::string& toName) override {
        return MoveFileNoReplace(PathIn(from, name), PathIn(to, toName));
    }

    TStatus RemoveFileIn(TPinnedFolder& folder, const std::string& name) override {
        return RemoveFile(PathIn(folder, name));
    }

    TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) override {
        return RemoveEmptyFolder(PathIn(folder, name));
    }

    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        return OpenJournal(PathIn(folder, name));
    }

    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        return LockFile(PathIn(folder, name));
    }

    TStatus FlushPinned(TPinnedFolder& folder) override { return FlushFolder(folder.Path()); }

  public:
    // --- Text and code pages
    std::string SystemErrorMessage(uint32_t code) override {
        wchar_t* buffer = nullptr;
        const DWORD length =
            ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                 FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
        const std::unique_ptr<wchar_t, TLocalFree> text(buffer);
        if (length == 0 || !text) {
            return SystemErrorTexts::UnknownCode.Filled(lgEnglish, {std::to_string(code)});
        }
        std::string message = Utf8FromWide(std::wstring_view(text.get(), length));
        // UTF-8 keeps every byte of a non-ASCII character above these.
        while (!message.empty() &&
               (static_cast<unsigned char>(message.back()) <= ' ' || message.back() == '.')) {
            message.pop_back();
        }
        return message;
    }

    unsigned AnsiCodePage() override { return ::GetACP(); }

    unsigned OemCodePage() override { return ::GetOEMCP(); }

    std::string AnsiToUtf8(std::string_view text) override {
        return CodePageToUtf8(text, ::GetACP());
    }

    std::string OemToUtf8(std::string_view text) override {
        return CodePageToUtf8(text, ::GetOEMCP());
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

    // Over the UTF-16 forms: CompareStringA converts its bytes the same way before it compares,
    // so every text the ANSI code page holds is ordered as before.
    static int CompareIgnoringCase(std::string_view a, std::string_view b) {
        const TWideText wideA(a);
        const TWideText wideB(b);
        return ::CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, wideA.Data(), wideA.Length(),
                                wideB.Data(), wideB.Length());
    }

    // --- The program's environment
    bool IsWindows() override { return true; }

    // The C runtime's argv holds the arguments in the ANSI code page, which may lack some of
    // their characters; the system's own command line holds them all.
    std::vector<std::string> CommandLineArguments(int argc, char** argv) override {
        int count = 0;
        const std::unique_ptr<LPWSTR, TLocalFree> wide(
            ::CommandLineToArgvW(::GetCommandLineW(), &count));
        std::vector<std::string> arguments;
        if (!wide) {
            for (int i = 1; i < argc; ++i) arguments.push_back(AnsiToUtf8(argv[i]));
            return arguments;
        }
        for (int i = 1; i < count; ++i) arguments.push_back(Utf8FromWide(wide.get()[i]));
        return arguments;
    }

    std::string EnvironmentVariable(const std::string& name) override {
        const std::wstring wideName = WideFromUtf8(name);
        const DWORD needed = ::GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
        if (needed == 0) return std::string();
        std::wstring value(needed, L'\0');
        const DWORD written = ::GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
        if (written == 0 || written >= needed) return std::string();
        value.resize(written);
        return Utf8FromWide(value);
    }

    std::string HomeFolder() override { return NormalFolder(EnvironmentVariable("USERPROFILE")); }

    TLanguage UserLanguage() override {
        // The game was sold in Russian across the former Soviet Union, so its players there
        // read Russian; the Baltic states had other editions.
        switch (PRIMARYLANGID(::GetUserDefaultUILanguage())) {
            case LANG_RUSSIAN:
            case LANG_UKRAINIAN:
            case LANG_BELARUSIAN:
            case LANG_KAZAK:
            case LANG_UZBEK:
            case LANG_KYRGYZ:
            case LANG_TAJIK:
            case LANG_TURKMEN:
            case LANG_ARMENIAN:
            case LANG_AZERI:
            case LANG_GEORGIAN:
                return lgRussian;
            default:
                return lgEnglish;
        }
    }

    std::string LocalTimeStamp() override {
        SYSTEMTIME now{};
        ::GetLocalTime(&now);
        char text[32];
        std::snprintf(text, sizeof text, "%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth,
                      now.wDay, now.wHour, now.wMinute, now.wSecond);
        return text;
    }

    // --- Processes
    TProcesses& Processes() override { return FProcesses; }

  private:
    TWin32Processes FProcesses;

  public:
    // --- Registry
    // The game's installer is a 32-bit program: its keys are those of the 32-bit view.
    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot root, const std::string& key,
                                              const std::string& name) override {
        const HKEY rootKey = root == rrClassesRoot ? HKEY_CLASSES_ROOT : HKEY_LOCAL_MACHINE;
        const std::wstring wideKey = WideFromUtf8(key);
        const std::wstring wideName = WideFromUtf8(name);
        const REGSAM attempts[] = {KEY_READ,
                                   STANDARD_RIGHTS_READ | KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS,
                                   KEY_QUERY_VALUE};
        TScopedKey opened;
        LSTATUS result = ERROR_FILE_NOT_FOUND;
        for (REGSAM access : attempts) {
            result = ::RegOpenKeyExW(rootKey, wideKey.c_str(), 0, access | KEY_WOW64_32KEY,
                                     opened.Receive());
            if (result == ERROR_SUCCESS) break;
        }
        if (result != ERROR_SUCCESS) return TStatus(result);
        DWORD type = 0;
        DWORD size = 0;
        result = ::RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS) return TStatus(result);
        std::vector<BYTE> data(size);
        if (size > 0) {
            result = ::RegQueryValueExW(opened.Get(), wideName.c_str(), nullptr, &type, data.data(),
                                        &size);
            if (result != ERROR_SUCCESS) return TStatus(result);
        }
        data.resize(std::min<size_t>(size, data.size()));
        TRegistryValue value;
        value.Type = type;
        if (type == REG_SZ) {
            // Every code unit as it is stored, NULs included; a stray odd byte is no character.
            std::wstring units(data.size() / sizeof(wchar_t), L'\0');
            std::memcpy(units.data(), data.data(), units.size() * sizeof(wchar_t));
            value.Data = Utf8FromWide(units);
        } else {
            value.Data.assign(data.begin(), data.end());
        }
        return value;
    }

    // --- Console and message box
    int ShowMessageBox(const std::string& text, const std::string& caption,
                       unsigned flags) override {
        return ::MessageBoxW(nullptr, ShownWideFromUtf8(text).c_str(),
                             ShownWideFromUtf8(caption).c_str(), flags);
    }

    bool StandardOutputIsTerminal() override {
        DWORD mode = 0;
        return ::GetConsoleMode(::GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
    }

    TResult<size_t> ReadStandardInput(char* buffer, size_t size) override {
        HANDLE input = ::GetStdHandle(STD_INPUT_HANDLE);
        if (input == nullptr || input == INVALID_HANDLE_VALUE) {
            return TStatus(ERROR_INVALID_HANDLE);
        }
        DWORD mode = 0;
        if (::GetConsoleMode(input, &mode)) return ReadConsoleText(input, buffer, size);
        DWORD count = 0;
        const DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 20));
        if (!::ReadFile(input, buffer, wanted, &count, nullptr)) {
            // The writer of a pipe has closed it: that is its end.
            if (::GetLastError() == ERROR_BROKEN_PIPE) return size_t{0};
            return LastError(ERROR_READ_FAULT);
        }
        return static_cast<size_t>(count);
    }

    TStatus WriteStandardOutput(std::string_view text) override {
        // No line-end translation: the log is the same bytes on every build.
        return WriteStandardStream(STD_OUTPUT_HANDLE, text, false);
    }

    TStatus WriteStandardError(std::string_view text) override {
        // Redirected complaints keep the C runtime's text-mode line ends.
        return WriteStandardStream(STD_ERROR_HANDLE, text, true);
    }

  private:
    // A console gives characters; they are handed on as UTF-8, what does not fit kept for the
    // next call. A pair's first half waits for its second.
    TResult<size_t> ReadConsoleText(HANDLE input, char* buffer, size_t size) {
        while (FConsoleBytes.empty()) {
            wchar_t units[4096];
            DWORD count = 0;
            if (!::ReadConsoleW(input, units, 4096, &count, nullptr)) {
                return LastError(ERROR_READ_FAULT);
            }
            if (count == 0 && FConsoleHalf == 0) return size_t{0};
            std::wstring text;
            if (FConsoleHalf != 0) text += FConsoleHalf;
            text.append(units, count);
            FConsoleHalf = 0;
            if (count > 0 && IS_HIGH_SURROGATE(text.back())) {
                FConsoleHalf = text.back();
                text.pop_back();
            }
            FConsoleBytes = Utf8FromWide(text);
        }
        const size_t taken = std::min(size, FConsoleBytes.size());
        std::memcpy(buffer, FConsoleBytes.data(), taken);
        FConsoleBytes.erase(0, taken);
        return taken;
    }

    std::string FConsoleBytes;

    wchar_t FConsoleHalf = 0;
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TWin32Platform platform;
    return platform;
}
