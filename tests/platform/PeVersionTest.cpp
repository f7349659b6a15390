/*
 * Checks that the fixed file information of a Windows executable is found, copied and refused
 * correctly. Images come from a builder that also reports where each header, directory entry and
 * version block lies, so a test can damage one known place and compare the answer with the raw
 * bytes there. The first two tests go through the platform with real files in a temporary folder;
 * the later ones call the reader directly on in-memory files, which makes thousands of damaged or
 * cut images cheap. A wrapper around an open file injects read failures and counts the bytes asked
 * for.
 */
#include "platform/PeVersion.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/PeBuilder.h"
#include "fixtures/ZipBuilder.h"
#include "platform/Platform.h"
#include "platform/RuntimeErrors.h"
#include "tests/support/MemPlatform.h"
#include "tests/support/TempDir.h"

namespace {

// Neither language is US English (0x0409), which Windows would prefer to the first entry in the
// directory.
constexpr uint16_t LangGerman = 0x0407;
constexpr uint16_t LangFrench = 0x040C;

TPlatform& Os() { return TPlatform::Default(); }

// Two parts of a version share one 32-bit field, the earlier part in the upper half: {3, 1, 2, 5}
// gives 0x00030001 here and 0x00020005 from Low. The widening comes before the shift, so a part of
// 65535 keeps all its bits: {65535, 1, 2, 3} gives 0xFFFF0001.
uint32_t High(const TVersionQuad& v) { return uint32_t{v[0]} << 16 | v[1]; }
uint32_t Low(const TVersionQuad& v) { return uint32_t{v[2]} << 16 | v[3]; }

// Reads a little-endian value whatever the byte order of the host, taking the highest byte first:
// BD 04 EF FE becomes 0xFEEF04BD. The at() call throws when the four bytes run past the end, so a
// wrong offset in a test shows as an error and not as a stray value.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (size_t i = 4; i-- > 0;) value = value << 8 | static_cast<uint8_t>(bytes.at(at + i));
    return value;
}

using TFields = std::array<uint32_t, 13>;

// The members are listed in the order they have on disk, because the result is compared element by
// element with FieldsAt, which simply takes thirteen consecutive values. Swapping two members here
// would make a correct reader fail.
TFields Fields(const TFixedFileInfo& info) {
    return {info.Signature,        info.StrucVersion,     info.FileVersionMS, info.FileVersionLS,
            info.ProductVersionMS, info.ProductVersionLS, info.FileFlagsMask, info.FileFlags,
            info.FileOS,           info.FileType,         info.FileSubtype,   info.FileDateMS,
            info.FileDateLS};
}

// The 13 fields of the fixed file information that lies at offset of bytes.
TFields FieldsAt(const std::string& bytes, size_t offset) {
    TFields fields{};
    for (size_t i = 0; i < fields.size(); ++i) fields[i] = U32At(bytes, offset + 4 * i);
    return fields;
}

// Reads bytes through an in-memory file, as the POSIX platform reads a file on disk.
class TMemReader {
  public:
    std::optional<TFixedFileInfo> Read(std::string bytes) {
        // Each call stores the new bytes under the same path before opening it, so one reader can
        // serve a long loop of images. A failed result becomes nullopt, which lets the tests ask
        // only whether there was an answer and what it held.
        FPlatform.AddFile(FPath, std::move(bytes));
        auto file = FPlatform.OpenRead(FPath, TShareMode::shDenyNone);
        const TResult<TFixedFileInfo> info = ReadPeFixedFileInfo(*file);
        if (!info.IsOk()) return std::nullopt;
        return info.Value();
    }

    TMemPlatform& Platform() { return FPlatform; }
    const std::string& Path() const { return FPath; }

  private:
    TMemPlatform FPlatform;
    // Built from FPlatform, so it has to stay declared after it: members are initialized in the
    // order of their declaration.
    std::string FPath = FPlatform.PathOf("H5_Game.exe");
};

// Hands reads on to another file, counting the bytes asked for, and fails the chosen read (by
// throwing or by coming back one byte short) or the size query.
class TWatchedFile : public TReadFile {
  public:
    enum TFault { wfNone, wfThrow, wfShort, wfSize };

    // The target is held by reference and must outlive this object. Reads are counted from zero,
    // so faultyRead 0 fails the very first one; with wfNone or wfSize that number has no effect.
    TWatchedFile(TReadFile& target, TFault fault = wfNone, int faultyRead = 0)
        : FTarget(target), FFault(fault), FFaultyRead(faultyRead) {}

    int64_t Size() override {
        if (FFault == wfSize) {
            FFaulted = true;
            throw EReadError();
        }
        return FTarget.Size();
    }

    size_t ReadAt(int64_t offset, void* buffer, size_t count) override {
        // Counts what was requested, before any fault and even if the file has fewer bytes left,
        // so a reader that asks for too much is noticed.
        BytesAsked += count;
        // The counter advances on every call, whatever the fault, since the increment is the left
        // side of the condition. Only one read is hit; the ones after it would work again, so a
        // reader that ignored the failure could still come to an answer and be caught.
        if (FReads++ == FFaultyRead && (FFault == wfThrow || FFault == wfShort)) {
            FFaulted = true;
            if (FFault == wfThrow) throw EReadError();
            // A request for no bytes stays at zero; without that case count - 1 would wrap to the
            // largest size_t.
            return FTarget.ReadAt(offset, buffer, count == 0 ? 0 : count - 1);
        }
        return FTarget.ReadAt(offset, buffer, count);
    }

    // Tells whether the chosen fault was ever reached. It stays false when the reader finishes in
    // fewer reads than faultyRead needs, and FailingReadsAnswerFalse ends its loop on that.
    bool Faulted() const { return FFaulted; }
    size_t BytesAsked = 0;

  private:
    TReadFile& FTarget;
    TFault FFault;
    int FFaultyRead;
    int FReads = 0;
    bool FFaulted = false;
};

TPeBuilder SeveralLanguages() {
    TPeBuilder builder;
    builder.FileVersion({3, 1, 0, 0}).Version(0).Language = LangGerman;
    TPeVersion french;
    french.Language = LangFrench;
    french.FileVersion = {2, 0, 0, 0};
    return builder.AddVersion(french);
}

TPeBuilder NamedBeforeIdOne() {
    TPeVersion named;
    named.Name = "VERSION";
    named.FileVersion = {9, 0, 0, 0};
    return TPeBuilder().FileVersion({3, 1, 0, 0}).AddVersion(named);
}

// Version resources exist here, but under ids 2 and 3 only. Falling back to whichever is present
// would be wrong: the test expects no answer.
TPeBuilder OtherIdsOnly() {
    TPeBuilder builder;
    builder.FileVersion({3, 1, 0, 0}).Version(0).Id = 2;
    TPeVersion three;
    three.Id = 3;
    return builder.AddVersion(three);
}

// File and Product count only in rows marked Readable; the others leave them at zero and the test
// never looks at them.
struct TFileRow {
    const char* Name;
    TPeBuilder Builder;
    bool Readable;
    TVersionQuad File{};
    TVersionQuad Product{};
};

// On Windows these go through version.dll, so the same rows hold the builder's images and the
// POSIX reader to what Windows answers.
TEST(PeVersionTest, BuiltExecutablesGiveWhatWindowsGives) {
    const TFileRow rows[] = {
        {"FileAndProductVersionsApart",
         TPeBuilder().FileVersion({3, 1, 0, 0}).ProductVersion({2, 5, 7, 9}),
         true,
         {3, 1, 0, 0},
         {2, 5, 7, 9}},
        {"Pe32",
         TPeBuilder().Kind(TPeKind::pkPe32).FileVersion({3, 1, 0, 0}).ProductVersion({4, 0, 1, 2}),
         true,
         {3, 1, 0, 0},
         {4, 0, 1, 2}},
        {"ShiftedSections",
         TPeBuilder()
             .ShiftedSections()
             .FileVersion({3, 2, 1, 65535})
             .ProductVersion({65535, 1, 2, 3}),
         true,
         {3, 2, 1, 65535},
         {65535, 1, 2, 3}},
        {"Pe32ShiftedSections",
         TPeBuilder().Kind(TPeKind::pkPe32).ShiftedSections().FileVersion({3, 1, 0, 7}),
         true,
         {3, 1, 0, 7},
         {1, 0, 0, 0}},
        // Windows prefers the user's language and US English; with neither there, the first.
        {"FirstOfSeveralLanguages", SeveralLanguages(), true, {3, 1, 0, 0}, {1, 0, 0, 0}},
        // Named entries come first in a directory; VS_VERSION_INFO is asked for by its id.
        {"IdOneAfterNamedVersion", NamedBeforeIdOne(), true, {3, 1, 0, 0}, {1, 0, 0, 0}},
        {"VersionUnderOtherIdsOnly", OtherIdsOnly(), false},
        {"NoResourceSection", TPeBuilder().WithoutResourceSection(), false},
        {"NoVersionResource", TPeBuilder().WithoutVersionResource(), false},
        {"RootValueOf51Bytes", TPeBuilder().ValueLength(51), false},
        {"RootValueOf53Bytes", TPeBuilder().ValueLength(53), false},
        {"RootWithoutValue", TPeBuilder().ValueLength(0), false},
    };
    TTempDir dir;
    for (const TFileRow& row : rows) {
        SCOPED_TRACE(row.Name);
        const std::string path =
            dir.WriteFile(std::string(row.Name) + ".exe", row.Builder.Build().Bytes);
        const TResult<TFixedFileInfo> block = Os().FileVersionBlock(path);
        // An assertion and not an expectation, because Value() below is meaningful only if the
        // outcome is the expected one.
        ASSERT_EQ(block.IsOk(), row.Readable);
        if (!row.Readable) continue;
        const TFixedFileInfo& info = block.Value();
        EXPECT_EQ(info.Signature, 0xFEEF04BDu);
        EXPECT_EQ(info.FileVersionMS, High(row.File));
        EXPECT_EQ(info.FileVersionLS, Low(row.File));
        EXPECT_EQ(info.ProductVersionMS, High(row.Product));
        EXPECT_EQ(info.ProductVersionLS, Low(row.Product));
        EXPECT_EQ(info.FileOS, 0x00040004u);
        EXPECT_EQ(info.FileType, 1u);
    }
    dir.ExpectFilesUnchanged();
}

// A text, an empty file, a path that does not exist and a folder all have to come back as a failed
// result. An exception leaving FileVersionBlock would fail the test too.
TEST(PeVersionTest, FilesThatAreNoExecutablesHaveNoVersion) {
    TTempDir dir;
    EXPECT_FALSE(Os().FileVersionBlock(dir.WriteFile("notes.txt", "not an executable\n")).IsOk());
    EXPECT_FALSE(Os().FileVersionBlock(dir.WriteFile("empty.exe", "")).IsOk());
    EXPECT_FALSE(Os().FileVersionBlock(dir.PathOf("missing.exe")).IsOk());
    EXPECT_FALSE(Os().FileVersionBlock(dir.MakeFolder("bin")).IsOk());
    dir.ExpectFilesUnchanged();
}

TEST(PeVersionTest, ReaderCopiesEveryFieldOfTheBlock) {
    const TPeImage image =
        TPeBuilder().FileVersion({3, 1, 2, 3}).ProductVersion({4, 5, 6, 7}).Build();
    std::string bytes = image.Bytes;
    // Distinct values in every field, so a field read from the wrong place shows.
    for (size_t i = 0; i < 13; ++i) {
        // Field i gets the byte i + 1 four times over: the third field, FileVersionMS, becomes
        // 0x03030303 and the last, FileDateLS, 0x0D0D0D0D. The signature is overwritten as well,
        // with 0x01010101, and the read must still succeed, so the reader copies that field
        // without judging it.
        SetU32At(bytes, image.FixedInfoOffset() + 4 * i, 0x01010101u * (i + 1));
    }
    TMemReader reader;
    const auto info = reader.Read(bytes);
    ASSERT_TRUE(info);
    EXPECT_EQ(Fields(*info), FieldsAt(bytes, image.FixedInfoOffset()));
    EXPECT_EQ(info->FileVersionMS, 0x03030303u);
    EXPECT_EQ(info->FileDateLS, 0x0D0D0D0Du);
}

TEST(PeVersionTest, TruncatedImageReadsOnlyOnceTheVersionIsWhole) {
    TMemReader reader;
    for (TPeKind kind : {TPeKind::pkPe32, TPeKind::pkPe32Plus}) {
        for (bool shifted : {false, true}) {
            TPeBuilder builder;
            builder.Kind(kind).FileVersion({3, 1, 0, 0}).ProductVersion({2, 5, 7, 9});
            if (shifted) builder.ShiftedSections();
            const TPeImage image = builder.Build();
            // The end of the version resource in the file. What lies behind it is not needed, so a
            // file cut exactly here must already be readable, even though its section header may
            // promise more data than is left.
            const size_t whole = image.VersionOffsets.at(0) + image.VersionSizes.at(0);
            const TFields expected = FieldsAt(image.Bytes, image.FixedInfoOffset());
            // Tries every possible cut, the empty file and the whole image included. The answer
            // may change only once, at whole; one byte less has to be refused.
            for (size_t length = 0; length <= image.Bytes.size(); ++length) {
                const auto info = reader.Read(image.Bytes.substr(0, length));
                ASSERT_EQ(info.has_value(), length >= whole)
                    << (kind == TPeKind::pkPe32 ? "PE32" : "PE32+") << (shifted ? " shifted" : "")
                    << ", cut at " << length;
                if (info) {
                    ASSERT_EQ(Fields(*info), expected) << "cut at " << length;
                }
            }
        }
    }
}

TEST(PeVersionTest, DamagedByteGivesNothingOrTheBlockInPlace) {
    TMemReader reader;
    for (TPeKind kind : {TPeKind::pkPe32, TPeKind::pkPe32Plus}) {
        const TPeImage image =
            TPeBuilder().Kind(kind).ShiftedSections().FileVersion({3, 1, 0, 0}).Build();
        int read = 0, refused = 0;
        for (size_t at = 0; at < image.Bytes.size(); ++at) {
            const auto original = static_cast<uint8_t>(image.Bytes[at]);
            // The three values clear the byte, fill it, or flip one bit, which moves an offset or
            // a count only slightly. Values equal to the original are skipped, but the flipped one
            // always differs, so no byte goes untested.
            for (uint8_t value : {uint8_t{0x00}, uint8_t{0xFF}, uint8_t(original ^ 0x04)}) {
                if (value == original) continue;
                std::string damaged = image.Bytes;
                damaged[at] = static_cast<char>(value);
                const auto info = reader.Read(damaged);
                if (!info) {
                    ++refused;
                    continue;
                }
                ++read;
                // The comparison is with the damaged bytes and not the original ones, since damage
                // inside the block itself is rightly copied. What must not happen is an answer
                // taken from some other place in the file.
                ASSERT_EQ(Fields(*info), FieldsAt(damaged, image.FixedInfoOffset()))
                    << "byte " << at << " set to " << int{value};
            }
        }
        // Most bytes are padding or data nobody reads; the headers and the tree are not.
        EXPECT_GT(read, 0);
        EXPECT_GT(refused, 0);
    }
}

TEST(PeVersionTest, DamagedFieldsOnTheWayAreRefused) {
    const TPeImage image = TPeBuilder().ShiftedSections().FileVersion({3, 1, 0, 0}).Build();
    // A section header takes 40 bytes, so this is the second one, which describes the resource
    // section. In it, offset 12 holds the virtual address, 16 the raw size and 20 the raw
    // position.
    const size_t rsrcSection = image.SectionTableOffset + 40;
    const size_t version = image.VersionOffsets.at(0);
    const size_t dataEntry = image.DataEntryOffsets.at(0);
    // One overwritten field: Width says whether two or four bytes are written at Offset. Readable
    // defaults to false because most rows expect a refusal.
    struct TRow {
        const char* Name;
        size_t Offset;
        uint32_t Value;
        int Width;
        bool Readable = false;
    };
    // Several values sit just past a limit. The image is PE32+, whose resource directory entry
    // starts at 112 + 2 * 8 = 128 in the optional header, so a header of 128 bytes ends right
    // before it, and two directories stop short of index 2. A resource directory header has 16
    // bytes, one more than 15. In the version block, 6 bytes of lengths and type and 32 of key are
    // padded to 40, and 52 of value end at 92, so 91 is one too few. At 0xFFFFFFF8, adding 16
    // wraps around in 32 bits.
    const TRow rows[] = {
        {"Untouched", 0, 0x5A4D, 2, true},
        {"DosMagic", 0, 0x5A4E, 2},
        {"PeHeaderOffsetPastEnd", 0x3C, 0xFFFFFFF0u, 4},
        {"PeHeaderOffsetMisplaced", 0x3C, static_cast<uint32_t>(image.PeHeaderOffset + 4), 4},
        {"PeSignature", image.PeHeaderOffset, 0x00004551, 4},
        {"OptionalHeaderMagic", image.OptionalHeaderOffset, 0x020C, 2},
        {"OptionalHeaderMagicOfPe32", image.OptionalHeaderOffset, 0x010B, 2},
        {"OptionalHeaderTooSmall", image.PeHeaderOffset + 20, 128, 2},
        {"TwoDataDirectories", image.OptionalHeaderOffset + 108, 2, 4},
        {"NoResourceDirectory", image.ResourceDirectoryEntry, 0, 4},
        {"ResourceDirectoryTooSmall", image.ResourceDirectoryEntry + 4, 15, 4},
        {"ResourceOutsideSections", image.ResourceDirectoryEntry, 0x7FFFFFF0u, 4},
        {"ResourceRvaWraps", image.ResourceDirectoryEntry, 0xFFFFFFF8u, 4},
        {"ResourceSectionNotListed", image.PeHeaderOffset + 6, 1, 2},
        {"ResourceSectionElsewhere", rsrcSection + 12, image.ResourceRva + 0x1000, 4},
        {"ResourceRawDataPastEnd", rsrcSection + 20, 0xFFFFFE00u, 4},
        {"ResourceRawDataShort", rsrcSection + 16, 16, 4},
        // Only the sections up to the resource section are looked at.
        {"ManySections", image.PeHeaderOffset + 6, 0xFFFF, 2, true},
        {"RootIdCountPastSection", image.ResourceOffset + 14, 0xFFFF, 2},
        {"VersionTypeOtherId", image.VersionTypeEntry, 17, 4},
        {"VersionTypeNotDirectory", image.VersionTypeEntry + 4,
         U32At(image.Bytes, image.VersionTypeEntry + 4) & 0x7FFFFFFFu, 4},
        {"DataOutsideSections", dataEntry, 0x7FFFFFF0u, 4},
        {"DataSizePastEnd", dataEntry + 4, 0xFFFFFFFFu, 4},
        {"DataSizeBelowValueEnd", dataEntry + 4, 91, 4},
        {"BlockLengthBelowValueEnd", version, 91, 2},
        {"ValueLengthHuge", version + 2, 0xFFFF, 2},
        {"KeyMisspelt", version + 6 + 2 * 3, 'v', 2},
        {"KeyCutShort", version + 6 + 2 * 5, 0, 2},
    };
    TMemReader reader;
    for (const TRow& row : rows) {
        std::string bytes = image.Bytes;
        if (row.Width == 2) {
            SetU16At(bytes, row.Offset, static_cast<uint16_t>(row.Value));
        } else {
            SetU32At(bytes, row.Offset, row.Value);
        }
        const auto info = reader.Read(bytes);
        EXPECT_EQ(info.has_value(), row.Readable) << row.Name;
        if (info) {
            // Rows that stay readable must still give version 3.1, so an accepted image also has
            // to lead to the right block.
            EXPECT_EQ(info->FileVersionMS, 0x00030001u) << row.Name;
        }
    }
}

TEST(PeVersionTest, BytesOfOtherKindsAreRefused) {
    std::string dosOnly(64, '\0');
    SetU16At(dosOnly, 0, 0x5A4D);
    // The offset of the PE header equals the size of this 64-byte file, so it points exactly at
    // the end. The row that appends the signature passes that first check and then has no headers
    // to read; its length is given as 4 because a plain literal would stop at the first zero byte.
    SetU32At(dosOnly, 0x3C, 64);
    const struct {
        const char* Name;
        std::string Bytes;
    } rows[] = {
        {"Empty", ""},
        {"MzOnly", "MZ"},
        {"DosHeaderWithoutPe", dosOnly},
        {"PeSignatureAtEnd", dosOnly + std::string("PE\0\0", 4)},
        {"DosProgramOfAnImage", TPeBuilder().Build().Bytes.substr(0, 0x80)},
        {"ZipArchive",
         TZipBuilder().Add("bin/H5_Game.exe", TPeBuilder().Build().Bytes).Build().Bytes},
        {"Text", "This is not an executable.\r\n"},
        {"Zeros", std::string(4096, '\0')},
    };
    TMemReader reader;
    for (const auto& row : rows) EXPECT_FALSE(reader.Read(row.Bytes)) << row.Name;
}

TEST(PeVersionTest, FailingReadsAnswerFalse) {
    const TPeImage image = TPeBuilder().FileVersion({3, 1, 0, 0}).Build();
    TMemReader reader;
    reader.Platform().AddFile(reader.Path(), image.Bytes);
    for (TWatchedFile::TFault fault : {TWatchedFile::wfThrow, TWatchedFile::wfShort}) {
        bool reachedTheEnd = false;
        // Moves the fault one read further on each round until the reader finishes without meeting
        // it, so every read it makes has failed once. The bound of 1000 keeps a reader that never
        // finishes from looping here forever.
        for (int faultyRead = 0; faultyRead < 1000 && !reachedTheEnd; ++faultyRead) {
            auto file = reader.Platform().OpenRead(reader.Path(), TShareMode::shDenyNone);
            TWatchedFile watched(*file, fault, faultyRead);
            const TResult<TFixedFileInfo> info = ReadPeFixedFileInfo(watched);
            if (watched.Faulted()) {
                // ReadPeFixedFileInfo is called directly, so it has to turn a thrown EReadError
                // into a failed result itself; a short read must not be taken for a full one.
                EXPECT_FALSE(info.IsOk()) << "fault " << fault << " at read " << faultyRead;
            } else {
                EXPECT_TRUE(info.IsOk());
                EXPECT_EQ(info->FileVersionMS, 0x00030001u);
                reachedTheEnd = true;
            }
        }
        EXPECT_TRUE(reachedTheEnd) << "fault " << fault;
    }
    auto file = reader.Platform().OpenRead(reader.Path(), TShareMode::shDenyNone);
    TWatchedFile noSize(*file, TWatchedFile::wfSize);
    EXPECT_FALSE(ReadPeFixedFileInfo(noSize).IsOk());
}

TEST(PeVersionTest, ReadsOnlyWhatItNeeds) {
    // The image is 12 KiB and its resource section 4 KiB; the way to the block is under 1 KiB.
    const TPeImage image = TPeBuilder().FileVersion({3, 1, 0, 0}).Build();
    TMemReader reader;
    reader.Platform().AddFile(reader.Path(), image.Bytes);
    auto file = reader.Platform().OpenRead(reader.Path(), TShareMode::shDenyNone);
    TWatchedFile watched(*file);
    ASSERT_TRUE(ReadPeFixedFileInfo(watched).IsOk());
    // The limit is on bytes requested, so loading the whole 4 KiB section at once would fail here
    // even if the answer were right.
    EXPECT_LT(watched.BytesAsked, 1024u);
}

}  // namespace
