// A set of volumes loaded through the browser: on a fixed drive, each part of the input is a
// volume file beside the archive; with a leading "R", the parts are disks that the prompts of a
// removable drive put in turn.
#include <cstdio>

#include "archive/AbZipKit.h"
#include "archive/ZipLayout.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/RuntimeErrors.h"
#include "tests/support/MemPlatform.h"
#include "tests/support/RemovableDrive.h"

namespace {

constexpr size_t MaxVolumes = 12;
constexpr size_t MaxPrompts = 200;

// Answers each prompt by putting the disk it asks for into the drive, up to MaxPrompts.
void AnswerWithTheDiskAskedFor(TRemovableDrivePlatform& drive) {
    drive.Answer = [&drive](const std::string& text) {
        if (drive.Prompts.size() > MaxPrompts) return TRemovableDrivePlatform::TAnswer{idCancel};
        const size_t count = drive.Disks.size();
        int disk = 0;
        const size_t index = std::sscanf(text.c_str(), "Insert disk number %d", &disk) == 1
                                 ? static_cast<size_t>(disk + count - 1) % count
                                 : count - 1;
        return TRemovableDrivePlatform::TAnswer{idOk, static_cast<int>(index)};
    };
}

// A four-entry archive as volumes, cut inside the given directory records.
std::vector<std::string> Volumes(const std::vector<size_t>& cuts, bool marker) {
    TZipBuilder builder;
    if (marker) builder.Prefix(std::string("PK\x07\x08", 4));
    for (const char* name : {"GameMechanics/a.xdb", "Text/b.txt", "UI/c.dds", "Maps/d.xdb"}) {
        builder.Add(name, std::string("data of ") + name);
    }
    const TZipImage image = builder.Build();
    std::vector<size_t> starts;
    for (size_t cut : cuts) starts.push_back(image.HeaderOffsets[cut] + DirCompressionMethodAt);
    return SplitIntoVolumes(image, starts);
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

    TRemovableDrivePlatform floppy;
    AnswerWithTheDiskAskedFor(floppy);
    TMemPlatform fixed;
    TMemPlatform& platform = removable ? floppy : fixed;
    std::string path;
    if (removable) {
        floppy.Disks.assign(parts.begin(), parts.end());
        path = TRemovableDrivePlatform::Path;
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
