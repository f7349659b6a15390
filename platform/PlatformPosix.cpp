// The POSIX implementation: UTF-8 as the ANSI code page, 866 as the OEM one, errno mapped onto
// the Windows error codes the callers tell apart.
#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <limits.h>
#include <locale.h>
#include <poll.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwctype>
#include <utility>
#include <vector>

#include "platform/Cp866.h"
#include "platform/NtfsOrder.h"
#include "platform/PeVersion.h"
#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "platform/SystemErrorTexts.h"
#include "platform/Utf8Fold.h"

namespace {

// --- Handles and errors

struct TErrnoCode {
    int Errno;
    uint32_t Code;
};

// First match wins in both directions, so each Windows code names its usual errno first. A
// missing folder on the way is ENOENT like a missing file; a file on the way (ENOTDIR) is a
// missing path to Windows too, but only a file where a folder is wanted says "Not a directory".
constexpr TErrnoCode ErrnoCodes[] = {
    {ENOENT, errFileNotFound},
    {ENOENT, errPathNotFound},
    {ENOTDIR, errPathNotFound},
    {ENOTDIR, errDirectoryName},
    {EACCES, errAccessDenied},
    {EPERM, errAccessDenied},
    {EISDIR, errAccessDenied},
    {ETXTBSY, errSharingViolation},
    {EINVAL, errInvalidName},
    {EILSEQ, errInvalidName},
    {EMFILE, errTooManyOpenFiles},
    {ENFILE, errTooManyOpenFiles},
    {ENOMEM, errNotEnoughMemory},
    {EIO, errIoDevice},
    {ENAMETOOLONG, errFilenameTooLong},
    {ELOOP, errCantResolve},
    {ENOSPC, errDiskFull},
    {EPIPE, errBrokenPipe},
    {EEXIST, errAlreadyExists},
    {EXDEV, errNotSameDevice},
    {EROFS, errWriteProtect},
    {EBUSY, errSharingViolation},
    {ENOTEMPTY, errDirNotEmpty},
    {EWOULDBLOCK, errLockViolation},
};

// An errno without a Windows code travels in the range Windows leaves to applications (bit 29),
// so that its text is still the system's own.
constexpr uint32_t ErrnoRange = 0x20000000;

// Above every errno of the range, so no errno is taken for it.
constexpr uint32_t NotRegularFile = errNotRegularFile;

// What the errnos of the range mean, for those a player meets.
constexpr struct {
    int Errno;
    TSystemFailure Failure;
} ErrnoFailures[] = {
    {ENOENT, sfNotFound},
    {ENOTDIR, sfNotAFolder},
    {EISDIR, sfIsAFolder},
    {EACCES, sfAccessDenied},
    {EPERM, sfNotPermitted},
    {EROFS, sfReadOnly},
    {ENOSPC, sfDiskFull},
    {EBUSY, sfBusy},
    {ETXTBSY, sfInUse},
    {ELOOP, sfLinkLoop},
    {ENAMETOOLONG, sfNameTooLong},
    {EIO, sfIoError},
};

uint32_t CodeFromErrno(int error) {
    // A call that failed without saying why is an I/O error to the user.
    if (error == 0) error = EIO;
    for (const auto& entry : ErrnoCodes) {
        if (entry.Errno == error) return entry.Code;
    }
    return ErrnoRange | static_cast<uint32_t>(error);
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
    int Release() { return std::exchange(FFd, -1); }

  private:
    int FFd;
};

// Retried while a signal interrupts it; -1 with errno set on failure.
template <typename TCall>
int Retry(TCall call) {
    int result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// The writing calls keep the system's own text: an errno that shares its Windows code with
// another (EPERM with EACCES, EBUSY with ETXTBSY) travels as itself.
TStatus ExactErrnoStatus(int error) {
    const uint32_t code = CodeFromErrno(error);
    for (const auto& entry : ErrnoCodes) {
        if (entry.Code == code) {
            if (entry.Errno == error) return TStatus(code);
            break;
        }
    }
    return TStatus(ErrnoRange | static_cast<uint32_t>(error == 0 ? EIO : error));
}

// --- Files and folders

// What stands at path, unless it is a regular file or a folder.
bool IsSpecialFile(const struct stat& info) {
    return !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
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

TEntryStatus EntryStatusOf(const struct stat& info) {
    TEntryStatus status;
    status.Kind = S_ISREG(info.st_mode)   ? TEntryKind::ekFile
                  : S_ISDIR(info.st_mode) ? TEntryKind::ekFolder
                  : S_ISLNK(info.st_mode) ? TEntryKind::ekLink
                                          : TEntryKind::ekOther;
    status.Volume = static_cast<uint64_t>(info.st_dev);
    status.FileId = static_cast<uint64_t>(info.st_ino);
    status.Size = static_cast<int64_t>(info.st_size);
    status.ModifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 +
                        static_cast<int64_t>(info.st_mtim.tv_nsec);
    status.Links = static_cast<uint32_t>(info.st_nlink);
    return status;
}

// The listing's own type spares a stat; a link or an unknown type is followed as before.
uint32_t AttributesOf(const std::string& path, const std::string& name,
                      unsigned char type = DT_UNKNOWN) {
    struct stat info {};
    uint32_t attributes = faArchive;
    if (type == DT_DIR) {
        attributes = faDirectory;
    } else if (type == DT_UNKNOWN || type == DT_LNK) {
        if (::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) attributes = faDirectory;
    }
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= faHidden;
    return attributes;
}

class TScopedDir {
  public:
    explicit TScopedDir(DIR* dir) : FDir(dir) {}
    TScopedDir(const TScopedDir&) = delete;
    TScopedDir& operator=(const TScopedDir&) = delete;
    ~TScopedDir() {
        if (FDir != nullptr) ::closedir(FDir);
    }
    DIR* Get() const { return FDir; }

  private:
    DIR* FDir;
};

struct TSortedName {
    std::u16string Key;
    std::string Name;
    unsigned char Type;
};

bool ListedBefore(const TSortedName& a, const TSortedName& b) {
    if (a.Key != b.Key) return a.Key < b.Key;
    // Names alike but for case are few: their units are made only when they meet.
    const std::u16string unitsA = Utf16Units(a.Name);
    const std::u16string unitsB = Utf16Units(b.Name);
    if (unitsA != unitsB) return unitsA < unitsB;
    return a.Name < b.Name;
}

// Lists a folder in the order NTFS keeps it, keeping the entries whose names match the pattern's
// last part. The names are read whole before the first is delivered; a failure of the system's
// listing comes after the names read before it.
class TPosixFolderSearch : public TFolderSearch {
  public:
    TPosixFolderSearch(DIR* dir, std::string folder, const std::string& mask)
        : FFolder(std::move(folder)) {
        std::vector<TSortedName> dots;
        std::vector<TSortedName> sorted;
        for (;;) {
            errno = 0;
            const dirent* entry = ::readdir(dir);
            if (entry == nullptr) {
                FEndCode = errno == 0 ? errNoMoreFiles : CodeFromErrno(errno);
                break;
            }
            const std::string name = entry->d_name;
            if (mask != "*" && ::fnmatch(mask.c_str(), name.c_str(), 0) != 0) continue;
            // Windows gives these two first, whatever the others are called.
            if (IsDotEntry(name)) {
                dots.push_back({{}, name, entry->d_type});
            } else {
                sorted.push_back({NtfsSortKey(name), name, entry->d_type});
            }
        }
        std::sort(dots.begin(), dots.end(),
                  [](const TSortedName& a, const TSortedName& b) { return a.Name < b.Name; });
        std::sort(sorted.begin(), sorted.end(), ListedBefore);
        FEntries = std::move(dots);
        for (TSortedName& entry : sorted)
            FEntries.push_back({{}, std::move(entry.Name), entry.Type});
    }

    TStatus Next() override {
        if (FIndex >= FEntries.size()) return TStatus(FEndCode);
        const TSortedName& entry = FEntries[FIndex++];
        FCurrent.Name = entry.Name;
        FCurrent.Attributes = AttributesOf(FFolder + "/" + entry.Name, entry.Name, entry.Type);
        return TStatus();
    }

  private:
    std::string FFolder;
    std::vector<TSortedName> FEntries;  // keys cleared once sorted
    size_t FIndex = 0;
    uint32_t FEndCode = errNoMoreFiles;
};

// The single entry that a pattern without wildcards names.
class TPosixSingleEntry : public TFolderSearch {
  public:
    explicit TPosixSingleEntry(TFolderEntry entry) { FCurrent = std::move(entry); }
    TStatus Next() override { return TStatus(errNoMoreFiles); }
};

// --- Reading

class TPosixReadFile : public TReadFile {
  public:
    explicit TPosixReadFile(int fd) : FFd(fd) {}
    // What the opening's own fstat found, so that asking again costs no call.
    void KeepSize(int64_t size) { FSize = size; }

    int64_t Size() override {
        if (FSize >= 0) return FSize;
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
    int64_t FSize = -1;
};

// A descriptor opened with O_NOFOLLOW stands on a regular file, or the failure: a link at the
// end is ELOOP, which callers know as errCantResolve.
TStatus RegularFileStatus(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ExactErrnoStatus(errno);
    if (S_ISDIR(info.st_mode)) return ExactErrnoStatus(EISDIR);
    if (!S_ISREG(info.st_mode)) return TStatus(NotRegularFile);
    return TStatus();
}

// Ordinary memory whose large blocks the kernel is asked to back with 2 MiB pages. Reading a
// directory of tens of megabytes otherwise takes a page fault every 4 KiB.
class THugePageMemory : public std::pmr::memory_resource {
  private:
    static constexpr size_t HugePage = size_t{2} << 20;
    static constexpr size_t LargeBlock = size_t{4} << 20;

    void* do_allocate(size_t bytes, size_t alignment) override {
        void* block = ::operator new(bytes, std::align_val_t(alignment));
        if (bytes >= LargeBlock) {
            // Only whole huge pages inside the block; advice is a hint, and a refusal is no error.
            const auto at = reinterpret_cast<uintptr_t>(block);
            const uintptr_t first = (at + HugePage - 1) & ~(HugePage - 1);
            const uintptr_t last = (at + bytes) & ~(HugePage - 1);
            if (last > first) {
                ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
            }
        }
        return block;
    }
    // Unsized: clang leaves sized deallocation off unless asked.
    void do_deallocate(void* block, size_t, size_t alignment) override {
        ::operator delete(block, std::align_val_t(alignment));
    }
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
        return this == &other;
    }
};

// --- Writing (the writer's door)

// A rename that fails rather than replace; glibc before 2.28 lacks the wrapper.
int RenameNoReplace(const char* from, const char* to) {
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, AT_FDCWD, from, AT_FDCWD, to, 1u));
#else
    errno = ENOSYS;
    return -1;
#endif
}

class TPosixJournal : public TJournalWriter {
  public:
    explicit TPosixJournal(int fd) : FFd(fd) {}
    TStatus Append(std::string_view text) override {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t wrote = ::write(FFd.Get(), text.data() + done, text.size() - done);
            if (wrote < 0) {
                if (errno == EINTR) continue;
                return ExactErrnoStatus(errno);
            }
            done += static_cast<size_t>(wrote);
        }
        if (Retry([&] { return ::fsync(FFd.Get()); }) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

  private:
    TScopedFd FFd;
};

// flock belongs to the open file: closing the descriptor, or the process dying, drops it.
class TPosixLock : public TFileLock {
  public:
    explicit TPosixLock(int fd) : FFd(fd) {}

  private:
    TScopedFd FFd;
};

class TPosixPinnedFolder : public TPinnedFolder {
  public:
    TPosixPinnedFolder(std::string path, const TEntryStatus& identity, int fd)
        : TPinnedFolder(std::move(path), identity), FFd(fd) {}
    int Fd() const { return FFd.Get(); }

  private:
    TScopedFd FFd;
};

int FdOf(TPinnedFolder& folder) { return static_cast<TPosixPinnedFolder&>(folder).Fd(); }

std::string PathIn(TPinnedFolder& folder, const std::string& name) {
    return folder.Path() == "/" ? "/" + name : folder.Path() + "/" + name;
}

// O_NOFOLLOW answers a link with ELOOP, or with ENOTDIR next to O_DIRECTORY: the entry itself
// tells which.
TStatus PinFailure(int at, const std::string& name, int error) {
    if (error != ELOOP && error != ENOTDIR) return ExactErrnoStatus(error);
    struct stat info {};
    if (::fstatat(at, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode))
        return TStatus(errCantResolve);
    return TStatus(errDirectoryName);
}

TResult<std::unique_ptr<TPinnedFolder>> PinAt(int at, const std::string& name, std::string path) {
    const int fd = Retry([&] {
        return ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    });
    if (fd < 0) return PinFailure(at, name, errno);
    TScopedFd held(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) return ExactErrnoStatus(errno);
    return std::unique_ptr<TPinnedFolder>(
        std::make_unique<TPosixPinnedFolder>(std::move(path), EntryStatusOf(info), held.Release()));
}

// A rename that fails rather than replace, between two held folders.
int RenameNoReplaceAt(int from, const char* name, int to, const char* toName) {
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, from, name, to, toName, 1u));
#else
    errno = ENOSYS;
    return -1;
#endif
}

// The journal name in folder at (AT_FDCWD for the current one), made new, never through a link.
TResult<std::unique_ptr<TJournalWriter>> OpenJournalAt(int at, const std::string& name) {
    const int fd = Retry([&] {
        return ::openat(at, name.c_str(),
                        O_WRONLY | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    });
    if (fd < 0) return ExactErrnoStatus(errno);
    return std::unique_ptr<TJournalWriter>(std::make_unique<TPosixJournal>(fd));
}

// The lock file name in folder at (AT_FDCWD for the current one), held exclusively.
TResult<std::unique_ptr<TFileLock>> LockFileAt(int at, const std::string& name) {
    const int fd = Retry([&] {
        return ::openat(at, name.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
                        0644);
    });
    if (fd < 0) return ExactErrnoStatus(errno);
    auto lock = std::make_unique<TPosixLock>(fd);
    if (const TStatus status = RegularFileStatus(fd); !status.IsOk()) return status;
    if (Retry([&] { return ::flock(fd, LOCK_EX | LOCK_NB); }) != 0) {
        return ExactErrnoStatus(errno);
    }
    // A holder that let go removes the file: a lock on the removed file keeps no one off.
    struct stat held {
    }, named{};
    if (::fstat(fd, &held) != 0 || ::fstatat(at, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        held.st_ino != named.st_ino || held.st_dev != named.st_dev) {
        return TStatus(errLockViolation);
    }
    return std::unique_ptr<TFileLock>(std::move(lock));
}

// --- Processes

// argv for the exec calls: the texts of command, then a null.
std::vector<char*> ArgumentVector(const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    return argv;
}

// The environment a started program sees: this program's, each variable of extra set over it.
// Built before any fork, so that the child only makes system calls.
class TEnvironmentBlock {
  public:
    explicit TEnvironmentBlock(const TEnvironmentAdditions& extra) {
        if (extra.empty()) return;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string_view text(*entry);
            const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const auto& added) {
                return text.size() > added.first.size() && text[added.first.size()] == '=' &&
                       text.compare(0, added.first.size(), added.first) == 0;
            });
            if (!replaced) FTexts.emplace_back(text);
        }
        for (const auto& [name, value] : extra) FTexts.push_back(name + "=" + value);
        for (std::string& text : FTexts) FPointers.push_back(text.data());
        FPointers.push_back(nullptr);
    }
    char** Get() { return FPointers.empty() ? environ : FPointers.data(); }

  private:
    std::vector<std::string> FTexts;
    std::vector<char*> FPointers;
};

// The file actions of a program to spawn, released with it.
class TSpawnActions {
  public:
    TSpawnActions() = default;
    TSpawnActions(const TSpawnActions&) = delete;
    TSpawnActions& operator=(const TSpawnActions&) = delete;
    ~TSpawnActions() {
        if (FMade) ::posix_spawn_file_actions_destroy(&FActions);
    }
    // Makes them, the program to run in folder unless that is empty: 0, or the error.
    int Make(const std::string& folder) {
        if (::posix_spawn_file_actions_init(&FActions) != 0) return ENOMEM;
        FMade = true;
        return folder.empty() ? 0
                              : ::posix_spawn_file_actions_addchdir_np(&FActions, folder.c_str());
    }
    posix_spawn_file_actions_t* Get() { return &FActions; }

  private:
    posix_spawn_file_actions_t FActions;
    bool FMade = false;
};

// A started program with its output thrown away, or the reason it did not start.
TResult<pid_t> SpawnQuietly(const std::vector<std::string>& command) {
    if (command.empty()) return TStatus(errFileNotFound);
    TSpawnActions actions;
    if (const int error = actions.Make(std::string()); error != 0) return ExactErrnoStatus(error);
    ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(actions.Get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv = ArgumentVector(command);
    pid_t child = -1;
    const int error = ::posix_spawnp(&child, argv[0], actions.Get(), nullptr, argv.data(), environ);
    if (error != 0) return ExactErrnoStatus(error);
    return child;
}

class TPosixProcesses : public TProcesses {
  public:
    TStatus ReplaceWithProgram(const std::vector<std::string>& command, const std::string& folder,
                               const TEnvironmentAdditions& extra) override {
        if (command.empty()) return TStatus(errFileNotFound);
        if (!folder.empty() && ::chdir(folder.c_str()) != 0) return ExactErrnoStatus(errno);
        std::vector<char*> argv = ArgumentVector(command);
        TEnvironmentBlock environment(extra);
        ::execvpe(argv[0], argv.data(), environment.Get());
        return ExactErrnoStatus(errno);
    }

    TBriefRun RunBriefly(const std::vector<std::string>& command, int milliseconds) override {
        const TResult<pid_t> child = SpawnQuietly(command);
        if (!child.IsOk()) return TBriefRun::brFailed;
        for (int waited = 0;; waited += 10) {
            int status = 0;
            const pid_t done = ::waitpid(child.Value(), &status, WNOHANG);
            if (done == child.Value()) {
                return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? TBriefRun::brSucceeded
                                                                     : TBriefRun::brFailed;
            }
            if (done < 0 && errno != EINTR) return TBriefRun::brFailed;
            if (waited >= milliseconds) return TBriefRun::brRunsOn;
            ::poll(nullptr, 0, 10);
        }
    }

    TStatus StartProgram(const std::vector<std::string>& command, const std::string& folder,
                         const TEnvironmentAdditions& extra) override {
        if (command.empty()) return TStatus(errFileNotFound);
        // Everything the children use is made before the fork: after it only system calls run.
        std::vector<char*> argv = ArgumentVector(command);
        TEnvironmentBlock environment(extra);
        TSpawnActions actions;
        if (const int error = actions.Make(folder); error != 0) return ExactErrnoStatus(error);
        posix_spawnattr_t attributes;
        if (::posix_spawnattr_init(&attributes) != 0) return ExactErrnoStatus(ENOMEM);
        struct TAttributes {
            posix_spawnattr_t* Attributes;
            ~TAttributes() { ::posix_spawnattr_destroy(Attributes); }
        } ownedAttributes{&attributes};
        // Its own session: a terminal closed behind this program does not end it.
        ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
        int report[2];
        if (::pipe2(report, O_CLOEXEC) != 0) return ExactErrnoStatus(errno);
        TScopedFd reading(report[0]);
        pid_t between = -1;
        {
            // Closed here once the go-between has it, so a go-between that dies is an end of file.
            const TScopedFd writing(report[1]);
            // A go-between that ends at once leaves the program to init, which reaps it: nothing
            // here waits for it, and it never lingers as a zombie.
            between = ::fork();
            if (between < 0) return ExactErrnoStatus(errno);
            if (between == 0) {
                pid_t child = -1;
                const int error = ::posix_spawnp(&child, argv[0], actions.Get(), &attributes,
                                                 argv.data(), environment.Get());
                [[maybe_unused]] const ssize_t wrote = ::write(writing.Get(), &error, sizeof error);
                ::_exit(0);
            }
        }
        int status = 0;
        Retry([&] { return static_cast<int>(::waitpid(between, &status, 0)); });
        int error = EIO;
        const ssize_t got =
            Retry([&] { return static_cast<int>(::read(reading.Get(), &error, sizeof error)); });
        if (got != static_cast<ssize_t>(sizeof error)) return ExactErrnoStatus(EIO);
        return error == 0 ? TStatus() : ExactErrnoStatus(error);
    }

    std::string FindOnPath(const std::string& program) override {
        if (program.find('/') != std::string::npos) return program;
        const char* variable = std::getenv("PATH");
        const std::string path = variable == nullptr ? std::string() : variable;
        size_t start = 0;
        while (start <= path.size()) {
            size_t end = path.find(':', start);
            if (end == std::string::npos) end = path.size();
            const std::string folder = end == start ? "." : path.substr(start, end - start);
            const std::string candidate = folder + "/" + program;
            struct stat info {};
            if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
            start = end + 1;
        }
        return std::string();
    }
};

// --- Console and message box

// Writes text to stream and flushes it.
TStatus WriteStream(FILE* stream, std::string_view text) {
    if (std::fwrite(text.data(), 1, text.size(), stream) != text.size() ||
        std::fflush(stream) != 0) {
        return TStatus(CodeFromErrno(errno));
    }
    return TStatus();
}

// The platform itself: its calls under the same divisions, in the same order.
class TPosixPlatform : public TPlatform {
  public:
    // --- Files and folders
    TResult<TFileAttributes> FileAttributes(const std::string& path) override {
        if (path.empty()) return TStatus(errPathNotFound);
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return TStatus(errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno));
        }
        TFileAttributes result;
        result.Attributes = S_ISDIR(info.st_mode) ? faDirectory : faArchive;
        const auto slash = path.find_last_of('/');
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.size() > 1 && name[0] == '.' && name != "..") result.Attributes |= faHidden;
        // Like Windows' attribute, a mark of the file itself, not of who asks: no write bit at all.
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) result.Attributes |= faReadOnly;
        return result;
    }

    std::string ExpandFileName(const std::string& path) override {
        std::string full = path;
        if (path.empty() || path[0] != '/') {
            const TResult<std::string> current = CurrentFolder();
            if (!current.IsOk()) return path;
            full = current.Value() + "/" + path;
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

    TResult<std::string> CurrentFolder() override {
        std::vector<char> buffer(PATH_MAX + 1);
        if (::getcwd(buffer.data(), buffer.size()) == nullptr) {
            // No path to it fits: the name is too long, however getcwd words it.
            return TStatus(CodeFromErrno(errno == ERANGE ? ENAMETOOLONG : errno));
        }
        return std::string(buffer.data());
    }

    bool IsFullPath(const std::string& path) override { return !path.empty() && path[0] == '/'; }

    // No drive letters, no removable drives.
    TDriveType DriveType(const std::string&) override { return dtFixed; }

    TResult<std::unique_ptr<TFolderSearch>> FindFirst(const std::string& pattern) override {
        const auto slash = pattern.find_last_of('/');
        const std::string folder = slash == std::string::npos ? "." : pattern.substr(0, slash);
        const std::string mask = slash == std::string::npos ? pattern : pattern.substr(slash + 1);
        if (mask.find_first_of("*?[") == std::string::npos) {
            const TResult<TFileAttributes> attributes = FileAttributes(pattern);
            if (!attributes.IsOk()) return attributes.Status();
            if (mask.empty()) return TStatus(errFileNotFound);
            return std::make_unique<TPosixSingleEntry>(
                TFolderEntry{mask, AttributesOf(pattern, mask)});
        }
        DIR* dir = ::opendir(folder.empty() ? "/" : folder.c_str());
        if (dir == nullptr) {
            return TStatus(errno == ENOENT ? errPathNotFound : CodeFromErrno(errno));
        }
        const TScopedDir scoped(dir);
        auto search = std::make_unique<TPosixFolderSearch>(dir, folder, mask);
        const TStatus first = search->Next();
        if (first.Code() == errNoMoreFiles) return TStatus(errFileNotFound);
        if (!first.IsOk()) return first;
        return search;
    }

    char PathDelimiter() override { return '/'; }

    std::string JoinPath(const std::string& folder, std::string_view name) override {
        const std::string prefix = FolderPrefix(folder);
        const std::string exact = prefix + std::string(name);
        struct stat info {};
        // Only a missing name is looked for in other cases; any other failure is the path's own.
        if (name.empty() || ::lstat(exact.c_str(), &info) == 0 || errno != ENOENT) return exact;
        const auto found = FindFirst(prefix + "*");
        if (!found.IsOk()) return exact;
        TFolderSearch& search = *found.Value();
        do {
            const std::string& entry = search.Current().Name;
            if (!IsDotEntry(entry) && SameTextIgnoreCase(entry, name)) return prefix + entry;
        } while (search.Next().IsOk());
        return exact;
    }

    // PATH_MAX counts the closing NUL.
    size_t LongestPath() override { return PATH_MAX - 1; }

    TResult<TEntryStatus> EntryStatus(const std::string& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) {
            return errno == ENOENT ? TStatus(NotFoundCode(path)) : ExactErrnoStatus(errno);
        }
        return EntryStatusOf(info);
    }

    TResult<TEntryStatus> EntryStatusIn(TPinnedFolder& folder, const std::string& name) override {
        struct stat info {};
        if (::fstatat(FdOf(folder), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
            return errno == ENOENT ? TStatus(errFileNotFound) : ExactErrnoStatus(errno);
        }
        return EntryStatusOf(info);
    }

    TStatus PathLengthStatus(const std::string& path, bool) override {
        if (path.size() >= PATH_MAX) return ExactErrnoStatus(ENAMETOOLONG);
        size_t start = 0;
        while (start < path.size()) {
            size_t end = path.find('/', start);
            if (end == std::string::npos) end = path.size();
            if (end - start > NAME_MAX) return ExactErrnoStatus(ENAMETOOLONG);
            start = end + 1;
        }
        return TStatus();
    }

    std::string RealPath(const std::string& path) override {
        if (path.empty()) return std::string();
        std::vector<char> buffer(PATH_MAX + 1);
        return ::realpath(path.c_str(), buffer.data()) == nullptr ? std::string()
                                                                  : std::string(buffer.data());
    }

    // --- Reading
    // POSIX has no share modes; the file is opened read-only either way.
    std::unique_ptr<TReadFile> OpenRead(const std::string& path, TShareMode) override {
        // Opened without blocking, so a FIFO does not hang the run, and without becoming the
        // terminal's owner; what it is is asked of the open file, one look at the disk per file.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
        struct stat info {};
        if (fd < 0) {
            const int error = errno;
            // A socket refuses to open at all; say what it is rather than its errno.
            if (error != ENOENT && ::stat(path.c_str(), &info) == 0 && IsSpecialFile(info)) {
                RaiseOpenError(path, NotRegularFile);
            }
            RaiseOpenError(path, error == ENOENT ? NotFoundCode(path) : CodeFromErrno(error));
        }
        auto file = std::make_unique<TPosixReadFile>(fd);
        if (::fstat(fd, &info) != 0) RaiseOpenError(path, CodeFromErrno(errno));
        // A folder opens here, but a Windows program would be refused it.
        if (S_ISDIR(info.st_mode)) RaiseOpenError(path, errAccessDenied);
        if (!S_ISREG(info.st_mode)) RaiseOpenError(path, NotRegularFile);
        file->KeepSize(static_cast<int64_t>(info.st_size));
        return file;
    }

    TResult<TFixedFileInfo> FileVersionBlock(const std::string& path) override {
        struct stat status {};
        if (::stat(path.c_str(), &status) == 0 && IsSpecialFile(status)) {
            return TStatus(NotRegularFile);
        }
        // Without O_NONBLOCK a FIFO put there since would block the open for good.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return TStatus(errno == ENOENT ? NotFoundCode(path) : CodeFromErrno(errno));
        TPosixReadFile file(fd);
        if (::fstat(fd, &status) != 0) return TStatus(CodeFromErrno(errno));
        if (S_ISDIR(status.st_mode)) return TStatus(errAccessDenied);
        if (!S_ISREG(status.st_mode)) return TStatus(NotRegularFile);
        return ReadPeFixedFileInfo(file);
    }

    std::pmr::memory_resource& LargeBlockMemory() override { return FHugePageMemory; }

    TResult<std::unique_ptr<TReadFile>> OpenReadNoFollow(const std::string& path) override {
        const int fd = Retry(
            [&] { return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC); });
        if (fd < 0) return ExactErrnoStatus(errno);
        auto file = std::make_unique<TPosixReadFile>(fd);
        if (const TStatus status = RegularFileStatus(fd); !status.IsOk()) return status;
        return std::unique_ptr<TReadFile>(std::move(file));
    }

    TResult<std::unique_ptr<TReadFile>> OpenReadIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        const int fd = Retry([&] {
            return ::openat(FdOf(folder), name.c_str(),
                            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        });
        if (fd < 0) return ExactErrnoStatus(errno);
        auto file = std::make_unique<TPosixReadFile>(fd);
        if (const TStatus status = RegularFileStatus(fd); !status.IsOk()) return status;
        return std::unique_ptr<TReadFile>(std::move(file));
    }

  private:
    THugePageMemory FHugePageMemory;

  protected:
    // --- Writing (the writer's door)
    TStatus ReplaceFile(const std::string& from, const std::string& to) override {
        return ::rename(from.c_str(), to.c_str()) == 0 ? TStatus() : ExactErrnoStatus(errno);
    }

    TStatus MoveFileNoReplace(const std::string& from, const std::string& to) override {
        if (RenameNoReplace(from.c_str(), to.c_str()) == 0) return TStatus();
        if (errno != EINVAL && errno != ENOSYS) return ExactErrnoStatus(errno);
        // A file system without the flag: a second name, then the first one gone. link never
        // replaces, does not follow a link, and at any moment the file has one of its names; a
        // run killed between the two leaves both, which the restore knows as one file.
        struct stat info {};
        if (::lstat(from.c_str(), &info) != 0) return ExactErrnoStatus(errno);
        if (S_ISDIR(info.st_mode)) return ExactErrnoStatus(EISDIR);
        if (::link(from.c_str(), to.c_str()) != 0) return ExactErrnoStatus(errno);
        if (::unlink(from.c_str()) != 0) {
            const int error = errno;
            ::unlink(to.c_str());
            return ExactErrnoStatus(error);
        }
        return TStatus();
    }

    TStatus CreateFolder(const std::string& path) override {
        if (::mkdir(path.c_str(), 0777) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TStatus RemoveFile(const std::string& path) override {
        if (::unlink(path.c_str()) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TStatus RemoveEmptyFolder(const std::string& path) override {
        if (::rmdir(path.c_str()) != 0)
            return ExactErrnoStatus(errno == EEXIST ? ENOTEMPTY : errno);
        return TStatus();
    }

    TStatus ProbeFolderWritable(const std::string& folder) override {
        TScopedFd probe(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
        if (probe.Get() >= 0) return TStatus();
        // File systems without unnamed files: the permission and read-only tests alone.
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) {
            return ExactErrnoStatus(errno);
        }
        if (::access(folder.c_str(), W_OK | X_OK) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TResult<std::unique_ptr<TJournalWriter>> OpenJournal(const std::string& path) override {
        return OpenJournalAt(AT_FDCWD, path);
    }

    TResult<std::unique_ptr<TFileLock>> LockFile(const std::string& path) override {
        return LockFileAt(AT_FDCWD, path);
    }

    TStatus FlushFolder(const std::string& folder) override {
        TScopedFd handle(Retry([&] {
            return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }));
        if (handle.Get() < 0) return ExactErrnoStatus(errno);
        if (Retry([&] { return ::fsync(handle.Get()); }) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TStatus ProbeMovable(const std::string& path) override {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TResult<std::unique_ptr<TPinnedFolder>> PinFolder(const std::string& path) override {
        return PinAt(AT_FDCWD, path, path);
    }

    TResult<std::unique_ptr<TPinnedFolder>> PinFolderIn(TPinnedFolder& folder,
                                                        const std::string& name) override {
        return PinAt(FdOf(folder), name, PathIn(folder, name));
    }

    TResult<std::unique_ptr<TPinnedFolder>> CreateFolderIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        if (::mkdirat(FdOf(folder), name.c_str(), 0777) != 0) return ExactErrnoStatus(errno);
        return PinFolderIn(folder, name);
    }

    TStatus MoveNoReplaceIn(TPinnedFolder& from, const std::string& name, TPinnedFolder& to,
                            const std::string& toName) override {
        const int source = FdOf(from);
        const int target = FdOf(to);
        if (RenameNoReplaceAt(source, name.c_str(), target, toName.c_str()) == 0) return TStatus();
        if (errno != EINVAL && errno != ENOSYS) return ExactErrnoStatus(errno);
        // A file system without the flag: a second name, then the first one gone. linkat never
        // replaces and does not follow a link; a run killed between the two leaves both names,
        // which the restore knows as one file.
        struct stat info {};
        if (::fstatat(source, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return ExactErrnoStatus(errno);
        if (S_ISDIR(info.st_mode)) return ExactErrnoStatus(EISDIR);
        if (::linkat(source, name.c_str(), target, toName.c_str(), 0) != 0)
            return ExactErrnoStatus(errno);
        if (::unlinkat(source, name.c_str(), 0) != 0) {
            const int error = errno;
            ::unlinkat(target, toName.c_str(), 0);
            return ExactErrnoStatus(error);
        }
        return TStatus();
    }

    TStatus RemoveFileIn(TPinnedFolder& folder, const std::string& name) override {
        if (::unlinkat(FdOf(folder), name.c_str(), 0) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

    TStatus RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) override {
        if (::unlinkat(FdOf(folder), name.c_str(), AT_REMOVEDIR) != 0)
            return ExactErrnoStatus(errno == EEXIST ? ENOTEMPTY : errno);
        return TStatus();
    }

    TResult<std::unique_ptr<TJournalWriter>> OpenJournalIn(TPinnedFolder& folder,
                                                           const std::string& name) override {
        return OpenJournalAt(FdOf(folder), name);
    }

    TResult<std::unique_ptr<TFileLock>> LockFileIn(TPinnedFolder& folder,
                                                   const std::string& name) override {
        return LockFileAt(FdOf(folder), name);
    }

    TStatus FlushPinned(TPinnedFolder& folder) override {
        if (Retry([&] { return ::fsync(FdOf(folder)); }) != 0) return ExactErrnoStatus(errno);
        return TStatus();
    }

  public:
    // --- Text and code pages
    std::string SystemErrorMessage(uint32_t code) override {
        for (const auto& entry : ErrnoCodes) {
            if (entry.Code == code) return std::strerror(entry.Errno);
        }
        // The codes this build gives of its own accord, as Windows words them.
        switch (FailureOfCode(code)) {
            case sfNoMoreFiles:
                return SystemErrorTexts::NoMoreFiles.English;
            case sfNoVersionBlock:
                return SystemErrorTexts::NoVersionBlock.English;
            case sfNotRegularFile:
                return SystemErrorTexts::NotRegularFile.English;
            default:
                break;
        }
        if ((code & ErrnoRange) != 0) return std::strerror(static_cast<int>(code & ~ErrnoRange));
        return SystemErrorTexts::UnknownCode.Filled(lgEnglish, {std::to_string(code)});
    }

    TFailureMeaning MeaningOf(uint32_t code) override {
        if ((code & ErrnoRange) == 0 || code >= NotRegularFile) return TPlatform::MeaningOf(code);
        const int error = static_cast<int>(code & ~ErrnoRange);
        for (const auto& entry : ErrnoFailures) {
            if (entry.Errno == error) return {entry.Failure, 0};
        }
        return {sfOther, error};
    }

    unsigned AnsiCodePage() override { return 65001; }

    unsigned OemCodePage() override { return 866; }

    // The ANSI code page is UTF-8: names pass as the bytes they are.
    std::string AnsiToUtf8(std::string_view text) override { return std::string(text); }

    std::string OemToUtf8(std::string_view text) override { return Cp866ToUtf8(std::string(text)); }

    bool SameTextIgnoreCase(std::string_view a, std::string_view b) override {
        return CompareUtf8IgnoreCase(a, b) == 0;
    }

    int CompareTextIgnoreCase(std::string_view a, std::string_view b) override {
        return CompareUtf8IgnoreCase(a, b);
    }

    // --- The program's environment
    bool IsWindows() override { return false; }

    std::vector<std::string> CommandLineArguments(int argc, char** argv) override {
        return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
    }

    std::string EnvironmentVariable(const std::string& name) override {
        const char* value = std::getenv(name.c_str());
        return value == nullptr ? std::string() : std::string(value);
    }

    std::string HomeFolder() override {
        std::string home = EnvironmentVariable("HOME");
        if (home.empty()) {
            // No HOME (a service, a stripped environment): the account database still knows.
            std::vector<char> buffer(16384);
            passwd entry{};
            passwd* found = nullptr;
            if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
                found != nullptr && found->pw_dir != nullptr) {
                home = found->pw_dir;
            }
        }
        home = NormalFolder(home);
        return home;
    }

    std::string LocalTimeStamp() override {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char text[32];
        std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
        return text;
    }

    // --- Processes
    TProcesses& Processes() override { return FProcesses; }

  private:
    TPosixProcesses FProcesses;

  public:
    // --- Registry
    TResult<TRegistryValue> ReadRegistryValue(TRegistryRoot, const std::string&,
                                              const std::string&) override {
        return TStatus(errFileNotFound);
    }

    // --- Console and message box
    // No desktop to ask: a prompt is answered as if cancelled.
    int ShowMessageBox(const std::string&, const std::string&, unsigned) override {
        return idCancel;
    }

    TStatus WriteStandardOutput(std::string_view text) override {
        return WriteStream(stdout, text);
    }

    TStatus WriteStandardError(std::string_view text) override { return WriteStream(stderr, text); }

    bool StandardOutputIsTerminal() override { return ::isatty(STDOUT_FILENO) != 0; }

    TResult<size_t> ReadStandardInput(char* buffer, size_t size) override {
        for (;;) {
            const ssize_t count = ::read(STDIN_FILENO, buffer, size);
            if (count >= 0) return static_cast<size_t>(count);
            // Opening a folder is denied on Windows; reading one says what it is.
            if (errno == EISDIR) return TStatus(ErrnoRange | EISDIR);
            if (errno != EINTR) return TStatus(CodeFromErrno(errno));
        }
    }
};

}  // namespace

TPlatform& TPlatform::Default() {
    static TPosixPlatform platform;
    return platform;
}
