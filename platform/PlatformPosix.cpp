// The POSIX implementation: UTF-8 as the ANSI code page, 866 as the OEM one, errno mapped onto
// the Windows error codes the callers tell apart.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Cp866.h"
#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"

namespace {

struct TErrnoCode {
    int Errno;
    uint32_t Code;
};

// First match wins in both directions, so each Windows code names its usual errno first.
constexpr TErrnoCode ErrnoCodes[] = {
    {ENOENT, errFileNotFound},
    {ENOTDIR, errPathNotFound},
    {EACCES, errAccessDenied},
    {EPERM, errAccessDenied},
    {EISDIR, errAccessDenied},
    {ETXTBSY, errSharingViolation},
    {EINVAL, errInvalidName},
    {EILSEQ, errInvalidName},
    {EMFILE, 4},
    {ENFILE, 4},
    {ENOMEM, 8},
    {EIO, 1117},
    {ENAMETOOLONG, 206},
    {ELOOP, 1921},
};
constexpr uint32_t GeneralFailure = 31;

uint32_t CodeFromErrno(int error) {
    for (const auto& entry : ErrnoCodes) {
        if (entry.Errno == error) return entry.Code;
    }
    return GeneralFailure;
}

std::string ParentOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Windows tells a missing file in an existing folder (2) from a missing folder on the way (3).
uint32_t NotFoundCode(const std::string& path) {
    struct stat info {};
    const std::string parent = ParentOf(path);
    if (::stat(parent.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return errFileNotFound;
    return errPathNotFound;
}

class TScopedFd {
  public:
    explicit TScopedFd(int fd) : FFd(fd) {}
    TScopedFd(const TScopedFd&) = delete;
    TScopedFd& operator=(const TScopedFd&) = delete;
    ~TScopedFd() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }

  private:
    int FFd;
};

class TPosixReadFile : public TReadFile {
  public:
    explicit TPosixReadFile(int fd) : FFd(fd) {}

    int64_t Size() override {
        struct stat info {};
        if (::fstat(FFd.Get(), &info) != 0) throw EReadError();
        return info.st_size;
    }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        auto* out = static_cast<char*>(buffer);
        size_t done = 0;
        while (done < count) {
            const ssize_t got = ::pread(FFd.Get(), out + done, count - done, offset + done);
            if (got < 0) {
                if (errno == EINTR) continue;
                throw EReadError();
            }
            if (got == 0) break;
            done += static_cast<size_t>(got);
        }
        return done;
    }

  private:
    TScopedFd FFd;
};

class TPosixPlatform : public TPlatform {
  public:
    TFileAttributes FileAttributes(const std::string& path) override {
        TFileAttributes result;
        if (path.empty()) {
            result.ErrorCode = errPathNotFound;
            return result;
        }
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            result.ErrorCode = errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno);
            return result;
        }
        result.Valid = true;
        result.Attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
        const auto slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > 1 && name[0] == '.' && name != "..") result.Attributes |= faHidden;
        if (::access(path.c_str(), W_OK) != 0 && errno != EROFS) result.Attributes |= faReadOnly;
        return result;
    }

    // POSIX has no share modes; the file is opened read-only either way.
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode) override {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            RaiseOpenError(path, errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno));
        auto file = std::make_unique<TPosixReadFile>(fd);
        struct stat info {};
        // A folder opens for reading here, but a Windows program would be refused.
        if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) RaiseOpenError(path, errAccessDenied);
        return file;
    }

    std::string ExpandFileName(const std::string& path) override {
        std::string full = path;
        if (path.empty() || path[0] != '/') {
            std::vector<char> cwd(4096);
            if (::getcwd(cwd.data(), cwd.size()) == nullptr) return path;
            full = std::string(cwd.data()) + "/" + path;
        }
        std::vector<std::string> parts;
        size_t start = 0;
        while (start <= full.size()) {
            size_t end = full.find('/', start);
            if (end == std::string::npos) end = full.size();
            const std::string part = full.substr(start, end - start);
            if (part == "..") {
                if (!parts.empty()) parts.pop_back();
            } else if (!part.empty() && part != ".") {
                parts.push_back(part);
            }
            start = end + 1;
        }
        std::string result;
        for (const auto& part : parts) result += "/" + part;
        if (result.empty() || full.back() == '/') result += "/";
        return result;
    }

    bool IsFullPath(const std::string& path) override { return !path.empty() && path[0] == '/'; }

    // No drive letters, no removable drives.
    TDriveType DriveType(const std::string&) override { return dtFixed; }

    std::string SystemErrorMessage(uint32_t code) override {
        for (const auto& entry : ErrnoCodes) {
            if (entry.Code == code) return std::strerror(entry.Errno);
        }
        return "System error " + std::to_string(code);
    }

    unsigned AnsiCodePage() override { return 65001; }
    unsigned OemCodePage() override { return 866; }
    void OemToAnsi(std::string& text) override { text = Cp866ToUtf8(text); }
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TPosixPlatform platform;
    return platform;
}
