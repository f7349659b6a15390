/*
 * Turns finished results into JSON text in two ways. A check run is built as one tree in memory
 * and dumped with indentation at the end, while judged mods are written as text pieces that form
 * one document when joined in the order head, files, tail. Both share the code that renders a
 * verdict, told by a flag whether mods are being judged. Fixed codes for programs stand beside
 * sentences in the chosen language, so a reader of the JSON need not parse the sentences.
 */
#include "app/console/JsonReport.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Null stands for a run that no step stopped. JsonReport tests for it and writes failedStep as
// null, so a caller must not build a string from the result unchecked.
const char* StopName(TRunStop stop) {
    switch (stop) {
        case rsEditionGate:
            return "edition";
        case rsVersionGate:
            return "version";
        case rsModFiles:
            return "modFiles";
        case rsError:
            return "error";
        case rsNone:
            break;
    }
    return nullptr;
}

// The last case breaks out to the return below instead of using a default label, which lets
// compilers that check enum switches report a kind added without a name.
const char* KindName(TVerdictKind kind) {
    switch (kind) {
        case vkArchive:
            return "archive";
        case vkFolder:
            return "folder";
        case vkFile:
            break;
    }
    return "file";
}

// These codes do not depend on the language, unlike the text written beside them. Changing a
// spelling here changes what programs reading the reports must match.
const char* ReasonCode(TVerdictReason reason) {
    switch (reason) {
        case vrReservedEntry:
            return "reservedEntry";
        case vrReservedFolder:
            return "reservedFolder";
        case vrNotAnArchive:
            return "notAnArchive";
        case vrCannotOpen:
            return "cannotOpen";
        case vrNotZip:
            return "notZip";
        case vrNoReservedEntry:
            return "noReservedEntry";
        case vrCannotList:
            return "cannotList";
        case vrCannotRead:
            return "cannotRead";
        case vrBadName:
            return "badName";
        case vrOddEntry:
            return "oddEntry";
        case vrOtherFormat:
            return "otherFormat";
        case vrInsideOffends:
            return "insideOffends";
        case vrInsideClean:
            return "insideClean";
        case vrInsideNotJudged:
            return "insideNotJudged";
        case vrOwnEntryReserved:
            return "ownEntryReserved";
        case vrTooDeep:
            return "tooDeep";
        case vrFolderNotReserved:
            break;
    }
    return "folderNotReserved";
}

// Used for both closingList and gameFilesToRepair, so an entry that goes into both carries the
// same code.
const char* ClosingCodeName(TClosingCode code) {
    switch (code) {
        case ccDamagedOfficial:
            return "damagedOfficial";
        case ccNoOfficial:
            return "noOfficial";
        case ccMissingOfficial:
            return "missingOfficial";
        case ccUnlisted:
            return "unlisted";
        case ccOffending:
            break;
    }
    return "offending";
}

const char* StateName(TOfficialState state) {
    switch (state) {
        case osRead:
            return "read";
        case osUnreadable:
            return "unreadable";
        case osMissing:
            break;
    }
    return "missing";
}

// The inner pairs start with a string, which makes nlohmann::json build an object rather than an
// array of arrays. Callers may add more keys to the result.
json ReasonJson(const std::string& code, const std::string& words) {
    return json{{"code", code}, {"text", words}};
}

// The verdict's name: a file of the mods read whole and found clean is "clean"; in the check's
// report such an archive is questionable, as its log line says.
const char* VerdictName(const TVerdict& verdict, bool judgingMods) {
    // Offending is tested first, so it wins in both reports. The rest depends on the flag: a
    // judged verdict that does not offend is clean for mods and questionable in the check's
    // report.
    if (verdict.Offending) return "offending";
    return judgingMods && IsJudged(verdict) ? "clean" : "questionable";
}

// One verdict as the check's report and the mods' report give it.
json VerdictJson(const TVerdict& verdict, TLanguage language, bool judgingMods) {
    json why = ReasonJson(ReasonCode(verdict.Reason), VerdictReasonText(verdict, language));
    // These keys depend on the field being filled, not on the reason, so they can join any of the
    // cases below.
    if (!verdict.ReservedFolderEntry.empty()) {
        why["reservedFolderEntry"] = verdict.ReservedFolderEntry;
        why["reservedFolderName"] = verdict.ReservedFolderName;
    }
    // The extra keys differ by reason, so a reader must look at the code before expecting one. A
    // new reason needs a case here as well as in ReasonCode.
    switch (verdict.Reason) {
        case vrOddEntry:
            why["entry"] = verdict.Entry;
            why["entries"] = verdict.Entries;
            break;
        case vrOtherFormat:
            // For this reason Error carries the format, so it goes out under another key than the
            // failures below.
            why["format"] = verdict.Error;
            break;
        case vrInsideOffends:
        case vrInsideNotJudged:
            why["entry"] = verdict.Entry;
            break;
        case vrOwnEntryReserved:
            why["entry"] = verdict.Entry;
            why["reservedName"] = verdict.ReservedName;
            break;
        case vrInsideClean:
            why["entries"] = verdict.Entries;
            break;
        case vrTooDeep:
            break;
        case vrReservedEntry:
            why["entry"] = verdict.Entry;
            why["reservedName"] = verdict.ReservedName;
            break;
        case vrReservedFolder:
            why["reservedName"] = verdict.ReservedName;
            break;
        case vrCannotOpen:
        case vrNotZip:
        case vrCannotList:
        case vrCannotRead:
        case vrBadName:
            why["error"] = verdict.Error;
            break;
        case vrNoReservedEntry:
            why["entries"] = verdict.Entries;
            why["onlyExempt"] = verdict.OnlyExempt;
            break;
        case vrNotAnArchive:
        case vrFolderNotReserved:
            break;
    }
    json result = {{"kind", KindName(verdict.Kind)},
                   {"verdict", VerdictName(verdict, judgingMods)},
                   {"path", verdict.Path},
                   {"reason", why}};
    // What an archive holds is rendered by the same function, so the JSON nests as deep as the
    // verdicts do. The flag is handed down unchanged, which keeps inner and outer verdict names
    // alike. The key is left out when nothing is inside.
    if (!verdict.Inside.empty()) {
        json inside = json::array();
        for (const TVerdict& inner : verdict.Inside)
            inside.push_back(VerdictJson(inner, language, judgingMods));
        result["inside"] = inside;
    }
    return result;
}

// File names need not be valid UTF-8; such bytes are replaced rather than refused.
std::string DumpCompact(const json& value) {
    // An indent of -1 puts the value on one line, and line breaks inside strings are escaped, so
    // each mod stays on a line of its own. The false keeps non-ASCII characters as UTF-8 instead
    // of escaping them.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Objects of nlohmann::json are kept sorted by key, so the printed order is alphabetical and not
// the order of the assignments.
std::string Dump(const json& document) {
    // File names need not be valid UTF-8; such bytes are replaced rather than refused.
    return document.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Each gate: what it requires, whether it passed, and why; the version gate is null when the
// run stopped before it.
json GatesJson(const TRunReport& report, TLanguage language) {
    json gates;
    const bool editionPassed = report.Edition == RequiredEdition;
    gates["edition"] = {{"required", EditionName(RequiredEdition)},
                        {"passed", editionPassed},
                        {"reason", ReasonJson(editionPassed ? "editionFound" : "editionWrong",
                                              EditionReasonText(report, language))},
                        {"notGameFolder", report.NotGameFolder}};
    // The key is still written, as null, so readers can tell a gate that was not reached from one
    // that failed.
    if (report.Executable.empty()) {
        gates["version"] = nullptr;
        return gates;
    }
    // The test of report.Version must come first, as it guards the dereference. An unread version
    // fails the gate under its own code, apart from one that was read and does not meet the rule.
    const bool passed = report.Version && VersionMeetsRule(*report.Version);
    const char* code =
        passed ? "versionMeetsRule" : (report.Version ? "versionBelowRule" : "versionUnread");
    gates["version"] = {{"executable", report.Executable},
                        {"passed", passed},
                        {"reason", ReasonJson(code, VersionReasonText(report, language))}};
    return gates;
}

json ModFilesJson(const TRunReport& report, TLanguage language) {
    json files = json::array();
    for (const TModFile& file : report.ModFiles) {
        json entry = {{"path", file.Path},
                      {"present", file.Present ? json(*file.Present) : json(nullptr)}};
        // The order decides when several hold: an error outranks damage, and damage outranks
        // presence, so a file that is present but damaged gets modFileDamaged. An unset Present
        // with neither falls to missing, but that reason is discarded below.
        const char* code = !file.Error.empty()            ? "folderUnreadable"
                           : !file.Damage.empty()         ? "modFileDamaged"
                           : file.Present.value_or(false) ? "present"
                                                          : "missing";
        json why = ReasonJson(code, ModFileReasonText(file, language));
        if (!file.Damage.empty()) why["error"] = file.Damage;
        // An unset Present makes both present and reason null, so neither claims something the run
        // did not establish.
        entry["reason"] = file.Present ? why : json(nullptr);
        files.push_back(entry);
    }
    return files;
}

// The error text goes out for an unreadable archive alone; in the other states the key is null
// even if Error holds something.
json OfficialArchiveJson(const TOfficialArchiveReport& archive, TLanguage language) {
    return {{"path", archive.Path},
            {"state", StateName(archive.State)},
            {"entries", archive.Entries},
            {"reservedAdded", archive.ReservedAdded},
            {"error", archive.State == osUnreadable ? json(archive.Error) : json(nullptr)},
            {"text", OfficialArchiveText(archive, language)}};
}

}  // namespace

// Reads the finished report without changing it. Some lists repeat paths found elsewhere in the
// document, so a tool can act on one list without sorting the codes itself.
std::string JsonReport(const TRunReport& report, TLanguage language) {
    json document;
    document["schemaVersion"] = JsonSchemaVersion;
    document["root"] = report.Root.Text();
    document["edition"] = {{"name", EditionName(report.Edition)},
                           {"text", EditionText(report.Edition, language)}};
    document["executableVersion"] =
        report.Version ? json(VersionNumberText(*report.Version)) : json(nullptr);
    document["requiredVersion"] = {{"atLeast", LowestVersionText()},
                                   {"below", FirstVersionAboveText()}};
    const char* stop = StopName(report.Stop);
    document["failedStep"] = stop ? json(stop) : json(nullptr);
    document["gates"] = GatesJson(report, language);
    document["modFiles"] = ModFilesJson(report, language);
    // Set to an empty array before the loop, because a key that is never pushed to would otherwise
    // be absent. A report without archives then gives an empty list here; the lists below start
    // the same way.
    document["officialArchives"] = json::array();
    for (const TOfficialArchiveReport& archive : report.OfficialArchives) {
        document["officialArchives"].push_back(OfficialArchiveJson(archive, language));
    }
    document["verdicts"] = json::array();
    for (const TVerdict& verdict : report.Verdicts) {
        document["verdicts"].push_back(VerdictJson(verdict, language, false));
    }
    // A tool may remove what offendingArchives names: only mods' archives go there, never the
    // game's own files, which are to be repaired.
    document["offendingArchives"] = json::array();
    document["gameFilesToRepair"] = json::array();
    document["closingList"] = json::array();
    // Each entry lands in closingList, and some also in a list to act on. With one ccOffending,
    // one ccMissingOfficial and one ccUnlisted entry, closingList has 3 items, offendingArchives 1
    // and gameFilesToRepair 1.
    for (const TClosingEntry& entry : report.ClosingList) {
        const std::string reason = ClosingReasonText(report, entry, language);
        if (entry.Code == ccOffending) document["offendingArchives"].push_back(entry.Path);
        if (entry.Code == ccDamagedOfficial || entry.Code == ccMissingOfficial) {
            document["gameFilesToRepair"].push_back(
                {{"path", entry.Path}, {"code", ClosingCodeName(entry.Code)}, {"reason", reason}});
        }
        document["closingList"].push_back(
            {{"path", entry.Path}, {"code", ClosingCodeName(entry.Code)}, {"reason", reason}});
    }
    // RoT's own damaged file is mended by installing RoT again, never by removing it.
    for (const TModFile& file : report.ModFiles) {
        // Damaged files are added to gameFilesToRepair alone, after the official ones, so that
        // list can hold paths this function does not put in closingList.
        if (file.Damage.empty()) continue;
        document["gameFilesToRepair"].push_back({{"path", file.Path},
                                                 {"code", "modFileDamaged"},
                                                 {"reason", ModFileReasonText(file, language)}});
    }
    json unread = json::array();
    // Walks the outer verdicts, so the paths are those of top-level files even when an archive
    // holds others. The count is taken from the same array, which keeps the two in step.
    for (const TVerdict& verdict : report.Verdicts) {
        if (IsUnreadArchive(verdict)) unread.push_back(verdict.Path);
    }
    document["unreadArchives"] = {{"count", unread.size()}, {"paths", unread}};
    // Taken from the run's own outcome, not worked out from the lists above.
    document["result"] = report.Success ? "success" : "failure";
    return Dump(document);
}

// Shares schemaVersion and result with the full report, so a reader can test result first: error
// means the report's other keys are not there. The kind is written as given; the mods command
// passes names.
std::string JsonErrorReport(const std::string& kind, const std::string& message) {
    json document;
    document["schemaVersion"] = JsonSchemaVersion;
    document["error"] = {{"kind", kind}, {"message", message}};
    document["result"] = "error";
    return Dump(document);
}

// Leaves the object and its files array open for the parts that follow, which is why the outer
// text is joined by hand. The inner object goes through DumpCompact so that quotes and backslashes
// in the path are escaped.
std::string JsonModsHead(const TNamesSource& source) {
    json names = {{"kind", source.FromFile ? "namesFile" : "installation"},
                  {"path", source.Path},
                  {"names", source.Count}};
    return "{\"schemaVersion\": " + std::to_string(JsonSchemaVersion) +
           ", \"reservedNamesFrom\": " + DumpCompact(names) + ", \"files\": [\n";
}

// The comma leads each later part, so a part can be written before it is known whether another
// follows. Passing first as true twice would leave two files without a comma between them and
// break the document.
std::string JsonModsFile(const TVerdict& verdict, TLanguage language, bool first) {
    return (first ? "  " : ", ") + DumpCompact(VerdictJson(verdict, language, true)) + "\n";
}

// Closes the array and then the object that JsonModsHead opened, so it must be written last and
// once. With no files, the head's open bracket meets this one and gives an empty array.
std::string JsonModsTail(TModsResult result, const std::string& listError) {
    const char* name = result == mrOffending ? "offending"
                       : result == mrClean   ? "clean"
                                             : "incomplete";
    std::string tail = "]";
    if (!listError.empty()) tail += ", \"listError\": " + DumpCompact(json(listError));
    return tail + ", \"result\": \"" + name + "\"}\n";
}
