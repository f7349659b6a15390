// The platform's writing calls on real files: a move never replaces, the lock is exclusive and
// goes with its holder, and nothing that opens or inspects a path follows a link at its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/PlatformWrites.h"
#include "tests/support/TempDir.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Read(const std::string& path) {
    std::ifstream in(Native(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class PlatformWritesTest : public ::testing::Test {
  protected:
    TPlatform& Os = TPlatform::Default();
    TPlatformWrites Writes{Os};
    TTempDir Dir;
};

TEST_F(PlatformWritesTest, AMoveNeverReplaces) {
    const std::string a = Dir.WriteFile("a.h5u", "a");
    const std::string b = Dir.WriteFile("b.h5u", "b");
    EXPECT_EQ(Writes.MoveFileNoReplace(a, b).Code(), errAlreadyExists);
    EXPECT_EQ(Read(a), "a");
    EXPECT_EQ(Read(b), "b");
    const std::string c = Dir.PathOf("c.h5u");
    EXPECT_TRUE(Writes.MoveFileNoReplace(a, c).IsOk());
    EXPECT_FALSE(fs::exists(Native(a)));
    EXPECT_EQ(Read(c), "a");
}

TEST_F(PlatformWritesTest, TheLockIsExclusiveAndGoesWithItsHolder) {
    const std::string path = Dir.PathOf("lock");
    auto held = Writes.LockFile(path);
    ASSERT_TRUE(held.IsOk());
    EXPECT_EQ(Writes.LockFile(path).Status().Code(), errLockViolation);
    held.Value().reset();
    EXPECT_TRUE(Writes.LockFile(path).IsOk());
}

#ifndef _WIN32
TEST_F(PlatformWritesTest, TheLockDiesWithItsProcess_Posix) {
    const std::string path = Dir.PathOf("lock");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto lock = Writes.LockFile(path);
        const char byte = lock.IsOk() ? 'y' : 'n';
        (void)!::write(ready[1], &byte, 1);
        ::pause();
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    EXPECT_EQ(byte, 'y');
    EXPECT_EQ(Writes.LockFile(path).Status().Code(), errLockViolation);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_TRUE(Writes.LockFile(path).IsOk());
}
#endif

TEST_F(PlatformWritesTest, AJournalIsNewAndItsTextReachesTheFile) {
    const std::string path = Dir.PathOf("journal.txt");
    auto journal = Writes.OpenJournal(path);
    ASSERT_TRUE(journal.IsOk());
    EXPECT_TRUE(journal.Value()->Append("one\ntwo\n").IsOk());
    EXPECT_TRUE(journal.Value()->Append("three\n").IsOk());
    EXPECT_EQ(Read(path), "one\ntwo\nthree\n");
    EXPECT_EQ(Writes.OpenJournal(path).Status().Code(), errAlreadyExists);
    EXPECT_TRUE(Writes.FlushFolder(Dir.Path()).IsOk());
    EXPECT_FALSE(Writes.FlushFolder(Dir.PathOf("missing")).IsOk());
}

TEST_F(PlatformWritesTest, EntriesAreTheirOwnKindAndIdentity) {
    const std::string file = Dir.WriteFile("a.h5u", "abc");
    const auto a = Os.EntryStatus(file);
    ASSERT_TRUE(a.IsOk());
    EXPECT_EQ(a->Kind, TEntryKind::ekFile);
    EXPECT_EQ(a->Size, 3);
    EXPECT_EQ(Os.EntryStatus(Dir.Path())->Kind, TEntryKind::ekFolder);
    EXPECT_TRUE(Os.EntryStatus(Dir.PathOf("missing")).Status().IsNotFound());
    fs::create_hard_link(Native(file), Native(Dir.PathOf("b.h5u")));
    const auto b = Os.EntryStatus(Dir.PathOf("b.h5u"));
    EXPECT_TRUE(b->IsSameFile(a.Value()));
    EXPECT_TRUE(b->IsUnchanged(a.Value()));
    EXPECT_FALSE(Os.EntryStatus(Dir.WriteFile("c.h5u", "abc"))->IsSameFile(a.Value()));
    EXPECT_TRUE(Writes.ProbeMovable(file).IsOk());
    EXPECT_FALSE(Writes.ProbeMovable(Dir.PathOf("missing")).IsOk());
}

#ifdef _WIN32
// A running game holds its archives open without letting them be deleted.
TEST_F(PlatformWritesTest, AFileHeldOpenIsNotMovable_Windows) {
    const std::string file = Dir.WriteFile("held.h5u", "held");
    {
        const auto held = Os.OpenRead(file, TShareMode::shExclusive);
        EXPECT_EQ(Writes.ProbeMovable(file).Code(), errSharingViolation);
    }
    EXPECT_TRUE(Writes.ProbeMovable(file).IsOk());
}
#endif

TEST_F(PlatformWritesTest, NoOpenFollowsALink) {
    const std::string target = Dir.WriteFile("target.txt", "someone else's");
    const std::string link = Dir.PathOf("link");
    std::error_code error;
    fs::create_symlink(Native(target), Native(link), error);
    if (error || !fs::is_symlink(fs::symlink_status(Native(link)))) GTEST_SKIP() << "no links";
    EXPECT_EQ(Os.EntryStatus(link)->Kind, TEntryKind::ekLink);
    EXPECT_EQ(Os.OpenReadNoFollow(link).Status().Code(), errCantResolve);
    EXPECT_TRUE(Os.OpenReadNoFollow(target).IsOk());
    EXPECT_FALSE(Writes.LockFile(link).IsOk());
    EXPECT_FALSE(Writes.OpenJournal(link).IsOk());
    EXPECT_EQ(Read(target), "someone else's");
}

TEST_F(PlatformWritesTest, APathTooLongIsSaid) {
    EXPECT_TRUE(Os.PathLengthStatus(Dir.PathOf("short"), false).IsOk());
    const std::string longPath = Dir.Path() + std::string(5000, 'x');
    EXPECT_EQ(Os.PathLengthStatus(longPath, false).Code(), errFilenameTooLong);
}

}  // namespace
