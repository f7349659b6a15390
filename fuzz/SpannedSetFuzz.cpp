// A set of volumes loaded through the browser: on a fixed drive, each part of the input is a
// volume file beside the archive; with a leading "R", the parts are disks that the prompts of a
// removable drive put in turn.
#include <cstdio>

#include "archive/AbZipKit.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/RuntimeErrors.h"
#include "tests/support/ListingSettings.h"
#include "tests/support/MemPlatform.h"

namespace {

constexpr size_t MaxVolumes = 12;
constexpr int MaxPrompts = 200;

// Answers each prompt by putting the disk it asks for into drive A:.
class TFloppyPlatform : public TMemPlatform {
  public:
    static constexpr const char* Path = "A:\\x.pak";

    std::string ExpandFileName(const std::string& path) override { return path; }
    bool IsFullPath(const std::string&) override { return true; }
    TDriveType DriveType(const std::string& root) override {
        return root == "A:" ? dtRemovable : dtFixed;
    }
    int ShowMessageBox(const std::string& text, const std::string&, unsigned) override {
        if (++Prompts > MaxPrompts) return idCancel;
        int disk = 0;
        const size_t index = std::sscanf(text.c_str(), "Insert disk number %d", &disk) == 1
                                 ? static_cast<size_t>(disk + Disks.size() - 1) % Disks.size()
                                 : Disks.size() - 1;
        AddFile(Path, Disks[index]);
        return idOk;
    }

    std::vector<std::string> Disks;
    int Prompts = 0;
};

// Cuts a four-entry archive at cuts and makes its end record name the disk and offset where
// the directory starts.
std::vector<std::string> Volumes(const std::vector<size_t>& cuts, bool marker) {
    TZipBuilder builder;
    if (marker) builder.Prefix(std::string("PK\x07\x08", 4));
    for (const char* name : {"GameMechanics/a.xdb", "Text/b.txt", "UI/c.dds", "Maps/d.xdb"}) {
        builder.Add(name, std::string("data of ") + name);
    }
    const TZipImage image = builder.Build();
    std::vector<size_t> starts = {0};
    for (size_t cut : cuts) starts.push_back(image.HeaderOffsets[cut] + 10);
    std::vector<std::string> volumes;
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : image.Bytes.size();
        volumes.push_back(image.Bytes.substr(starts[i], end - starts[i]));
    }
    std::string& last = volumes.back();
    const size_t endRecord = image.EndRecordOffset - starts.back();
    SetU16At(last, endRecord + 4, static_cast<uint16_t>(volumes.size() - 1));
    SetU16At(last, endRecord + 6, 0);
    SetU32At(last, endRecord + 16, static_cast<uint32_t>(image.DirectoryOffset));
    return volumes;
}

}  // namespace

std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> seeds;
    seeds.push_back(JoinParts(Volumes({1, 3}, false)));
    seeds.push_back("R" + JoinParts(Volumes({1, 3}, false)));
    // The archive opened is the first volume; the last one is found by its derived name.
    std::vector<std::string> marked = Volumes({2}, true);
    seeds.push_back(JoinParts({marked[0], marked[1], marked[0]}));
    // Volume names that come round: a high disk number over a few volumes of records.
    std::string records;
    for (int i = 0; i < 5; ++i) records += DirectoryHeaderBytes(TZipEntry{}, 0);
    seeds.push_back(JoinParts({records, records, EndRecordBytes(0xFFFE, 0, 0, 0, 0, 0, "")}));
    return seeds;
}

void FuzzOne(std::string_view data) {
    const bool removable = !data.empty() && data[0] == 'R';
    if (removable) data.remove_prefix(1);
    const std::vector<std::string_view> parts = SplitParts(data, MaxVolumes);

    TFloppyPlatform floppy;
    TMemPlatform fixed;
    TMemPlatform& platform = removable ? floppy : fixed;
    std::string path;
    if (removable) {
        floppy.Disks.assign(parts.begin(), parts.end());
        path = TFloppyPlatform::Path;
    } else {
        path = fixed.PathOf("x.pak");
        for (size_t i = 0; i + 1 < parts.size(); ++i) {
            fixed.AddFile(fixed.PathOf(VolumeName("x.pak", static_cast<int>(i))),
                          std::string(parts[i]));
        }
    }
    platform.AddFile(path, std::string(parts.back()));

    TAbZipKit kit(platform);
    PrepareKit(kit);
    try {
        kit.SetFileName(path);
    } catch (const EBaseException&) {
        // A set that cannot be read ends in an archive or stream error; its entries stay.
    }
    for (int i = 0; i < kit.ItemCount(); ++i) (void)kit.ItemAt(i).FileName().size();
    // On a fixed drive every volume file is read at most once, so the entries are bounded by
    // the bytes of all the files.
    if (!removable) {
        FuzzCheck(static_cast<size_t>(kit.ItemCount()) <= data.size() / ZipDirectoryHeaderSize,
                  "more entries than the volumes can hold");
    }
    kit.Close();
    FuzzCheck(platform.OpenFiles == 0, "a volume stays open");
}
