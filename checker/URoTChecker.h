// The conformance checker: collects the top-level names that the game's official archives
// define, then judges every file and sub-folder directly inside a folder against them and
// reports each verdict, as a line through its log event and as a value with its reason through
// its verdict event. Reads only.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "checker/CheckerTexts.h"
#include "checker/ReservedNameSet.h"
#include "checker/Verdict.h"
#include "platform/Platform.h"
// OfficialArchiveNames, OfficialArchivePaths and ModFilePaths: facts of the installation.
#include "game/InstallationLayout.h"

class TAbZipArchive;
class TArchiveSource;

// Receives one log line, in UTF-8; an empty line is a blank separator.
using TLogEvent = std::function<void(const std::string&)>;
// Receives one verdict, right after its line.
using TVerdictEvent = std::function<void(const TVerdict&)>;
// Receives what became of one official archive, right after its scanning line.
using TOfficialArchiveEvent = std::function<void(const TOfficialArchiveReport&)>;

// Names the official archives hold that modifications may use all the same.
inline constexpr std::array<std::string_view, 3> ExemptNames = {"maps", "test", "campaigns"};
// The file endings of archives, tested on a bare file name in this order.
inline constexpr std::array<std::string_view, 4> ArchiveExtensions = {".pak", ".h5m", ".h5c",
                                                                      ".h5u"};

class TRoTChecker {
  public:
    // The set starts empty, so every lookup answers false until CollectReservedNames.
    explicit TRoTChecker(TPlatform& platform = TPlatform::Default());
    TRoTChecker(const TRoTChecker&) = delete;
    TRoTChecker& operator=(const TRoTChecker&) = delete;

    // Hands line to FOnLog when one is assigned; else the line is dropped.
    void Log(const std::string& line);

    // Empties the set and fills it with the first path component, lower-cased in ASCII, of every
    // entry of the official archives in dataFolder, less the exempt names. Each archive's name is
    // the one TPlatform::JoinPath finds. Logs one line per archive before opening it, then a
    // blank line, and hands each archive's state to FOnOfficialArchive. An archive that is
    // missing or damaged adds no names and no line. Because the names of a damaged archive (one
    // that cannot be read, is empty, yields no entry or lost records) or of a missing one are
    // unknown, its path joins the closing list, in table order; when none of the six is there,
    // the data folder's path (with a trailing delimiter) does instead. Errors of the receivers
    // pass through.
    void CollectReservedNames(const std::string& dataFolder);
    // Whether name's top-level name (TopLevelName) is in the set, case ignored.
    bool IsReservedName(const std::string& name);

    // Logs one verdict per file of folder, then one per sub-folder, in the file system's order.
    // A missing folder gives no lines; one that is there but cannot be listed gives a "[???]"
    // line with the system's reason and joins the closing list. Does not descend into
    // sub-folders.
    void ScanFolder(const std::string& folder);
    // Nothing for one of the installation's own files (IsOwnFile); else "[!!!]" and an entry
    // in FClosingList when the archive touches the set, "[???]" otherwise.
    void CheckArchive(const std::string& path);
    // "[???]" for path, which is never opened.
    void CheckPlainFile(const std::string& path);
    // "[!!!]" or "[???]" for path (ending with the delimiter) as name is reserved or not;
    // FClosingList is left alone.
    void CheckSubfolder(const std::string& path, const std::string& name);
    // Whether an entry of the archive at path, other than a directory entry, has a reserved
    // first component, "/" and "\" both separating; stops at the first. False when the archive
    // cannot be opened or read.
    bool ArchiveTouchesReserved(const std::string& path);
    // The verdict on the archive at path, with its reason: offending at the first entry that
    // touches the set, else questionable with why; shown as shownAs when that is given. With
    // FLookInside, a download's verdict follows those on what it holds (TVerdict::Inside).
    // Logs nothing.
    TVerdict JudgeArchive(const std::string& path, const std::string& shownAs = "");
    // Whether path ends with one of OfficialArchivePaths, case ignored.
    bool IsOfficialArchive(const std::string& path);
    // Whether path ends with one of ModFilePaths, case ignored.
    bool IsModFile(const std::string& path);
    // Whether path is the official archive or the file of the modification that the game
    // reads: it ends with one of their paths, case ignored, and its folder's name for that file,
    // as TPlatform::JoinPath finds it (worked out once per folder), names it as the file system
    // tells names apart. Another file of that folder whose name differs in case alone is no
    // such file: where names tell case the game loads it beside the real one.
    bool IsOwnFile(const std::string& path);

    TReservedNameSet FReservedNames;
    // The closing list: the official archives that are damaged (or the data folder without
    // any), then the archives judged offending and the scanned folders that could not be
    // listed, in verdict order; never emptied by the checker.
    std::vector<TClosingEntry> FClosingList;
    TLogEvent FOnLog;
    TVerdictEvent FOnVerdict;
    TOfficialArchiveEvent FOnOfficialArchive;
    // The language of the lines the checker logs.
    TLanguage FLanguage = lgRussian;
    // Whether JudgeArchive looks inside a mod as downloaded: an archive not named as a game
    // archive whose entries include game archives (or downloads) has each of them judged, in
    // memory, down to MaxInsideDepth archives deep.
    bool FLookInside = false;
    static constexpr int MaxInsideDepth = 2;

  private:
    // The verdict on source's archive, shown as path; depth is its place inside a download
    // (0 the download itself), or -1 for an archive that is not looked into.
    // file is the path on disk, null for an archive inside another.
    TVerdict JudgeSource(TArchiveSource& source, const std::string& path, int depth,
                         const std::string* file);
    // The verdict on entry index (name) of outer, an archive depth deep in a download.
    TVerdict JudgeInside(TAbZipArchive& outer, int index, const std::string& path,
                         const std::string& name, int depth);
    // A download's verdict from the verdicts on what it holds and its own first reserved entry.
    static void JudgeByInside(TVerdict& verdict, const TVerdict& ownHit);
    // Logs the verdict's line, then hands the verdict to FOnVerdict.
    void Report(const TVerdict& verdict);
    TOfficialArchiveReport ReadOfficialArchive(const std::string& path, std::string& lastAdded);
    void AddToClosingList(const std::string& path, TClosingCode code,
                          size_t verdict = TClosingEntry::NoVerdict);
    // TPlatform::EndsTextIgnoreCase, sparing it where the last characters tell.
    bool EndsWith(std::string_view path, std::string_view ending);
    // The set's name for name's top-level name; null when not reserved.
    const std::string* ReservedNameOf(const std::string& name);

    TPlatform& FPlatform;
    // How many verdicts were handed over: the place of the next one.
    size_t FVerdictCount = 0;
    // OfficialArchivePaths and ModFilePaths as path endings on FPlatform.
    std::array<std::string, OfficialArchivePaths.size()> FOfficialArchiveEndings;
    std::array<std::string, ModFilePaths.size()> FModFileEndings;
    // By folder (with its trailing delimiter): the full paths of the own files it holds.
    std::map<std::string, std::vector<std::string>> FOwnFiles;
};

// Reads the archive at path whole, as the official archives are read, and keeps none of its
// names: osRead when it opened, its directory loaded without error, and it holds at least one
// entry and every record its end record counts; osMissing when no file is under path; else
// osUnreadable, Error saying why in language. Running out of memory ends in osUnreadable too.
TOfficialArchiveReport ReadArchiveWhole(const std::string& path, TPlatform& platform,
                                        TLanguage language);
