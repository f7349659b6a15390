// The set's journal, as a hand or a crash may leave it: whatever it says, a usable reading names
// only plain files of the four scanned folders, and what the writer writes reads back the same.
#include "fuzz/FuzzTarget.h"
#include "platform/Platform.h"
#include "writer/SetAsideJournal.h"

namespace {

// The seeds with full paths repeat these two folders, so a change here must be made there too, or
// their records no longer point into this place.
const TJournalPlace Place = {"/games/HoMM5", "/games/HoMM5/RoT-set-aside/20260101-000000"};

}  // namespace

std::vector<std::string> FuzzSeeds() {
    // The second name holds a tab, which also separates the fields of a record, and a percent
    // sign; the third is not ASCII.
    const std::string records =
        JournalRecords({{"data", "Mod.pak"}, {"UserMODs", "a\tb%.h5u"}, {"Maps", "Карта.h5m"}});
    // The first journal is whole and the second breaks off three bytes before the end of its last
    // record.
    return {
        records + JournalEnd(3),
        records.substr(0, records.size() - 3),
        "",
        "rot-check set-aside journal 2\nmove\tUserMODs/../../etc/passwd\n",
        "move\t/games/HoMM5/UserMODs/A.h5u\t/games/HoMM5/RoT-set-aside/20260101-000000/UserMODs/"
        "A.h5u\ndone\t/games/HoMM5/UserMODs/A.h5u\t/games/HoMM5/RoT-set-aside/20260101-000000/"
        "UserMODs/A.h5u\nmove\t/etc/passwd\t/tmp/x\n",
        "move\t/old/HoMM5/UserMODs/A.h5u\t/old/HoMM5/RoT-set-aside/1/UserMODs/A.h5u\ncopy\tx\n",
        JournalRecords({{"UserMODs", "Old\\Patch.h5u"}}),
    };
}

void FuzzOne(std::string_view data) {
    TPlatform& platform = TPlatform::Default();
    const TJournalReading reading = ReadJournalText(data, Place, platform);
    size_t streamed = 0;
    const TJournalReading stream =
        ReadJournalRecords(data, Place, platform, [&](TJournalEntry&&) { ++streamed; });
    // The count may exceed the entries kept: a record is handed over before a later line is read,
    // while the whole reading drops its entries if that line is refused. Two good records and a
    // bad third can give 2 against 0.
    FuzzCheck(stream.Verdict == reading.Verdict && stream.Line == reading.Line &&
                  stream.Entries.empty() && streamed >= reading.Entries.size(),
              "the stream reads as the whole");
    FuzzCheck(reading.Verdict == TJournalVerdict::jvUsable || reading.Entries.empty(),
              "only a usable reading names files");
    // Lines count from 1, so a Line of 0 would leave the refusal without a place.
    if (reading.Verdict == TJournalVerdict::jvRefused) {
        FuzzCheck(reading.Line > 0 && reading.Entries.empty(), "a refusal names its line");
        return;
    }
    // These two checks together keep a journal from naming a file outside the scanned folders, as
    // the seed with ".." in its path tries to.
    for (const TJournalEntry& entry : reading.Entries) {
        FuzzCheck(!ScannedFolderOf(entry.Folder, platform).empty(), "a scanned folder");
        FuzzCheck(IsPlainFileName(entry.Name, platform), "a plain file name");
    }
    if (reading.Verdict != TJournalVerdict::jvUsable) return;
    // Written without JournalEnd, so the records alone must be enough for a full reading.
    const TJournalReading again = ReadJournalText(JournalRecords(reading.Entries), Place, platform);
    FuzzCheck(again.Entries.size() == reading.Entries.size(), "records read back");
    // The sizes were compared first, so the index is valid in both lists; comparing by position
    // also requires the order to be kept.
    for (size_t i = 0; i < again.Entries.size(); ++i) {
        FuzzCheck(again.Entries[i].Folder == reading.Entries[i].Folder &&
                      again.Entries[i].Name == reading.Entries[i].Name,
                  "records read back the same");
    }
}
