#include "tests/writer/WriterFixture.h"

#include <fstream>
#include <iterator>

#include "game/InstallationLayout.h"
#include "tests/support/InstallationRootOf.h"

namespace {

class TFaultJournal : public TJournalWriter {
  public:
    TFaultJournal(TFaultPlatform& owner, std::unique_ptr<TJournalWriter> target)
        : FOwner(owner), FTarget(std::move(target)) {}
    TStatus Append(std::string_view text) override {
        FOwner.Steps.push_back("append");
        if (++FOwner.Appends == FOwner.FailAppendAt) return TStatus(errDiskFull);
        const TStatus status = FTarget->Append(text);
        if (FOwner.Appends == FOwner.CrashAfterAppendAt) throw TCrash();
        return status;
    }

  private:
    TFaultPlatform& FOwner;
    std::unique_ptr<TJournalWriter> FTarget;
};

}  // namespace

TResult<TEntryStatus> TFaultPlatform::EntryStatus(const std::string& path) {
    Call();
    TResult<TEntryStatus> status = TPlatformWrapper::EntryStatus(path);
    if (status.IsOk() && path == OtherVolume) status.Value().Volume += 1;
    if (status.IsOk() && path == OtherKind) status.Value().Kind = TEntryKind::ekOther;
    return status;
}

TStatus TFaultPlatform::RemoveEmptyFolderIn(TPinnedFolder& folder, const std::string& name) {
    Call();
    if (folder.Path() + PathDelimiter() + name == KeepFolder) return TStatus(errAccessDenied);
    return TPlatformWrapper::RemoveEmptyFolderIn(folder, name);
}

TStatus TFaultPlatform::PathLengthStatus(const std::string& path, bool folder) {
    if (path == LongPath) return TStatus(errFilenameTooLong);
    return TPlatformWrapper::PathLengthStatus(path, folder);
}

TStatus TFaultPlatform::MoveNoReplaceIn(TPinnedFolder& from, const std::string& name,
                                        TPinnedFolder& to, const std::string& toName) {
    Call();
    Steps.push_back("move");
    const std::string source = from.Path() + PathDelimiter() + name;
    const std::string target = to.Path() + PathDelimiter() + toName;
    if (BeforeMove) BeforeMove(source, target);
    if (++Moves == FailMoveAt) return TStatus(errSharingViolation);
    if (Moves == CrashInMoveAt) {
        fs::create_hard_link(Native(source), Native(target));
        throw TCrash();
    }
    const TStatus status = TPlatformWrapper::MoveNoReplaceIn(from, name, to, toName);
    if (Moves == CrashAfterMoveAt) throw TCrash();
    return status;
}

TStatus TFaultPlatform::ProbeFolderWritable(const std::string& folder) {
    if (folder == DenyFolder) return TStatus(errAccessDenied);
    return TPlatformWrapper::ProbeFolderWritable(folder);
}

TResult<std::unique_ptr<TJournalWriter>> TFaultPlatform::OpenJournalIn(TPinnedFolder& folder,
                                                                       const std::string& name) {
    Call();
    if (BeforeJournal) BeforeJournal();
    auto journal = TPlatformWrapper::OpenJournalIn(folder, name);
    if (!journal.IsOk()) return journal;
    return std::unique_ptr<TJournalWriter>(
        std::make_unique<TFaultJournal>(*this, std::move(journal.Value())));
}

TStatus TFaultPlatform::FlushPinned(TPinnedFolder& folder) {
    Call();
    Steps.push_back("flush");
    if (++Flushes == FailFlushAt) return TStatus(errWriteProtect);
    return TPlatformWrapper::FlushPinned(folder);
}

TResult<TEntryStatus> TFaultPlatform::EntryStatusIn(TPinnedFolder& folder,
                                                    const std::string& name) {
    Call();
    TResult<TEntryStatus> status = TPlatformWrapper::EntryStatusIn(folder, name);
    if (status.IsOk() && folder.Path() + PathDelimiter() + name == OtherKind)
        status.Value().Kind = TEntryKind::ekOther;
    return status;
}

TResult<std::unique_ptr<TFolderSearch>> TFaultPlatform::FindFirst(const std::string& pattern) {
    Call();
    return TPlatformWrapper::FindFirst(pattern);
}

TResult<std::unique_ptr<TPinnedFolder>> TFaultPlatform::PinFolder(const std::string& path) {
    Call();
    return TPlatformWrapper::PinFolder(path);
}

TResult<std::unique_ptr<TPinnedFolder>> TFaultPlatform::PinFolderIn(TPinnedFolder& folder,
                                                                    const std::string& name) {
    Call();
    return TPlatformWrapper::PinFolderIn(folder, name);
}

TResult<std::unique_ptr<TPinnedFolder>> TFaultPlatform::CreateFolderIn(TPinnedFolder& folder,
                                                                       const std::string& name) {
    Call();
    return TPlatformWrapper::CreateFolderIn(folder, name);
}

TResult<std::unique_ptr<TFileLock>> TFaultPlatform::LockFileIn(TPinnedFolder& folder,
                                                               const std::string& name) {
    Call();
    return TPlatformWrapper::LockFileIn(folder, name);
}

bool TCollect::Complained(const std::string& text) const {
    for (const std::string& line : Complaints) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

std::map<std::string, std::string> Tree(const std::string& root) {
    std::map<std::string, std::string> tree;
    for (const auto& entry : fs::recursive_directory_iterator(Native(root))) {
        const std::string name =
            Utf8(entry.path().lexically_relative(Native(root)).generic_u8string());
        if (name.rfind(std::string(SetAsideFolderName), 0) == 0) continue;
        if (entry.is_symlink()) {
            tree[name] = "-> " + Utf8(fs::read_symlink(entry.path()));
        } else if (entry.is_directory()) {
            tree[name + "/"] = "";
        } else {
            std::ifstream in(entry.path(), std::ios::binary);
            tree[name] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    return tree;
}

bool StoreExists(const std::string& root) {
    return fs::exists(fs::symlink_status(Native(root) / Native(std::string(SetAsideFolderName))));
}

std::string LastSet(const std::string& root) {
    const fs::path store = Native(root) / Native(std::string(SetAsideFolderName));
    std::string last;
    if (!fs::is_directory(store)) return last;
    for (const auto& entry : fs::directory_iterator(store)) {
        if (entry.is_directory() && Utf8(entry.path()) > last) last = Utf8(entry.path());
    }
    return last;
}

bool SetAside(const std::string& root, const std::vector<TSetAsideFile>& plan, TPlatform& platform,
              TCollect& output) {
    auto lock = TSetAsideLock::Take(InstallationRootOf(root), platform, lgEnglish, output);
    return lock && SetAsideFiles(*lock, plan, platform, lgEnglish, output);
}

bool Restore(const std::string& root, TPlatform& platform, TCollect& output) {
    auto lock = TSetAsideLock::Take(InstallationRootOf(root), platform, lgEnglish, output);
    return lock && RestoreLastSet(*lock, platform, lgEnglish, output);
}

void WriterTest::SetUp() {
    FDir.WriteFile("data/data.pak", "official");
    FDir.WriteFile("data/texts.pak", "official texts");
    FDir.WriteFile("data/Mod.pak", "mod in data");
    FDir.WriteFile("UserMODs/RoT_MOD.h5u", "rot");
    FDir.WriteFile("UserMODs/A.h5u", "a");
    FDir.WriteFile("UserMODs/Ваш мод.h5u", "cyrillic");
    FDir.WriteFile("UserMODs/模组.h5u", "cjk");
    FDir.WriteFile("UserMODs/Old/inner.h5u", "inner");
    FDir.WriteFile("Maps/Realm_of_Tirash.h5m", "map");
    FDir.WriteFile("Maps/Big.h5m", "map mod");
    FDir.WriteFile("UserCampaigns/C.h5c", "campaign");
    FDir.WriteFile("bin/Outside.pak", "outside");
    // What a check of this tree plans: its official archives, RoT's file, the archive in a
    // subfolder, the folder, the unlisted campaign and the file outside the scanned folders stay.
    Offend(DataFolder, "Mod.pak");
    Offend(UserModsFolder, "A.h5u");
    Offend(UserModsFolder, "Ваш мод.h5u");
    Offend(UserModsFolder, "模组.h5u");
    Offend(MapsFolder, "Big.h5m");
    Original = Tree(FDir.Path());
}

void WriterTest::Offend(std::string_view folder, const std::string& name) {
    Offending.emplace_back(folder, name);
}

std::vector<TSetAsideFile> WriterTest::Plan() {
    std::vector<TSetAsideFile> plan;
    for (const auto& [folder, name] : Offending) {
        const std::string folderPath = InstallationFolder(Os, FDir.Path(), folder);
        const std::string path = Os.AppendName(folderPath, name);
        const TResult<TEntryStatus> judged = Os.EntryStatus(path);
        EXPECT_TRUE(judged.IsOk()) << path;
        if (!judged.IsOk()) continue;
        const std::string onDisk = folderPath.substr(folderPath.rfind(Os.PathDelimiter()) + 1);
        plan.push_back({path, onDisk, name, judged.Value()});
    }
    return plan;
}

void WriterTest::ExpectRestored() {
    TCollect output;
    EXPECT_TRUE(Restore(FDir.Path(), TPlatform::Default(), output))
        << ::testing::PrintToString(output.Complaints);
    EXPECT_EQ(Tree(FDir.Path()), Original);
    EXPECT_FALSE(StoreExists(FDir.Path()));
}

void WriterTest::ExpectSetAside() {
    auto expected = Original;
    for (const char* moved : {"data/Mod.pak", "UserMODs/A.h5u", "UserMODs/Ваш мод.h5u",
                              "UserMODs/模组.h5u", "Maps/Big.h5m"}) {
        expected.erase(moved);
    }
    EXPECT_EQ(Tree(FDir.Path()), expected);
}
