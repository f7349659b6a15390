#include "platform/Platform.h"

#ifndef _WIN32
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>

#include "platform/RuntimeErrors.h"
#include "tests/support/BuildKind.h"
#include "tests/support/TempDir.h"

namespace {

TPlatform& Os() { return TPlatform::Default(); }

TEST(PlatformTest, AttributesTellFilesFoldersAndMissingPaths) {
    TTempDir dir;
    const std::string file = dir.WriteFile("a.bin", "abc");
    const std::string folder = dir.MakeFolder("sub");

    EXPECT_TRUE(Os().FileExists(file));
    EXPECT_TRUE(Os().DirectoryExists(folder));
    EXPECT_FALSE(Os().FileExists(folder));
    EXPECT_FALSE(Os().DirectoryExists(file));
    EXPECT_FALSE(Os().FileExists(dir.PathOf("none.bin")));
    EXPECT_FALSE(Os().DirectoryExists(dir.PathOf("none")));

    const TResult<TFileAttributes> missingFile = Os().FileAttributes(dir.PathOf("none.bin"));
    EXPECT_FALSE(missingFile.IsOk());
    EXPECT_EQ(missingFile.Status().Code(), errFileNotFound);

    const TResult<TFileAttributes> missingFolder = Os().FileAttributes(dir.PathOf("none/x.bin"));
    EXPECT_FALSE(missingFolder.IsOk());
    EXPECT_EQ(missingFolder.Status().Code(), errPathNotFound);
}

TEST(PlatformTest, LargeBlocksAreOrdinaryMemoryOfEverySize) {
    // Sizes around the large-block threshold and the huge-page edges, at both alignments.
    std::pmr::memory_resource& memory = Os().LargeBlockMemory();
    for (size_t size : {size_t{1}, size_t{4} << 20, (size_t{5} << 20) + 123, size_t{9} << 20}) {
        for (size_t alignment : {size_t{1}, size_t{64}}) {
            auto* block = static_cast<unsigned char*>(memory.allocate(size, alignment));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % alignment, 0u);
            std::memset(block, 0xA5, size);
            EXPECT_EQ(block[0] + block[size - 1], 2 * 0xA5) << size;
            memory.deallocate(block, size, alignment);
        }
    }
}

TEST(PlatformTest, OpenedFileReadsAtAnyOffset) {
    TTempDir dir;
    const std::string path = dir.WriteFile("a.bin", "0123456789");
    auto file = Os().OpenRead(path, TShareMode::shDenyNone);
    EXPECT_EQ(file->Size(), 10);
    char buffer[8] = {};
    EXPECT_EQ(file->ReadAt(7, buffer, 8), 3u);
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file->ReadAt(2, buffer, 2), 2u);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(file->ReadAt(10, buffer, 8), 0u);
    file.reset();
    dir.ExpectFilesUnchanged();
}

TEST(PlatformTest, RefusedOpenNamesFullPathAndSystemText) {
    TTempDir dir;
    const std::string missing = dir.PathOf("none.bin");
    try {
        Os().OpenRead(missing, TShareMode::shDenyNone);
        FAIL() << "a missing file opened";
    } catch (const EFOpenError& error) {
        const std::string expected =
            "Cannot open file \"" + missing + "\". " + Os().SystemErrorMessage(errFileNotFound);
        EXPECT_EQ(error.Message(), expected);
    }
    EXPECT_FALSE(Os().FileAttributes(missing).IsOk()) << "opening must never create a file";
}

TEST(PlatformTest, FolderDoesNotOpenAsFile) {
    TTempDir dir;
    EXPECT_THROW(Os().OpenRead(dir.MakeFolder("sub"), TShareMode::shDenyNone), EFOpenError);
}

TEST(PlatformTest, FifoIsRefusedWithoutWaiting_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "FIFOs are POSIX";
    TTempDir dir;
    const std::string path = dir.PathOf("mod.h5u");
    ASSERT_EQ(std::system(("mkfifo '" + path + "'").c_str()), 0);
    EXPECT_THROW(Os().OpenRead(path, TShareMode::shDenyNone), EFOpenError);
    EXPECT_FALSE(Os().FileVersionBlock(path).IsOk());
}

// The file's bytes, waiting up to five seconds for it to appear; empty when it never does.
std::string AwaitedFile(const std::string& path) {
    for (int waited = 0; waited < 5000; waited += 20) {
        std::ifstream file(path, std::ios::binary);
        if (file) return std::string(std::istreambuf_iterator<char>(file), {});
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return "";
}

TEST(PlatformTest, StartedProgramRunsInItsFolderUnwaited_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "the program is a POSIX shell";
    TTempDir dir;
    const std::string folder = dir.MakeFolder("bin");
    // It goes on only once the test has seen the start return, and gives up after ten seconds.
    const std::string script =
        "i=0; while [ ! -e go ] && [ $i -lt 500 ]; do sleep 0.02; i=$((i+1)); done; "
        "{ pwd; echo \"$ROT_ADDED|$HOME\"; } > ran.tmp; mv ran.tmp ran";
    ASSERT_TRUE(
        Os().Processes()
            .StartProgram({"sh", "-c", script}, folder, {{"ROT_ADDED", "a b"}, {"HOME", "/h"}})
            .IsOk());
    dir.WriteFile("bin/go", "");
    // The variables added are set, one already there replaced.
    EXPECT_EQ(AwaitedFile(dir.PathOf("bin/ran")), Os().RealPath(folder) + "\na b|/h\n");
}

TEST(PlatformTest, ProgramThatCannotStartIsAFailure_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "a POSIX search of the PATH";
    TTempDir dir;
    const TStatus missing =
        Os().Processes().StartProgram({dir.PathOf("no-such-program")}, dir.Path(), {});
    EXPECT_EQ(missing.Code(), errFileNotFound);
    const TStatus noFolder =
        Os().Processes().StartProgram({"true"}, dir.PathOf("no-such-folder"), {});
    EXPECT_FALSE(noFolder.IsOk());
}

#ifndef _WIN32
// A socket bound at path for the object's life.
class TBoundSocket {
  public:
    explicit TBoundSocket(const std::string& path) : FFd(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        FBound =
            FFd >= 0 && ::bind(FFd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    TBoundSocket(const TBoundSocket&) = delete;
    TBoundSocket& operator=(const TBoundSocket&) = delete;
    ~TBoundSocket() {
        if (FFd >= 0) ::close(FFd);
    }
    bool Bound() const { return FBound; }

  private:
    int FFd;
    bool FBound = false;
};

TEST(PlatformTest, SpecialFilesAreNotRegularFiles_Linux) {
    TTempDir dir;
    const std::string fifo = dir.PathOf("fifo.h5u");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = dir.PathOf("device.pak");
    ASSERT_EQ(::symlink("/dev/null", device.c_str()), 0);
    const std::string socket = dir.PathOf("socket.h5m");
    const TBoundSocket bound(socket);
    ASSERT_TRUE(bound.Bound());
    for (const std::string& path : {fifo, device, socket}) {
        try {
            Os().OpenRead(path, TShareMode::shDenyNone);
            ADD_FAILURE() << path << " opened";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(), "Cannot open file \"" + path + "\". Not a regular file");
        }
        const TResult<TFixedFileInfo> block = Os().FileVersionBlock(path);
        EXPECT_EQ(Os().SystemErrorMessage(block.Status().Code()), "Not a regular file") << path;
    }
}

TEST(PlatformTest, MissingPathsAreMissingAtAnyDepth_Linux) {
    TTempDir dir;
    dir.WriteFile("file.txt", "text");
    struct {
        const char* Path;
        uint32_t Code;
    } const cases[] = {
        {"none", errFileNotFound},
        {"none/deeper", errPathNotFound},
        {"none/deeper/still", errPathNotFound},
        {"file.txt/inside", errPathNotFound},
    };
    for (const auto& row : cases) {
        const std::string path = dir.PathOf(row.Path);
        const TResult<TFileAttributes> attributes = Os().FileAttributes(path);
        EXPECT_EQ(attributes.Status().Code(), row.Code) << row.Path;
        EXPECT_EQ(Os().SystemErrorMessage(attributes.Status().Code()), "No such file or directory")
            << row.Path;
        try {
            Os().OpenRead(path, TShareMode::shDenyNone);
            ADD_FAILURE() << row.Path << " opened";
        } catch (const EFOpenError& error) {
            EXPECT_EQ(error.Message(),
                      "Cannot open file \"" + path + "\". No such file or directory");
        }
    }
    // Only a file where a folder is wanted is "not a directory".
    EXPECT_EQ(Os().SystemErrorMessage(errDirectoryName), "Not a directory");
}
#endif

TEST(PlatformTest, SystemErrorTextHasNoTrailingBlanksOrStop) {
    for (uint32_t code : {errFileNotFound, errPathNotFound, errAccessDenied, errSharingViolation}) {
        const std::string text = Os().SystemErrorMessage(code);
        ASSERT_FALSE(text.empty()) << code;
        EXPECT_NE(text.back(), '.') << code;
        EXPECT_GT(static_cast<unsigned char>(text.back()), ' ') << code;
    }
}

TEST(PlatformTest, ExpandedPathIsFull) {
    const std::string full = Os().ExpandFileName("some-file.pak");
    EXPECT_TRUE(Os().IsFullPath(full)) << full;
    EXPECT_FALSE(Os().IsFullPath("some-file.pak"));
    EXPECT_EQ(Os().ExpandFileName(full), full);
}

TEST(PlatformTest, FullPathTest_Windows) {
    if (!IsWindowsBuild) GTEST_SKIP() << "drive letters and share paths are Windows paths";
    struct {
        const char* Path;
        bool Full;
    } const cases[] = {
        {"C:\\Games\\data\\texts.pak", true},
        {"\\\\server\\share\\texts.pak", true},
        {"C:texts.pak", true},
        {"data\\texts.pak", false},
        {"\\data\\texts.pak", false},
        {"", false},
    };
    for (const auto& row : cases) EXPECT_EQ(Os().IsFullPath(row.Path), row.Full) << row.Path;
}

TEST(PlatformTest, FullPathTest_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "POSIX paths";
    struct {
        const char* Path;
        bool Full;
    } const cases[] = {
        {"/games/data/texts.pak", true},
        {"data/texts.pak", false},
        {"C:\\Games\\texts.pak", false},
        {"", false},
    };
    for (const auto& row : cases) EXPECT_EQ(Os().IsFullPath(row.Path), row.Full) << row.Path;
}

TEST(PlatformTest, ExclusiveHoldRefusesAnotherOpen_Windows) {
    if (!IsWindowsBuild) GTEST_SKIP() << "POSIX has no share modes";
    TTempDir dir;
    const std::string path = dir.WriteFile("held.zip", "PK");
    auto held = Os().OpenRead(path, TShareMode::shExclusive);
    EXPECT_THROW(Os().OpenRead(path, TShareMode::shDenyNone), EFOpenError);
    held.reset();
    EXPECT_NO_THROW(Os().OpenRead(path, TShareMode::shDenyNone));
}

TEST(PlatformTest, CodePages) {
    if (IsWindowsBuild) {
        // The tests run under a Russian locale.
        EXPECT_EQ(Os().AnsiCodePage(), 1251u);
    } else {
        EXPECT_EQ(Os().AnsiCodePage(), 65001u);
    }
    EXPECT_EQ(Os().OemCodePage(), 866u);
}

TEST(PlatformTest, OemTextBecomesUtf8) {
    // "Привет, Ёж!" in code page 866, the OEM code page of the tests' locale.
    EXPECT_EQ(Os().OemToUtf8("\x8f\xe0\xa8\xa2\xa5\xe2, \xf0\xa6!"), "Привет, Ёж!");
}

TEST(PlatformTest, AnsiTextBecomesUtf8) {
    if (IsWindowsBuild) {
        // "Мод" in code page 1251, the ANSI code page of the tests' locale.
        EXPECT_EQ(Os().AnsiToUtf8("\xcc\xee\xe4.pak"), "Мод.pak");
    } else {
        // The ANSI code page is UTF-8: bytes pass as they are, valid or not.
        EXPECT_EQ(Os().AnsiToUtf8("Мод.pak"), "Мод.pak");
        EXPECT_EQ(Os().AnsiToUtf8("\xcc\xee\xe4"), "\xcc\xee\xe4");
    }
}

TEST(PlatformTest, NarrowLiteralsAreUtf8OnEveryBuild) {
    const std::string text = "Проверка";
    EXPECT_EQ(text, "\xd0\x9f\xd1\x80\xd0\xbe\xd0\xb2\xd0\xb5\xd1\x80\xd0\xba\xd0\xb0");
}

TEST(PlatformTest, RuntimeErrorTexts) {
    EXPECT_STREQ(EReadError().what(), "Stream read error");
    EXPECT_STREQ(EListError(7).what(), "List index out of bounds (7)");
    EXPECT_STREQ(EAssertionFailed("Assertion failure", "UDirFileListBuilder", 26).what(),
                 "Assertion failure (UDirFileListBuilder, line 26)");
}

TEST(PlatformTest, CaseIsIgnoredForLatinAndCyrillicLetters) {
    struct {
        const char* A;
        const char* B;
        bool Same;
    } const cases[] = {
        {"GameMechanics", "gamemechanics", true},
        {"Текстуры", "ТЕКСТУРЫ", true},
        {"Ёжик", "ёЖИК", true},
        {"Текстуры", "Текстура", false},
        {"maps", "maps ", false},
        {"", "", true},
    };
    for (const auto& row : cases) {
        EXPECT_EQ(Os().SameTextIgnoreCase(row.A, row.B), row.Same) << row.A << " " << row.B;
        EXPECT_EQ(Os().CompareTextIgnoreCase(row.A, row.B) == 0, row.Same) << row.A;
        // The order is the same either way round.
        EXPECT_EQ(Os().CompareTextIgnoreCase(row.A, row.B) < 0,
                  Os().CompareTextIgnoreCase(row.B, row.A) > 0)
            << row.A;
    }
}

TEST(PlatformTest, EndsWithComparesTheTail) {
    EXPECT_TRUE(Os().EndsTextIgnoreCase("D:\\Games\\USERMODS", "\\UserMODs"));
    EXPECT_TRUE(Os().EndsTextIgnoreCase("Моды\\ТЕКСТ", "текст"));
    EXPECT_FALSE(Os().EndsTextIgnoreCase("bin", "\\bin"));
    EXPECT_FALSE(Os().EndsTextIgnoreCase("anything", ""));
}

TEST(PlatformTest, EndsWithNeverStartsInsideACharacter) {
    // "ж" is D0 B6 in UTF-8; a tail of one byte would begin on its second byte.
    EXPECT_FALSE(Os().EndsTextIgnoreCase("ж", "\xb6"));
    EXPECT_TRUE(Os().EndsTextIgnoreCase("Моды\\ёж", "Ж"));
}

TEST(PlatformTest, InvalidBytesCompareAsThemselves_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "Windows compares UTF-16, where no byte stands alone";
    EXPECT_TRUE(Os().SameTextIgnoreCase("\xff", "\xff")) << "invalid bytes equal themselves";
    EXPECT_FALSE(Os().SameTextIgnoreCase("\xff", "\xfe"));
}

TEST(PlatformTest, MalformedUtf8ComparesAsItsBytes_Linux) {
    if (IsWindowsBuild) GTEST_SKIP() << "a single-byte code page decodes nothing";
    // Each malformed form would decode to the text beside it if it were taken for UTF-8.
    struct {
        const char* Name;
        const char* Malformed;
        const char* LooksLike;
    } const cases[] = {
        {"overlong G in three bytes",
         "\xE0\x81\x87"
         "ameMechanics",
         "gamemechanics"},
        {"overlong G in four bytes", "\xF0\x80\x81\x87", "g"},
        {"overlong zhe in three bytes", "\xE0\x90\xB6", "Ж"},
        {"above U+10FFFF, where invalid bytes are counted", "\xF4\x90\x83\xB4", "\xF4"},
        {"a surrogate half", "\xED\xA0\x80", "\xED"},
    };
    for (const auto& row : cases) {
        EXPECT_FALSE(Os().SameTextIgnoreCase(row.Malformed, row.LooksLike)) << row.Name;
        EXPECT_NE(Os().CompareTextIgnoreCase(row.Malformed, row.LooksLike), 0) << row.Name;
        EXPECT_TRUE(Os().SameTextIgnoreCase(row.Malformed, row.Malformed)) << row.Name;
        EXPECT_GT(Os().CompareTextIgnoreCase(row.Malformed, "\xF4\x8F\xBF\xBF"), 0)
            << row.Name << ": invalid bytes sort after the highest character";
    }
    // The shortest forms around the limits are still characters.
    EXPECT_TRUE(Os().SameTextIgnoreCase("\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"));
    EXPECT_TRUE(Os().SameTextIgnoreCase("\xE0\xA0\x80", "\xE0\xA0\x80"));
    EXPECT_TRUE(Os().SameTextIgnoreCase("\xD0\x96", "ж"));
}

TEST(PlatformTest, FolderSearchListsEveryEntry) {
    TTempDir dir;
    dir.WriteFile("folder/a.pak", "a");
    dir.WriteFile("folder/.hidden", "h");
    dir.MakeFolder("folder/sub");
    const auto found = Os().FindFirst(dir.PathOf("folder") + Os().PathDelimiter() + "*");
    ASSERT_TRUE(found.IsOk()) << found.Status().Code();
    TFolderSearch& search = *found.Value();
    std::map<std::string, bool> seen;
    TStatus next;
    for (; next.IsOk(); next = search.Next()) {
        seen[search.Current().Name] = (search.Current().Attributes & faDirectory) != 0;
    }
    EXPECT_EQ(next.Code(), errNoMoreFiles);
    for (const auto& [name, folder] :
         std::map<std::string, bool>{{"a.pak", false}, {".hidden", false}, {"sub", true}}) {
        ASSERT_EQ(seen.count(name), 1u) << name;
        EXPECT_EQ(seen[name], folder) << name;
    }

    const auto single = Os().FindFirst(dir.PathOf("folder/a.pak"));
    ASSERT_TRUE(single.IsOk());
    EXPECT_EQ(single.Value()->Current().Name, "a.pak");
    const auto none = Os().FindFirst(dir.PathOf("none") + Os().PathDelimiter() + "*");
    EXPECT_FALSE(none.IsOk());
    EXPECT_EQ(none.Status().Code(), errPathNotFound);
}

#ifndef _WIN32
// The listing's own entry type decides most entries; a link is still judged by what it names.
TEST(PlatformTest, FolderSearchTellsFoldersThroughLinks) {
    TTempDir dir;
    dir.WriteFile("folder/file.pak", "a");
    dir.MakeFolder("folder/sub");
    ASSERT_EQ(::symlink(dir.PathOf("folder/sub").c_str(), dir.PathOf("folder/to-sub").c_str()), 0);
    ASSERT_EQ(
        ::symlink(dir.PathOf("folder/file.pak").c_str(), dir.PathOf("folder/to-file.pak").c_str()),
        0);
    ASSERT_EQ(::symlink(dir.PathOf("nowhere").c_str(), dir.PathOf("folder/dangling").c_str()), 0);
    const auto found = Os().FindFirst(dir.PathOf("folder") + "/*");
    ASSERT_TRUE(found.IsOk()) << found.Status().Code();
    TFolderSearch& search = *found.Value();
    std::map<std::string, bool> seen;
    do {
        seen[search.Current().Name] = (search.Current().Attributes & faDirectory) != 0;
    } while (search.Next().IsOk());
    EXPECT_EQ(seen, (std::map<std::string, bool>{{".", true},
                                                 {"..", true},
                                                 {"dangling", false},
                                                 {"file.pak", false},
                                                 {"sub", true},
                                                 {"to-file.pak", false},
                                                 {"to-sub", true}}));
}

// Read-only is the file's own mark, as on Windows, whoever asks: root is no exception.
TEST(PlatformTest, ReadOnlyIsAFileWithoutWriteBits) {
    TTempDir dir;
    const std::string locked = dir.WriteFile("locked.pak", "a");
    const std::string open = dir.WriteFile("open.pak", "a");
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(open.c_str(), 0644), 0);
    EXPECT_NE(Os().FileAttributes(locked)->Attributes & faReadOnly, 0u);
    EXPECT_EQ(Os().FileAttributes(open)->Attributes & faReadOnly, 0u);
}
#endif

}  // namespace
