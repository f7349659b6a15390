// Entry names as delivered: code page conversion, separators and directory flags.
#include <gtest/gtest.h>

#include <string>

#include "archive/AbZipKit.h"
#include "fixtures/ZipBuilder.h"
#include "tests/archive/ArchiveListing.h"
#include "tests/support/BuildKind.h"
#include "tests/support/MemPlatform.h"

namespace {

// "Привет/Ёж.txt" in code page 866.
const std::string OemName = "\x8f\xe0\xa8\xa2\xa5\xe2/\xf0\xa6.txt";

struct TNamed {
    TMemPlatform Platform;
    TAbZipKit Kit{Platform};

    explicit TNamed(const std::vector<TZipEntry>& entries) {
        TZipBuilder builder;
        for (const auto& entry : entries) builder.Add(entry);
        const std::string path = Platform.PathOf("names.zip");
        Platform.AddFile(path, builder.Build().Bytes);
        PrepareKit(Kit);
        Kit.SetFileName(path);
    }
};

TZipEntry Entry(const std::string& name, uint16_t madeBy, uint16_t flags = 0,
                uint32_t attributes = 0) {
    TZipEntry entry;
    entry.Name = name;
    entry.VersionMadeBy = madeBy;
    entry.Flags = flags;
    entry.ExternalAttributes = attributes;
    return entry;
}

// OemName as a name of any other host reads it: in the ANSI code page, 1251 under the Windows
// tests' locale, UTF-8 (bytes as they are) on POSIX.
const std::string OemNameReadAsAnsi =
    IsWindowsBuild ? "\u040f\u0430\u0401\u045e\u0490\u0432/\u0440\u00a6.txt" : OemName;

TEST(ZipNamesTest, MsDosNamesAreOemOthersAnsi) {
    // The host alone decides the code page. The UTF-8 flag, 0x0800, changes nothing in the name
    // for either host and is only handed on in the bit flags.
    struct {
        const char* Host;
        uint16_t MadeBy;
        uint16_t Flags;
        bool Oem;
    } const cases[] = {
        {"MS-DOS", MadeOnMsDos, 0, true}, {"MS-DOS with the UTF-8 flag", MadeOnMsDos, 0x0800, true},
        {"Unix", MadeOnUnix, 0, false},   {"Unix with the UTF-8 flag", MadeOnUnix, 0x0800, false},
        {"NTFS", MadeOnNtfs, 0, false},
    };
    for (const auto& row : cases) {
        TZipEntry entry = Entry(OemName, row.MadeBy, row.Flags, faArchive);
        entry.Comment = "note";
        TNamed named({entry});
        const TAbZipItem& item = named.Kit.ItemAt(0);
        EXPECT_EQ(item.FileName(), row.Oem ? std::string("Привет/Ёж.txt") : OemNameReadAsAnsi)
            << row.Host;
        EXPECT_EQ(item.Record().FileName(), item.FileName()) << "the record shares the name";
        // A converted name is kept apart from the record; the item still answers from the record.
        EXPECT_EQ(item.Record().FileComment(), "note") << row.Host;
        EXPECT_EQ(item.ExternalFileAttributes(), faArchive) << row.Host;
        EXPECT_EQ(item.Record().GeneralPurposeBitFlag(), row.Flags) << row.Host;
    }
}

TEST(ZipNamesTest, AnsiNamesOfTheSystemReadAsTheirCharacters) {
    // "Мод/Текст.txt" as a Windows program on a 1251 system stores it, and as a POSIX one does.
    const std::string stored =
        IsWindowsBuild ? "\xcc\xee\xe4/\xd2\xe5\xea\xf1\xf2.txt" : "Мод/Текст.txt";
    // Both hosts must give the same result, since neither is MS-DOS and so both names are read in
    // the ANSI code page.
    for (uint16_t host : {MadeOnNtfs, MadeOnUnix}) {
        TNamed named({Entry(stored, host)});
        EXPECT_EQ(named.Kit.ItemAt(0).FileName(), "Мод/Текст.txt") << host;
    }
}

TEST(ZipNamesTest, SameCodePagesReadMsDosNamesAsAnsi) {
    TMemPlatform platform;
    // With the ANSI code page answered as 866, the same as the OEM one, the MS-DOS name gets no
    // OEM conversion. It comes out just as a name from any other host would.
    platform.AnsiCodePageAnswer = 866;
    TZipBuilder builder;
    builder.Add(Entry(OemName, MadeOnMsDos));
    const TListing listing = ListBytes(platform, builder.Build().Bytes);
    // Ends the test here if nothing was listed, before Names[0] is read.
    ASSERT_EQ(listing.Names.size(), 1u);
    EXPECT_EQ(listing.Names[0], OemNameReadAsAnsi);
}

TEST(ZipNamesTest, SeparatorsStayAsStored) {
    TNamed named({Entry("Maps/", MadeOnUnix), Entry("Text\\Dialogs\\x.txt", MadeOnMsDos),
                  Entry("UI/Mixed\\y.xdb", MadeOnUnix), Entry("/rooted.txt", MadeOnUnix)});
    EXPECT_EQ(named.Kit.ItemAt(0).FileName(), "Maps/");
    EXPECT_EQ(named.Kit.ItemAt(1).FileName(), "Text\\Dialogs\\x.txt");
    EXPECT_EQ(named.Kit.ItemAt(2).FileName(), "UI/Mixed\\y.xdb");
    // Only DiskFileName turns slashes into backslashes; FileName keeps the mixture as stored.
    EXPECT_EQ(named.Kit.ItemAt(2).DiskFileName(), "UI\\Mixed\\y.xdb");
    EXPECT_EQ(named.Kit.ItemAt(3).FileName(), "/rooted.txt");
}

TEST(ZipNamesTest, DirectoryFlagComesFromAttributesOrTrailingSeparator) {
    // Either sign is enough: the attribute bit 0x10, or a slash or backslash at the end of the
    // name. So "x/" is a directory although its attributes are 0x20, and a separator in the middle
    // does not count. An empty name has no last character to test and depends on the attributes
    // alone.
    struct {
        const char* Name;
        uint32_t Attributes;
        bool Directory;
    } const cases[] = {
        {"Maps/", 0, true}, {"Maps\\", 0, true}, {"Maps", 0x10, true},   {"Maps/a.xdb", 0, false},
        {"", 0x10, true},   {"", 0, false},      {"a.txt", 0x20, false}, {"x/", 0x20, true},
    };
    for (const auto& row : cases) {
        TNamed named({Entry(row.Name, MadeOnUnix, 0, row.Attributes)});
        EXPECT_EQ(named.Kit.ItemAt(0).IsDirectory(), row.Directory)
            << "'" << row.Name << "' " << row.Attributes;
        EXPECT_EQ(named.Kit.ItemAt(0).FileName(), row.Name);
    }
}

TEST(ZipNamesTest, ItemAnswersFromItsRecord) {
    // Flag bit 0 marks the entry as encrypted. The attributes use the top bit of 32, so they must
    // stay unsigned all the way to the item.
    TZipEntry entry = Entry("secret.bin", MadeOnUnix, 0x0001, 0x81A40000);
    entry.Data = "12345";
    TNamed named({entry});
    const TAbZipItem& item = named.Kit.ItemAt(0);
    EXPECT_TRUE(item.IsEncrypted());
    // The data is stored uncompressed, so both sizes are the 5 bytes of "12345", and the checksum
    // below is the CRC-32 of that text.
    EXPECT_EQ(item.UncompressedSize(), 5);
    EXPECT_EQ(item.CompressedSize(), 5);
    EXPECT_EQ(item.ExternalFileAttributes(), 0x81A40000u);
    EXPECT_EQ(item.CRC32(), 0xCBF53A1Cu);
}

}  // namespace
