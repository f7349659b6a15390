#include "checker/URoTChecker.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <new>

#include "archive/AbExcept.h"
#include "archive/AbZipKit.h"
#include "archive/AbZipTyp.h"
#include "archive/InnerArchive.h"
#include "checker/EntryName.h"
#include "checker/UDirFileListBuilder.h"
#include "platform/AsciiCase.h"
#include "platform/RuntimeErrors.h"

namespace {

// Whether text, lower-cased, is lowered byte for byte; spares a copy of every entry's name.
bool EqualsLowered(std::string_view text, std::string_view lowered) {
    if (text.size() != lowered.size()) return false;
    // Names of one length mostly differ at their ends ("Folder12", "Folder13").
    if (!text.empty() && LowerAscii(text.back()) != lowered.back()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (LowerAscii(text[i]) != lowered[i]) return false;
    }
    return true;
}

// A copy of the bytes of one name, taken once an entry: a plain copy into room kept, where a
// string's assignment weighs overlap and growth each time.
class TLastBytes {
  public:
    bool Holds(std::string_view bytes) const {
        return bytes.size() == FSize && std::memcmp(bytes.data(), FRoom.data(), FSize) == 0;
    }
    void Take(std::string_view bytes) {
        if (bytes.size() > FRoom.size()) FRoom.resize(bytes.size());
        std::memcpy(FRoom.data(), bytes.data(), bytes.size());
        FSize = bytes.size();
    }

  private:
    std::string FRoom;
    size_t FSize = 0;
};

// Whether name's top-level name is one of ExemptNames.
bool IsExemptName(std::string_view name) {
    const std::string_view first = TopLevelName(name);
    return std::any_of(ExemptNames.begin(), ExemptNames.end(),
                       [&](std::string_view exempt) { return EqualsLowered(first, exempt); });
}

// As the platform's comparison with "/" tells it; a letter or digit, the usual last character,
// is no slash in any case, so it spares the platform's call.
bool EndsWithSlash(TPlatform& platform, std::string_view entry) {
    if (entry.empty()) return false;
    const char last = entry.back();
    if (last == '/') return true;
    const bool alphanumeric = (last >= 'a' && last <= 'z') || (last >= 'A' && last <= 'Z') ||
                              (last >= '0' && last <= '9');
    return !alphanumeric && platform.EndsTextIgnoreCase(entry, "/");
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool IsAsciiAlphanumeric(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether name ends with ending, ASCII letters compared in either case.
bool EndsWithAscii(std::string_view name, std::string_view ending) {
    if (name.size() < ending.size()) return false;
    const std::string_view tail = name.substr(name.size() - ending.size());
    for (size_t i = 0; i < ending.size(); ++i) {
        if (LowerAscii(tail[i]) != ending[i]) return false;
    }
    return true;
}

// An archive the game loads, by its name's ending.
bool IsGameArchiveName(std::string_view name) {
    return std::any_of(ArchiveExtensions.begin(), ArchiveExtensions.end(),
                       [&](std::string_view extension) { return EndsWithAscii(name, extension); });
}

// A download packed inside a download.
bool IsDownloadName(std::string_view name) { return EndsWithAscii(name, ".zip"); }

// Between a download's path and the name of an archive it holds.
constexpr std::string_view InsideMark = " \xE2\x96\xB8 ";  // " ▸ "

std::string TrimBlanks(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// What a failure to read an archive comes to for a player.
TReadFault ReadFaultOf(const std::exception& error) {
    if (const auto* archiveError = dynamic_cast<const EAbException*>(&error))
        return archiveError->ErrorCode() == AbZipInvalid ? rfNotArchive : rfOther;
    return dynamic_cast<const EReadError*>(&error) != nullptr ? rfCutShort : rfOther;
}

// How the listing of one archive ended.
struct TListing {
    enum TState {
        lsListed,      // every entry visited; also when no file is under the path
        lsStopped,     // the visitor stopped early
        lsCannotOpen,  // the system refused to open the file; Error is its text
        lsNotZip,      // not readable as a ZIP archive; Error is the archive error's text
        lsCannotRead,  // its directory is too large, or memory ran out; Error says which
    } State = lsListed;
    std::string Error;
    TReadFault Fault = rfOther;  // with lsNotZip
    int Entries = 0;
    // The records the end records count (the Zip64 end record's where there is one); -1 when
    // none was read.
    int64_t Counted = -1;
    // The file's first four bytes, which tell another archive format.
    uint32_t LeadingBytes = 0;
};

}  // namespace

// Where the entries of one archive come from: a file, through a browser, or an entry of an
// archive held open, read in memory.
class TArchiveSource {
  public:
    virtual ~TArchiveSource() = default;
    // Loads the directory, raising as the browser does.
    virtual void Open() = 0;
    // The archive loaded, or attached when the load failed; null when there was none to open.
    virtual TAbZipArchive* Archive() = 0;
    // Lets the archive go once every entry was visited.
    virtual void Close() {}
};

namespace {

// A file through a browser of its own; after an early stop the browser lets the archive go
// without closing it. With visit, the entries are visited in place and none is listed.
class TFileSource final : public TArchiveSource {
  public:
    TFileSource(TPlatform& platform, const std::string& path, TAbEntryVisitor visit = {})
        : FKit(platform), FPath(path) {
        FKit.OnVisitEntry = std::move(visit);
    }
    void Open() override {
        PrepareKit(FKit);
        FKit.SetFileName(FPath);
    }
    TAbZipArchive* Archive() override {
        return dynamic_cast<TAbZipArchive*>(FKit.CurrentArchive());
    }
    void Close() override { FKit.Close(); }

  private:
    TAbZipKit FKit;
    const std::string& FPath;
};

// An entry of an archive held open, read as an archive of its own without touching the disk.
class TInsideSource final : public TArchiveSource {
  public:
    TInsideSource(TAbZipArchive& outer, int index, const std::string& name, TPlatform& platform)
        : FOuter(outer), FIndex(index), FName(name), FPlatform(platform) {}
    void Open() override {
        FArchive = std::make_unique<TAbZipArchive>(
            OpenInnerArchive(FOuter, FOuter.ItemAt(FIndex), FPlatform), FName, FPlatform);
        FArchive->LoadDirectory();
    }
    TAbZipArchive* Archive() override { return FArchive.get(); }

  private:
    TAbZipArchive& FOuter;
    int FIndex;
    const std::string& FName;
    TPlatform& FPlatform;
    std::unique_ptr<TAbZipArchive> FArchive;
};

// Hands visit every entry name of source's archive, in index order, until it answers false;
// when it never does, hands the archive, still open, to whileOpen. Errors are told in language.
template <typename TVisit, typename TWhileOpen>
TListing ListSource(TArchiveSource& source, TPlatform& platform, TLanguage language, TVisit&& visit,
                    TWhileOpen&& whileOpen) {
    TListing listing;
    try {
        source.Open();
        TAbZipArchive* zip = source.Archive();
        listing.Entries = zip != nullptr ? zip->EntriesRead() : 0;
        if (zip != nullptr) listing.Counted = static_cast<int64_t>(zip->CountedEntries());
        if (zip != nullptr &&
            !zip->ForEachItem([&](const TAbArchiveItem& item) { return visit(item.FileName()); })) {
            listing.State = TListing::lsStopped;
            return listing;
        }
        if (zip != nullptr) whileOpen(*zip);
        source.Close();
    } catch (const std::bad_alloc&) {
        // The browser has let its memory go by now; the archive alone is lost, named.
        listing.State = TListing::lsCannotRead;
        listing.Error = OutOfMemoryText(language);
    } catch (const EAbDirectoryTooLarge& error) {
        listing.State = TListing::lsCannotRead;
        listing.Error = DirectoryTooLargeText(error.Mebibytes(), language);
    } catch (const EAbInnerArchiveRefused& error) {
        listing.State = TListing::lsCannotRead;
        listing.Error = ArchiveErrorText(error, language);
    } catch (const EFOpenError& error) {
        // A locked or forbidden archive only lacks names; its reason tells why.
        listing.State = TListing::lsCannotOpen;
        listing.Error = OpenErrorText(error, platform, language);
    } catch (const std::exception& error) {
        // So does a damaged one, or one that is no ZIP archive at all.
        listing.State = TListing::lsNotZip;
        listing.Error = ArchiveErrorText(error, language);
        listing.Fault = ReadFaultOf(error);
        if (const TAbZipArchive* zip = source.Archive()) listing.LeadingBytes = zip->LeadingBytes();
    }
    return listing;
}

// Hands visit every entry name of the archive at path in place, listing none.
TListing VisitArchive(TPlatform& platform, const std::string& path, TLanguage language,
                      TAbEntryVisitor visit) {
    TFileSource source(platform, path, std::move(visit));
    return ListSource(
        source, platform, language, [](std::string_view) { return true; }, [](TAbZipArchive&) {});
}

// The first four bytes of the archive formats mods are also packed in, which the game cannot
// read, as one little-endian value.
constexpr struct {
    uint32_t Signature;
    const char* Name;
} OtherFormats[] = {
    {0xAFBC7A37, "7-Zip"},  // "7z" BC AF
    {0x21726152, "RAR"},    // "Rar!"
};

const char* OtherFormatName(uint32_t leadingBytes) {
    for (const auto& format : OtherFormats) {
        if (leadingBytes == format.Signature) return format.Name;
    }
    return nullptr;
}

// Why an archive that gave no entry is damaged; empty when it is simply missing.
std::string WhyNoEntry(TPlatform& platform, const std::string& path, TLanguage language) {
    // The browser passes over a path without a file; tell a missing archive from an empty one.
    const TResult<TFileAttributes> attributes = platform.FileAttributes(path);
    if (!attributes.IsOk()) {
        return attributes.Status().IsNotFound()
                   ? std::string()
                   : StatusText(attributes.Status(), platform, language);
    }
    if (attributes->IsDirectory()) return FolderInsteadOfFileText(language);
    try {
        if (platform.OpenRead(path, TShareMode::shDenyNone)->Size() == 0)
            return EmptyArchiveText(language);
    } catch (const EFOpenError& error) {
        return OpenErrorText(error, platform, language);
    } catch (const EReadError&) {
        // Its size is no matter: it holds no entry either way.
    }
    return NoEntryText(language);
}

// The archive at path read whole, every entry name handed to visit in place, and whether it is
// sound; listed tells whether its directory was read to its end without error.
TOfficialArchiveReport ReadWhole(TPlatform& platform, const std::string& path, TLanguage language,
                                 TAbEntryVisitor visit, bool& listed) {
    TOfficialArchiveReport archive;
    archive.Path = path;
    const TListing listing = VisitArchive(platform, path, language, std::move(visit));
    listed = listing.State == TListing::lsListed;
    archive.Entries = listing.Entries;
    archive.State = osRead;
    if (listing.State != TListing::lsListed) {
        archive.State = osUnreadable;
        archive.Error = listing.Error;
        archive.Fault = listing.Fault;
    } else if (listing.Entries < listing.Counted) {
        // A copy cut short: the names of the records it lost are unknown.
        archive.State = osUnreadable;
        archive.Error = CutShortText(listing.Entries, listing.Counted, language);
    } else if (listing.Entries == 0) {
        archive.Error = WhyNoEntry(platform, path, language);
        archive.State = archive.Error.empty() ? osMissing : osUnreadable;
    }
    return archive;
}

// The verdict's reason from how the listing of its archive ended.
void TakeListingEnd(TPlatform& platform, TLanguage language, const TListing& listing,
                    bool onlyExempt, TVerdict& verdict, const std::string* file) {
    switch (listing.State) {
        case TListing::lsStopped:
            verdict.Reason = vrReservedEntry;
            return;
        case TListing::lsCannotOpen:
            verdict.Reason = vrCannotOpen;
            break;
        case TListing::lsNotZip:
            verdict.Reason = vrNotZip;
            if (const char* format = OtherFormatName(listing.LeadingBytes)) {
                verdict.Reason = vrOtherFormat;
                verdict.Error = format;
                return;
            }
            break;
        case TListing::lsCannotRead:
            verdict.Reason = vrCannotRead;
            break;
        case TListing::lsListed: {
            // Records its end record counts that the directory did not give are unknown.
            if (listing.Entries < listing.Counted) {
                verdict.Reason = vrCannotRead;
                verdict.Error = CutShortText(listing.Entries, listing.Counted, language);
                return;
            }
            verdict.Reason = vrNoReservedEntry;
            verdict.OnlyExempt = onlyExempt;
            if (listing.Entries > 0 || file == nullptr) return;
            // The file was listed a moment ago; without it the browser saw nothing to open.
            const TResult<TFileAttributes> attributes = platform.FileAttributes(*file);
            if (attributes.IsOk() && !attributes->IsDirectory()) return;
            verdict.Reason = vrCannotOpen;
            verdict.Error = attributes.IsOk() ? FolderInsteadOfFileText(language)
                                              : StatusText(attributes.Status(), platform, language);
            return;
        }
    }
    verdict.Error = listing.Error;
    verdict.Fault = listing.Fault;
}

// Whether a folder listing's failure means the folder is not there (or holds nothing at all,
// which some systems report instead of "." and ".."), rather than that it cannot be read.
bool IsAbsentOrEmpty(const TStatus& failure) {
    return failure.IsNotFound() || failure.Code() == errNoMoreFiles;
}

// The walk over one archive's entries that judges it, entry by entry: the first entry under a
// reserved name, the archives a download holds, and what the verdict's reason must tell.
class TEntryJudge {
  public:
    using TLookup = std::function<const std::string*(const std::string&)>;

    // A container (a download) is walked to its end, and its game archives are kept apart.
    TEntryJudge(TPlatform& platform, bool container, TLookup reserved, TVerdict& verdict)
        : FPlatform(platform),
          FContainer(container),
          FReserved(std::move(reserved)),
          FVerdict(verdict) {}

    // False at an entry that makes an archive (not a container) offend.
    bool operator()(std::string_view entry) {
        ++FIndex;
        const TEntryShape shape = Shape(entry);
        if (shape.Odd) {
            AnyOdd = true;
            OddEntry.assign(entry);
        }
        const std::string_view first = entry.substr(0, shape.FirstSeparator);
        if (EndsWithSlash(FPlatform, entry)) {
            NoteFolderEntry(entry, first);
            return true;
        }
        if (FContainer && (IsGameArchiveName(entry) || IsDownloadName(entry))) {
            Inside.push_back(FIndex);
            return true;
        }
        // Either separator ends the top-level name. Entries come in runs under one top-level
        // name: the run's first entry answers for the rest.
        if (!FAnyBefore || first != FLastFirst) {
            FAnyBefore = true;
            FLastFirst.assign(first);
            if (const std::string* reserved = FReserved(FLastFirst)) {
                TVerdict& hit = FContainer ? OwnHit : FVerdict;
                if (hit.Entry.empty()) {
                    hit.Entry.assign(entry);
                    hit.ReservedName = *reserved;
                }
                if (!FContainer) {
                    FVerdict.Offending = true;
                    return false;
                }
            }
            FLastExempt = IsExemptName(FLastFirst);
        }
        ++FNamed;
        FOnlyExempt = FOnlyExempt && FLastExempt;
        return true;
    }

    // Every entry but directory entries lies under an exempt name, and there is one.
    bool OnlyExempt() const { return FNamed > 0 && FOnlyExempt; }

    // The indexes of the game archives (and downloads) a container holds.
    std::vector<int> Inside;
    // A container's first own entry under a reserved name.
    TVerdict OwnHit;
    bool AnyOdd = false;
    std::string OddEntry;

  private:
    // Entries come in runs under one folder, whose components were looked at with the entry
    // before: then only the last component is. Once one entry is odd, the others need only
    // their first separator.
    TEntryShape Shape(std::string_view entry) {
        if (entry.empty()) return {std::string_view::npos, true};
        // The same folder as before: what follows it holds no separator.
        const size_t folderSize = FLastFolder.size();
        if (FFolderKnown && entry.size() >= folderSize &&
            std::memcmp(entry.data(), FLastFolder.data(), folderSize) == 0 &&
            !HasSeparator(entry.substr(folderSize))) {
            const bool odd = !AnyOdd && folderSize < entry.size() &&
                             IsOddComponent(entry.data() + folderSize, entry.data() + entry.size());
            return {FLastFirstSeparator, odd};
        }
        const size_t last = LastComponentStart(entry);
        const std::string_view folder = entry.substr(0, last);
        if (FFolderKnown && folder == FLastFolder) {
            const bool odd = !AnyOdd && last < entry.size() &&
                             IsOddComponent(entry.data() + last, entry.data() + entry.size());
            return {FLastFirstSeparator, odd};
        }
        const TEntryShape shape =
            AnyOdd ? TEntryShape{FirstSeparator(entry), false} : ShapeOf(entry);
        if (!shape.Odd) {
            FFolderKnown = true;
            FLastFolder = folder;
            FLastFirstSeparator = shape.FirstSeparator;
        }
        return shape;
    }

    // An empty folder adds nothing to the game's tree, but the player is told of it.
    void NoteFolderEntry(std::string_view entry, std::string_view first) {
        if (!FVerdict.ReservedFolderEntry.empty()) return;
        if (const std::string* reserved = FReserved(std::string(first))) {
            FVerdict.ReservedFolderEntry.assign(entry);
            FVerdict.ReservedFolderName = *reserved;
        }
    }

    TPlatform& FPlatform;
    const bool FContainer;
    TLookup FReserved;
    TVerdict& FVerdict;
    int FIndex = -1;
    int FNamed = 0;
    bool FOnlyExempt = true;
    bool FAnyBefore = false;
    std::string FLastFirst;
    bool FLastExempt = false;
    // The folder part of the last entry whose every component was looked at, a view of the
    // archive's names, which live as long as the walk; and where its first separator stands.
    bool FFolderKnown = false;
    std::string_view FLastFolder;
    size_t FLastFirstSeparator = std::string_view::npos;
};

}  // namespace

TRoTChecker::TRoTChecker(TPlatform& platform) : FReservedNames(platform), FPlatform(platform) {
    for (size_t i = 0; i < OfficialArchivePaths.size(); ++i)
        FOfficialArchiveEndings[i] = PathEnding(platform, OfficialArchivePaths[i]);
    for (size_t i = 0; i < ModFilePaths.size(); ++i)
        FModFileEndings[i] = PathEnding(platform, ModFilePaths[i]);
}

void TRoTChecker::Log(const std::string& line) {
    if (FOnLog) FOnLog(line);
}

void TRoTChecker::CollectReservedNames(const std::string& dataFolder) {
    FReservedNames.Clear();
    // Kept across archives: consecutive entries under one top-level name cost one insertion.
    std::string lastAdded;
    std::array<TOfficialState, OfficialArchiveNames.size()> states{};
    std::array<std::string, OfficialArchiveNames.size()> paths;
    for (size_t i = 0; i < OfficialArchiveNames.size(); ++i) {
        paths[i] = FPlatform.JoinPath(dataFolder, OfficialArchiveNames[i]);
        Log(ScanningLine(paths[i], FLanguage));
        const TOfficialArchiveReport archive = ReadOfficialArchive(paths[i], lastAdded);
        states[i] = archive.State;
        if (FOnOfficialArchive) FOnOfficialArchive(archive);
    }
    for (std::string_view exempt : ExemptNames) FReservedNames.Remove(exempt);
    const bool anyThere =
        std::any_of(states.begin(), states.end(), [](TOfficialState s) { return s != osMissing; });
    if (!anyThere) AddToClosingList(FPlatform.FolderPrefix(dataFolder), ccNoOfficial);
    // The names a damaged or missing one would reserve are unknown, so no mod can be vouched
    // for; the game that holds some of the six holds all of them.
    for (size_t i = 0; anyThere && i < states.size(); ++i) {
        if (states[i] == osUnreadable) AddToClosingList(paths[i], ccDamagedOfficial);
        if (states[i] == osMissing) AddToClosingList(paths[i], ccMissingOfficial);
    }
    Log("");
}

TOfficialArchiveReport TRoTChecker::ReadOfficialArchive(const std::string& path,
                                                        std::string& lastAdded) {
    // The names of an archive that fails to read are unknown: those it added go again. They
    // are named by where the set keeps them, so none is held twice.
    std::vector<const std::string*> added;
    const std::string lastBefore = lastAdded;
    // The bytes lastAdded was lowered from: a run of entries is passed over with one memcmp each.
    bool anyAdded = false;
    TLastBytes lastRaw;
    int reservedAdded = 0;
    bool listed = false;
    TOfficialArchiveReport archive = ReadWhole(
        FPlatform, path, FLanguage,
        [&](std::string_view entry) {
            // An empty name has no last character to mark a directory; it names nothing.
            if (entry.empty() || entry.back() == '/') return;
            const std::string_view first = OfficialTopLevelName(entry);
            if (anyAdded && lastRaw.Holds(first)) return;
            anyAdded = true;
            lastRaw.Take(first);
            // A name the set holds in any case adds nothing; the set answers the bytes it was
            // asked before from memory, so only a new name is lowered.
            if (EqualsLowered(first, lastAdded) || FReservedNames.Contains(first)) return;
            lastAdded.assign(first);
            lastAdded = LowerAscii(std::move(lastAdded));
            if (!FReservedNames.Add(lastAdded)) return;
            added.push_back(FReservedNames.Lookup(lastAdded));
            // The exempt names leave the set at the end; they reserve nothing.
            if (std::find(ExemptNames.begin(), ExemptNames.end(), lastAdded) == ExemptNames.end())
                ++reservedAdded;
        },
        listed);
    if (listed) {
        archive.ReservedAdded = reservedAdded;
        return archive;
    }
    for (const std::string* name : added) FReservedNames.Remove(std::string(*name));
    lastAdded = lastBefore;
    return archive;
}

TOfficialArchiveReport ReadArchiveWhole(const std::string& path, TPlatform& platform,
                                        TLanguage language) {
    bool listed = false;
    return ReadWhole(
        platform, path, language, [](std::string_view) {}, listed);
}

bool TRoTChecker::IsReservedName(const std::string& name) {
    return ReservedNameOf(name) != nullptr;
}

void TRoTChecker::ScanFolder(const std::string& folder) {
    const std::string prefix = FPlatform.FolderPrefix(folder);
    std::vector<std::string> folders;
    std::vector<std::string> files;
    TStatus failure;
    const bool listed = TDirFileListBuilder::Build(prefix, &folders, &files, FPlatform, &failure);
    for (const std::string& file : files) {
        const bool isArchive =
            std::any_of(ArchiveExtensions.begin(), ArchiveExtensions.end(),
                        [&](std::string_view extension) { return EndsWith(file, extension); });
        if (isArchive) {
            CheckArchive(FPlatform.AppendName(prefix, file));
        } else {
            CheckPlainFile(FPlatform.AppendName(prefix, file));
        }
    }
    for (const std::string& subfolder : folders) {
        // Judged by the name without its blanks, shown by the name it has: the trimmed one
        // would name a folder that is not there.
        CheckSubfolder(FPlatform.FolderPrefix(FPlatform.AppendName(prefix, subfolder)),
                       TrimBlanks(subfolder));
    }
    // A missing folder has nothing to judge; one that is there but cannot be read hides what
    // it holds, so the check cannot pass over it.
    if (!listed && !(IsAbsentOrEmpty(failure) && folders.empty() && files.empty()) &&
        FPlatform.DirectoryExists(folder)) {
        TVerdict verdict;
        verdict.Kind = vkFolder;
        verdict.Path = prefix;
        verdict.Reason = vrCannotList;
        verdict.Error = StatusText(failure, FPlatform, FLanguage);
        Report(verdict);
        AddToClosingList(prefix, ccUnlisted, FVerdictCount - 1);
    }
}

void TRoTChecker::CheckArchive(const std::string& path) {
    if (IsOwnFile(path)) return;
    Report(JudgeArchive(path));
}

void TRoTChecker::CheckPlainFile(const std::string& path) {
    TVerdict verdict;
    verdict.Kind = vkFile;
    verdict.Path = path;
    verdict.Reason = vrNotAnArchive;
    Report(verdict);
}

void TRoTChecker::CheckSubfolder(const std::string& path, const std::string& name) {
    TVerdict verdict;
    verdict.Kind = vkFolder;
    verdict.Path = path;
    const std::string* reserved = ReservedNameOf(name);
    verdict.Offending = reserved != nullptr;
    verdict.Reason = reserved != nullptr ? vrReservedFolder : vrFolderNotReserved;
    if (reserved != nullptr) verdict.ReservedName = *reserved;
    Report(verdict);
}

bool TRoTChecker::ArchiveTouchesReserved(const std::string& path) {
    return JudgeArchive(path).Offending;
}

TVerdict TRoTChecker::JudgeArchive(const std::string& path, const std::string& shownAs) {
    TFileSource source(FPlatform, path);
    // A file named as a game archive is what the game loads; anything else may be a download.
    const bool download = FLookInside && !IsGameArchiveName(path);
    return JudgeSource(source, shownAs.empty() ? path : shownAs, download ? 0 : -1, &path);
}

TVerdict TRoTChecker::JudgeSource(TArchiveSource& source, const std::string& path, int depth,
                                  const std::string* file) {
    TVerdict verdict;
    verdict.Kind = vkArchive;
    verdict.Path = path;
    TEntryJudge judge(
        FPlatform, depth >= 0, [this](const std::string& name) { return ReservedNameOf(name); },
        verdict);
    // The archives inside are read while the one that holds them is open.
    const auto judgeInside = [&](TAbZipArchive& archive) {
        for (int at : judge.Inside) {
            const std::string name(archive.ItemAt(at).FileName());
            verdict.Inside.push_back(
                JudgeInside(archive, at, path + std::string(InsideMark) + name, name, depth + 1));
        }
    };
    const TListing listing = ListSource(source, FPlatform, FLanguage, judge, judgeInside);
    verdict.Entries = listing.Entries;
    const TVerdict& ownHit = judge.OwnHit;
    if (!ownHit.Entry.empty() && judge.Inside.empty()) {
        // An archive that holds no game archive is judged as the game would read it.
        verdict.Offending = true;
        verdict.Entry = ownHit.Entry;
        verdict.ReservedName = ownHit.ReservedName;
        verdict.Reason = vrReservedEntry;
        return verdict;
    }
    TakeListingEnd(FPlatform, FLanguage, listing, judge.OnlyExempt(), verdict, file);
    // The game may put such an entry elsewhere than its first component says.
    if (judge.AnyOdd && verdict.Reason == vrNoReservedEntry) {
        verdict.Reason = vrOddEntry;
        verdict.Entry = judge.OddEntry;
    }
    if (!verdict.Inside.empty()) JudgeByInside(verdict, ownHit);
    return verdict;
}

TVerdict TRoTChecker::JudgeInside(TAbZipArchive& outer, int index, const std::string& path,
                                  const std::string& name, int depth) {
    if (depth > MaxInsideDepth) {
        TVerdict verdict;
        verdict.Kind = vkArchive;
        verdict.Path = path;
        verdict.Reason = vrTooDeep;
        return verdict;
    }
    TInsideSource source(outer, index, name, FPlatform);
    // A game archive inside is judged as the game reads it; a download inside is looked into.
    return JudgeSource(source, path, IsGameArchiveName(name) ? -1 : depth, nullptr);
}

void TRoTChecker::JudgeByInside(TVerdict& verdict, const TVerdict& ownHit) {
    // An archive inside that offends makes the download offend, however the rest was read, as
    // an entry under a reserved name does.
    const auto offends = std::find_if(verdict.Inside.begin(), verdict.Inside.end(),
                                      [](const TVerdict& inner) { return inner.Offending; });
    if (offends != verdict.Inside.end()) {
        verdict.Offending = true;
        verdict.Reason = vrInsideOffends;
        verdict.Entry = offends->Path.substr(verdict.Path.size() + InsideMark.size());
        return;
    }
    // Else only a verdict on the download as read whole gives way to those on what it holds.
    if (verdict.Reason != vrNoReservedEntry && verdict.Reason != vrOddEntry) return;
    const auto unjudged = std::find_if(verdict.Inside.begin(), verdict.Inside.end(),
                                       [](const TVerdict& inner) { return !IsJudged(inner); });
    if (!ownHit.Entry.empty()) {
        verdict.Reason = vrOwnEntryReserved;
        verdict.Entry = ownHit.Entry;
        verdict.ReservedName = ownHit.ReservedName;
    } else if (verdict.Reason == vrOddEntry) {
        return;
    } else if (unjudged != verdict.Inside.end()) {
        verdict.Reason = vrInsideNotJudged;
        verdict.Entry = unjudged->Path.substr(verdict.Path.size() + InsideMark.size());
    } else {
        verdict.Reason = vrInsideClean;
    }
}

void TRoTChecker::Report(const TVerdict& verdict) {
    Log(VerdictLine(verdict));
    const size_t index = FVerdictCount++;
    if (verdict.Offending && verdict.Kind == vkArchive)
        AddToClosingList(verdict.Path, ccOffending, index);
    if (FOnVerdict) FOnVerdict(verdict);
}

void TRoTChecker::AddToClosingList(const std::string& path, TClosingCode code, size_t verdict) {
    FClosingList.push_back({path, code, verdict});
}

const std::string* TRoTChecker::ReservedNameOf(const std::string& name) {
    std::string first(TopLevelName(name));
    first = LowerAscii(std::move(first));
    return FReservedNames.Lookup(first);
}

bool TRoTChecker::IsOfficialArchive(const std::string& path) {
    return std::any_of(FOfficialArchiveEndings.begin(), FOfficialArchiveEndings.end(),
                       [&](const std::string& ending) { return EndsWith(path, ending); });
}

bool TRoTChecker::IsModFile(const std::string& path) {
    return std::any_of(FModFileEndings.begin(), FModFileEndings.end(),
                       [&](const std::string& ending) { return EndsWith(path, ending); });
}

bool TRoTChecker::EndsWith(std::string_view path, std::string_view ending) {
    // Every archive of the folders is asked about each ending: two letters or digits that
    // differ in more than case tell it at once, without the platform's comparison.
    if (!path.empty() && !ending.empty() && IsAsciiAlphanumeric(path.back()) &&
        IsAsciiAlphanumeric(ending.back()) && LowerAscii(path.back()) != LowerAscii(ending.back()))
        return false;
    return FPlatform.EndsTextIgnoreCase(path, ending);
}

bool TRoTChecker::IsOwnFile(const std::string& path) {
    if (!IsOfficialArchive(path) && !IsModFile(path)) return false;
    // The path ends with a delimiter and a name, so the folder is what precedes them.
    const std::string prefix = path.substr(0, path.rfind(FPlatform.PathDelimiter()) + 1);
    auto own = FOwnFiles.find(prefix);
    if (own == FOwnFiles.end()) {
        // Resolved once for the folder: JoinPath may list the whole folder on each call.
        std::vector<std::string> files;
        const std::string folder = prefix.substr(0, prefix.size() - 1);
        auto resolve = [&](const std::string& ending, std::string_view name) {
            if (FPlatform.EndsTextIgnoreCase(prefix + std::string(name), ending))
                files.push_back(FPlatform.JoinPath(folder, name));
        };
        for (size_t i = 0; i < OfficialArchivePaths.size(); ++i)
            resolve(FOfficialArchiveEndings[i], OfficialArchivePaths[i].Name);
        for (size_t i = 0; i < ModFilePaths.size(); ++i)
            resolve(FModFileEndings[i], ModFilePaths[i].Name);
        own = FOwnFiles.emplace(prefix, std::move(files)).first;
    }
    return std::any_of(own->second.begin(), own->second.end(),
                       [&](const std::string& file) { return FPlatform.SamePathText(file, path); });
}
