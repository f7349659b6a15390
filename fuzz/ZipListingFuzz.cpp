// One file listed through the archive browser, as the checker lists an archive.
#include <string>
#include <vector>

#include "archive/AbZipKit.h"
#include "fixtures/ZipBuilder.h"
#include "fuzz/FuzzTarget.h"
#include "platform/RuntimeErrors.h"
#include "tests/support/MemPlatform.h"

std::vector<std::string> FuzzSeeds() {
    std::vector<std::string> seeds;
    TZipBuilder plain;
    plain.Add("GameMechanics/a.xdb", "data").Add("Text/b.txt").Add("UI/").Add("Maps\\c.xdb");
    seeds.push_back(plain.Build().Bytes);

    TZipBuilder commented;
    commented.Add("a.txt", std::string(600, 'f')).Comment(std::string(700, 'c'));
    seeds.push_back(commented.Build().Bytes);

    TZipEntry oem;
    oem.Name = "\x8f\xe0\xa8\xac\xa5\xe0/x.txt";
    oem.VersionMadeBy = MadeOnMsDos;
    oem.Flags = 1;
    oem.ExternalAttributes = 0x10;
    oem.Extra = std::string(
        "\x01\x00\x04\x00"
        "abcd",
        8);
    oem.Comment = "entry comment";
    TZipBuilder named;
    named.Add(oem).Add("Text/b.txt");
    seeds.push_back(named.Build().Bytes);

    TZipBuilder stub;
    stub.Prefix("MZ" + std::string(200, '\0')).Add("a.txt", "x").Add("b.txt", "y");
    seeds.push_back(stub.Build().Bytes);

    TZipBuilder marked;
    marked.Prefix(std::string("PK00", 4)).Add("a.txt");
    marked.TotalEntries = 0;
    seeds.push_back(marked.Build().Bytes);

    // Zip64: every value in the Zip64 records (zip -fz), then the count marker alone with a
    // real offset (archives of more than 65,535 entries), then the locator with a comment after.
    TZipBuilder forced;
    forced.Add("GameMechanics/a.xdb", "data").Add("Text/b.txt", "bb");
    forced.Zip64 = forced.Zip64Markers = true;
    forced.Entry(0).Zip64Extra = forced.Entry(1).Zip64Extra = true;
    seeds.push_back(forced.Build().Bytes);
    TZipBuilder many;
    many.Add("a.txt").Add("b/c.txt", "c");
    many.Zip64 = true;
    many.TotalEntries = many.EntriesOnDisk = 0xFFFF;
    seeds.push_back(many.Build().Bytes);
    TZipBuilder located;
    located.Add("a.txt", "x").Comment("zip64 comment");
    located.Zip64 = true;
    located.Prefix("MZ" + std::string(30, '\0'));
    located.Entry(0).Zip64Extra = true;
    seeds.push_back(located.Build().Bytes);

    seeds.push_back(EndRecordBytes(0, 0, 0, 0, 0, 0xFFFFFFFF, ""));
    seeds.push_back("");
    return seeds;
}

// The entries of the file at path visited in place, reading its directory readSize bytes at a
// time; error receives what the load raised.
std::vector<std::string> Visited(TMemPlatform& platform, const std::string& path, size_t readSize,
                                 std::string& error) {
    std::vector<std::string> names;
    TAbZipArchive archive(path, platform);
    archive.SetDirectoryReadSize(readSize);
    archive.OnVisitEntry = [&](std::string_view name) { names.emplace_back(name); };
    try {
        archive.LoadDirectory();
    } catch (const EBaseException& raised) {
        // Compared with the listing's below.
        error = raised.what();
    }
    FuzzCheck(archive.Count() == 0, "a visited entry was listed");
    return names;
}

void FuzzOne(std::string_view data) {
    TMemPlatform platform;
    const std::string path = platform.PathOf("fuzz.zip");
    platform.AddFile(path, std::string(data));
    TAbZipKit kit(platform);
    PrepareKit(kit);
    int progressCalls = 0;
    kit.OnArchiveProgress = [&](TAbArchive&, uint8_t, bool&) { ++progressCalls; };
    std::string error;
    try {
        kit.SetFileName(path);
    } catch (const EBaseException& raised) {
        // An archive or stream error is the answer to a malformed file; its entries stay.
        error = raised.what();
    }
    std::vector<std::string> listed;
    for (int i = 0; i < kit.ItemCount(); ++i) listed.emplace_back(kit.ItemAt(i).FileName());
    // Visiting in place, in reads of any size, gives what listing gives, error and all.
    const size_t readSize = data.empty() ? 1 : 1 + static_cast<uint8_t>(data[0]) % 97;
    std::string visitError;
    FuzzCheck(Visited(platform, path, readSize, visitError) == listed && visitError == error,
              "visiting in place differs from listing");
    size_t total = 0;
    for (int i = 0; i < kit.ItemCount(); ++i) {
        const TAbZipItem& item = kit.ItemAt(i);
        total += item.FileName().size() + item.DiskFileName().size() + item.IsDirectory() +
                 item.Record().ExtraField().Buffer().size() + item.Record().FileComment().size();
        FuzzCheck(item.LocalHeaderOffset() >= 0 && item.CompressedSize() >= 0 &&
                      item.UncompressedSize() >= 0,
                  "a negative size or offset");
    }
    // Every entry took 46 bytes or more of the file.
    FuzzCheck(static_cast<size_t>(kit.ItemCount()) <= data.size() / ZipDirectoryHeaderSize,
              "more entries than the file can hold");
    kit.Close();
    FuzzCheck(platform.OpenFiles == 0, "a file stays open");
    (void)total;
}
