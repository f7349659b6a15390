// Builds small Portable Executable images in memory, PE32 or PE32+, whose resource section holds
// version resources with chosen numbers, and the variants a version reader must refuse or choose
// among. Windows' own loader accepts what it writes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Four 16-bit numbers of a version: major, minor, release, revision.
using TVersionQuad = std::array<uint16_t, 4>;

constexpr uint16_t LangEnglishUs = 0x0409;
constexpr uint16_t LangRussian = 0x0419;

// One version resource of the resource tree.
struct TPeVersion {
    uint16_t Id = 1;   // 1 is VS_VERSION_INFO
    std::string Name;  // when not empty, the resource is named by it instead of Id
    uint16_t Language = LangEnglishUs;
    TVersionQuad FileVersion{1, 0, 0, 0};
    TVersionQuad ProductVersion{1, 0, 0, 0};
    // The root block's value length; 52 holds exactly the fixed file information. A shorter
    // value is the fixed information cut, a longer one is padded with zeros.
    uint16_t ValueLength = 52;
};

enum class TPeKind { pkPe32, pkPe32Plus };

// A built image and where its parts landed, as file offsets.
struct TPeImage {
    std::string Bytes;
    size_t PeHeaderOffset = 0;          // "PE\0\0"
    size_t OptionalHeaderOffset = 0;    // its magic
    size_t ResourceDirectoryEntry = 0;  // data directory 2: RVA (4), size (4)
    size_t SectionTableOffset = 0;      // 40 bytes a section; .text first, .rsrc second
    size_t ResourceOffset = 0;          // the resource tree's root; 0 without one
    uint32_t ResourceRva = 0;
    size_t VersionTypeEntry = 0;           // the root's entry for RT_VERSION; 0 without one
    std::vector<size_t> VersionOffsets;    // each version's VS_VERSIONINFO, in the order added
    std::vector<size_t> VersionSizes;      // and its length in bytes
    std::vector<size_t> DataEntryOffsets;  // each version's resource data entry

    // Where a version's fixed file information starts.
    size_t FixedInfoOffset(size_t version = 0) const { return VersionOffsets.at(version) + 40; }
};

// Besides the versions, the resource section always holds a named type and an RT_RCDATA
// resource, so that a reader has to look for RT_VERSION among other types.
class TPeBuilder {
  public:
    // A PE32+ image with one version resource: id 1, US English, 1.0.0.0 for both versions.
    TPeBuilder();

    TPeBuilder& Kind(TPeKind kind);
    // Setters of the first version resource.
    TPeBuilder& FileVersion(TVersionQuad version);
    TPeBuilder& ProductVersion(TVersionQuad version);
    TPeBuilder& ValueLength(uint16_t length);
    // Another version resource: a further language or id (or name).
    TPeBuilder& AddVersion(const TPeVersion& version);
    TPeVersion& Version(size_t index) { return FVersions.at(index); }
    // The resource section keeps only resources of other types.
    TPeBuilder& WithoutVersionResource();
    // No resource section and an empty resource directory entry.
    TPeBuilder& WithoutResourceSection();
    // Sections lie at file offsets other than their RVAs, each shifted by a different amount;
    // otherwise file offsets equal RVAs.
    TPeBuilder& ShiftedSections();

    TPeImage Build() const;

  private:
    TPeKind FKind = TPeKind::pkPe32Plus;
    std::vector<TPeVersion> FVersions;
    bool FResourceSection = true;
    bool FShifted = false;
};
