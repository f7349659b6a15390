#include "tests/support/PeBuilder.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "tests/support/ZipBuilder.h"

namespace {

constexpr uint16_t RtRcData = 10;
constexpr uint16_t RtVersion = 16;

constexpr uint32_t SectionAlignment = 0x1000;
constexpr size_t NewHeaderOffset = 0x80;
constexpr size_t SectionHeaderSize = 40;

size_t AlignUp(size_t value, size_t alignment) {
    return (value + alignment - 1) / alignment * alignment;
}

void PadTo(std::string& bytes, size_t alignment) { bytes.resize(AlignUp(bytes.size(), alignment)); }

// ASCII text as UTF-16LE with its terminator.
std::string Utf16(std::string_view text) {
    std::string out;
    for (char c : text) AppendU16(out, static_cast<uint8_t>(c));
    AppendU16(out, 0);
    return out;
}

// A version block: wLength, wValueLength, wType, key, padding, value, padded children.
std::string Block(std::string_view key, uint16_t valueLength, uint16_t type,
                  const std::string& value, const std::vector<std::string>& children) {
    std::string out(6, '\0');
    out += Utf16(key);
    PadTo(out, 4);
    out += value;
    for (const std::string& child : children) {
        PadTo(out, 4);
        out += child;
    }
    SetU16At(out, 0, static_cast<uint16_t>(out.size()));
    SetU16At(out, 2, valueLength);
    SetU16At(out, 4, type);
    return out;
}

std::string FixedFileInfoBytes(const TPeVersion& version) {
    const auto high = [](const TVersionQuad& v) { return uint32_t{v[0]} << 16 | v[1]; };
    const auto low = [](const TVersionQuad& v) { return uint32_t{v[2]} << 16 | v[3]; };
    std::string out;
    AppendU32(out, 0xFEEF04BD);  // signature
    AppendU32(out, 0x00010000);  // structure version 1.0
    AppendU32(out, high(version.FileVersion));
    AppendU32(out, low(version.FileVersion));
    AppendU32(out, high(version.ProductVersion));
    AppendU32(out, low(version.ProductVersion));
    AppendU32(out, 0x3F);        // flags mask
    AppendU32(out, 0);           // flags
    AppendU32(out, 0x00040004);  // VOS_NT_WINDOWS32
    AppendU32(out, 1);           // VFT_APP
    AppendU32(out, 0);           // subtype
    AppendU32(out, 0);           // date, high
    AppendU32(out, 0);           // date, low
    return out;
}

std::string QuadText(const TVersionQuad& v) {
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", v[0], v[1], v[2], v[3]);
    return text;
}

// The resource tree: type, then name or id, then language.
struct TLeaf {
    uint16_t Language = 0;
    std::string Data;
    int Version = -1;  // index into the builder's versions; -1 for other resources
};
struct TNode {
    std::string Name;  // a named entry when not empty
    uint16_t Id = 0;
    std::vector<TNode> Children;  // below a type: names; the leaves hang below names
    std::vector<TLeaf> Leaves;
};

bool SameKey(const TNode& node, const std::string& name, uint16_t id) {
    return node.Name.empty() ? name.empty() && node.Id == id : node.Name == name;
}

TNode& Child(std::vector<TNode>& nodes, const std::string& name, uint16_t id) {
    for (TNode& node : nodes) {
        if (SameKey(node, name, id)) return node;
    }
    nodes.push_back(TNode{name, id, {}, {}});
    return nodes.back();
}

// Named entries first, then ids in ascending order, as linkers write them.
void SortEntries(std::vector<TNode>& nodes) {
    std::stable_sort(nodes.begin(), nodes.end(), [](const TNode& a, const TNode& b) {
        if (a.Name.empty() != b.Name.empty()) return !a.Name.empty();
        return a.Name.empty() ? a.Id < b.Id : a.Name < b.Name;
    });
    for (TNode& node : nodes) {
        SortEntries(node.Children);
        std::stable_sort(node.Leaves.begin(), node.Leaves.end(),
                         [](const TLeaf& a, const TLeaf& b) { return a.Language < b.Language; });
    }
}

struct TResourceSection {
    std::string Bytes;
    size_t VersionTypeEntry = 0;  // relative to the section
    std::vector<size_t> VersionOffsets, VersionSizes, DataEntryOffsets;
};

void DirectoryHeader(std::string& bytes, size_t at, const std::vector<TNode>& entries) {
    const auto named = std::count_if(entries.begin(), entries.end(),
                                     [](const TNode& node) { return !node.Name.empty(); });
    SetU16At(bytes, at + 12, static_cast<uint16_t>(named));
    SetU16At(bytes, at + 14, static_cast<uint16_t>(entries.size() - named));
}

// Lays out the directories first, then the data entries, the names and the data, each part
// at offsets known before anything is written.
TResourceSection ResourceSectionBytes(std::vector<TNode> types, uint32_t rva, size_t versions) {
    SortEntries(types);
    constexpr uint32_t Subdirectory = 0x80000000u, NamedEntry = 0x80000000u;
    size_t size = 16 + 8 * types.size();
    std::vector<size_t> typeDirs, nameDirs, dataEntries, names, data;
    for (const TNode& type : types) {
        typeDirs.push_back(size);
        size += 16 + 8 * type.Children.size();
    }
    for (const TNode& type : types) {
        for (const TNode& name : type.Children) {
            nameDirs.push_back(size);
            size += 16 + 8 * name.Leaves.size();
        }
    }
    for (const TNode& type : types) {
        for (const TNode& name : type.Children) {
            for (size_t i = 0; i < name.Leaves.size(); ++i) {
                dataEntries.push_back(size);
                size += 16;
            }
        }
    }
    const auto addName = [&](const TNode& node) {
        if (node.Name.empty()) return;
        names.push_back(size);
        size += 2 + 2 * node.Name.size();
    };
    for (const TNode& type : types) {
        addName(type);
        for (const TNode& name : type.Children) addName(name);
    }
    for (const TNode& type : types) {
        for (const TNode& name : type.Children) {
            for (const TLeaf& leaf : name.Leaves) {
                size = AlignUp(size, 8);
                data.push_back(size);
                size += leaf.Data.size();
            }
        }
    }

    TResourceSection section;
    section.VersionOffsets.resize(versions);
    section.VersionSizes.resize(versions);
    section.DataEntryOffsets.resize(versions);
    std::string& out = section.Bytes;
    out.assign(size, '\0');
    size_t nameIndex = 0, nameDirIndex = 0, leafIndex = 0;
    const auto writeKey = [&](size_t at, const TNode& node) {
        if (node.Name.empty()) {
            SetU32At(out, at, node.Id);
            return;
        }
        const size_t where = names.at(nameIndex++);
        SetU16At(out, where, static_cast<uint16_t>(node.Name.size()));
        for (size_t i = 0; i < node.Name.size(); ++i) {
            SetU16At(out, where + 2 + 2 * i, static_cast<uint8_t>(node.Name[i]));
        }
        SetU32At(out, at, NamedEntry | static_cast<uint32_t>(where));
    };
    DirectoryHeader(out, 0, types);
    for (size_t t = 0; t < types.size(); ++t) {
        const size_t entry = 16 + 8 * t;
        writeKey(entry, types[t]);
        SetU32At(out, entry + 4, Subdirectory | static_cast<uint32_t>(typeDirs[t]));
        if (types[t].Name.empty() && types[t].Id == RtVersion) section.VersionTypeEntry = entry;
        DirectoryHeader(out, typeDirs[t], types[t].Children);
        for (size_t n = 0; n < types[t].Children.size(); ++n) {
            const TNode& name = types[t].Children[n];
            const size_t nameEntry = typeDirs[t] + 16 + 8 * n;
            const size_t nameDir = nameDirs.at(nameDirIndex++);
            writeKey(nameEntry, name);
            SetU32At(out, nameEntry + 4, Subdirectory | static_cast<uint32_t>(nameDir));
            SetU16At(out, nameDir + 14, static_cast<uint16_t>(name.Leaves.size()));
            for (size_t l = 0; l < name.Leaves.size(); ++l) {
                const TLeaf& leaf = name.Leaves[l];
                const size_t langEntry = nameDir + 16 + 8 * l;
                const size_t dataEntry = dataEntries.at(leafIndex);
                const size_t where = data.at(leafIndex++);
                SetU32At(out, langEntry, leaf.Language);
                SetU32At(out, langEntry + 4, static_cast<uint32_t>(dataEntry));
                SetU32At(out, dataEntry, rva + static_cast<uint32_t>(where));
                SetU32At(out, dataEntry + 4, static_cast<uint32_t>(leaf.Data.size()));
                out.replace(where, leaf.Data.size(), leaf.Data);
                if (leaf.Version >= 0) {
                    section.VersionOffsets.at(leaf.Version) = where;
                    section.VersionSizes.at(leaf.Version) = leaf.Data.size();
                    section.DataEntryOffsets.at(leaf.Version) = dataEntry;
                }
            }
        }
    }
    return section;
}

// A DOS program that says the image needs Windows and exits.
std::string DosStub() {
    std::string code = {
        '\x0E',                  // push cs
        '\x1F',                  // pop ds
        '\xBA', '\x0E', '\x00',  // mov dx, message
        '\xB4', '\x09',          // mov ah, 9
        '\xCD', '\x21',          // int 21h
        '\xB8', '\x01', '\x4C',  // mov ax, 4C01h
        '\xCD', '\x21',          // int 21h
    };
    return code + "This program needs Windows.\r\r\n$";
}

// The VS_VERSIONINFO block of version, as a resource holds it.
std::string VersionInfoBytes(const TPeVersion& version) {
    std::string value = FixedFileInfoBytes(version);
    value.resize(version.ValueLength, '\0');
    char language[16];
    std::snprintf(language, sizeof language, "%04X04B0", version.Language);
    const std::string fileVersion = Utf16(QuadText(version.FileVersion));
    const std::string productVersion = Utf16(QuadText(version.ProductVersion));
    const std::string strings =
        Block("StringFileInfo", 0, 1, "",
              {Block(language, 0, 1, "",
                     {Block("FileVersion", static_cast<uint16_t>(fileVersion.size() / 2), 1,
                            fileVersion, {}),
                      Block("ProductVersion", static_cast<uint16_t>(productVersion.size() / 2), 1,
                            productVersion, {})})});
    std::string translation;
    AppendU16(translation, version.Language);
    AppendU16(translation, 1200);
    const std::string vars =
        Block("VarFileInfo", 0, 1, "", {Block("Translation", 4, 0, translation, {})});
    return Block("VS_VERSION_INFO", version.ValueLength, 0, value, {strings, vars});
}

}  // namespace

TPeBuilder::TPeBuilder() : FVersions(1) {}

TPeBuilder& TPeBuilder::Kind(TPeKind kind) {
    FKind = kind;
    return *this;
}

TPeBuilder& TPeBuilder::FileVersion(TVersionQuad version) {
    FVersions.at(0).FileVersion = version;
    return *this;
}

TPeBuilder& TPeBuilder::ProductVersion(TVersionQuad version) {
    FVersions.at(0).ProductVersion = version;
    return *this;
}

TPeBuilder& TPeBuilder::ValueLength(uint16_t length) {
    FVersions.at(0).ValueLength = length;
    return *this;
}

TPeBuilder& TPeBuilder::AddVersion(const TPeVersion& version) {
    FVersions.push_back(version);
    return *this;
}

TPeBuilder& TPeBuilder::WithoutVersionResource() {
    FVersions.clear();
    return *this;
}

TPeBuilder& TPeBuilder::WithoutResourceSection() {
    FResourceSection = false;
    return *this;
}

TPeBuilder& TPeBuilder::ShiftedSections() {
    FShifted = true;
    return *this;
}

TPeImage TPeBuilder::Build() const {
    const bool plus = FKind == TPeKind::pkPe32Plus;
    const uint32_t fileAlignment = FShifted ? 0x200 : SectionAlignment;
    const uint32_t headersSize = FShifted ? 0x400 : SectionAlignment;
    const size_t optionalSize = plus ? 240 : 224;
    const uint16_t sectionCount = FResourceSection ? 2 : 1;

    // .text: "xor eax, eax; ret". When shifted, its virtual size spans more pages than its
    // file bytes, so the next section's RVA moves away from its file offset.
    const std::string code = "\x31\xC0\xC3";
    const uint32_t textRva = SectionAlignment;
    const uint32_t textVirtualSize = FShifted ? 0x1800 : static_cast<uint32_t>(code.size());
    const uint32_t textOffset = headersSize;
    const uint32_t textRawSize = fileAlignment;
    const auto rsrcRva =
        static_cast<uint32_t>(AlignUp(textRva + textVirtualSize, SectionAlignment));
    const uint32_t rsrcOffset = textOffset + textRawSize;

    std::vector<TNode> types;
    TNode& text = Child(types, "TEXT", 0);
    Child(text.Children, "", 1).Leaves.push_back(TLeaf{LangEnglishUs, "RoT", -1});
    Child(Child(types, "", RtRcData).Children, "", 101)
        .Leaves.push_back(TLeaf{0, std::string(24, '\x5A'), -1});
    for (size_t i = 0; i < FVersions.size(); ++i) {
        const TPeVersion& version = FVersions[i];
        TNode& name = Child(Child(types, "", RtVersion).Children, version.Name, version.Id);
        name.Leaves.push_back(
            TLeaf{version.Language, VersionInfoBytes(version), static_cast<int>(i)});
    }
    const TResourceSection rsrc = ResourceSectionBytes(types, rsrcRva, FVersions.size());
    const auto rsrcVirtualSize = static_cast<uint32_t>(rsrc.Bytes.size());
    const auto rsrcRawSize = static_cast<uint32_t>(AlignUp(rsrc.Bytes.size(), fileAlignment));
    const uint32_t imageSize =
        FResourceSection
            ? static_cast<uint32_t>(AlignUp(rsrcRva + rsrcVirtualSize, SectionAlignment))
            : static_cast<uint32_t>(AlignUp(textRva + textVirtualSize, SectionAlignment));

    TPeImage image;
    std::string& out = image.Bytes;
    // DOS header: "MZ", a one-page program with a 4-paragraph header, e_lfanew at 0x3C.
    out.assign(64, '\0');
    SetU16At(out, 0, 0x5A4D);
    SetU16At(out, 2, 0x90);
    SetU16At(out, 4, 1);
    SetU16At(out, 8, 4);
    SetU16At(out, 12, 0xFFFF);
    SetU16At(out, 16, 0xB8);
    SetU16At(out, 24, 0x40);
    SetU32At(out, 0x3C, NewHeaderOffset);
    out += DosStub();
    out.resize(NewHeaderOffset, '\0');

    image.PeHeaderOffset = out.size();
    AppendU32(out, 0x00004550);  // "PE\0\0"
    AppendU16(out, plus ? 0x8664 : 0x014C);
    AppendU16(out, sectionCount);
    AppendU32(out, 0x67F00000);  // time stamp
    AppendU32(out, 0);           // symbol table
    AppendU32(out, 0);           // symbol count
    AppendU16(out, static_cast<uint16_t>(optionalSize));
    // Executable; PE32 images say they are 32-bit, PE32+ ones may use large addresses.
    AppendU16(out, plus ? 0x0022 : 0x0102);

    image.OptionalHeaderOffset = out.size();
    AppendU16(out, plus ? 0x20B : 0x10B);
    AppendU16(out, 14);  // linker 14.0
    AppendU32(out, textRawSize);
    AppendU32(out, FResourceSection ? rsrcRawSize : 0);
    AppendU32(out, 0);        // uninitialized data
    AppendU32(out, textRva);  // entry point
    AppendU32(out, textRva);  // base of code
    if (plus) {
        AppendU32(out, 0x40000000);  // image base 0x140000000
        AppendU32(out, 0x1);
    } else {
        AppendU32(out, FResourceSection ? rsrcRva : 0);  // base of data
        AppendU32(out, 0x00400000);
    }
    AppendU32(out, SectionAlignment);
    AppendU32(out, fileAlignment);
    AppendU32(out, 6);  // operating system 6.0
    AppendU32(out, 0);  // image version
    AppendU32(out, 6);  // subsystem 6.0
    AppendU32(out, 0);  // Win32 version value
    AppendU32(out, imageSize);
    AppendU32(out, headersSize);
    AppendU32(out, 0);       // checksum
    AppendU16(out, 3);       // console
    AppendU16(out, 0x8100);  // terminal-server aware, NX compatible
    for (uint32_t value : {0x100000u, 0x1000u, 0x100000u, 0x1000u}) {  // stack, heap
        AppendU32(out, value);
        if (plus) AppendU32(out, 0);
    }
    AppendU32(out, 0);   // loader flags
    AppendU32(out, 16);  // data directories
    for (int i = 0; i < 16; ++i) {
        if (i == 2) image.ResourceDirectoryEntry = out.size();
        const bool resource = i == 2 && FResourceSection;
        AppendU32(out, resource ? rsrcRva : 0);
        AppendU32(out, resource ? rsrcVirtualSize : 0);
    }

    image.SectionTableOffset = out.size();
    const auto sectionHeader = [&](const char* name, uint32_t virtualSize, uint32_t rva,
                                   uint32_t rawSize, uint32_t offset, uint32_t characteristics) {
        std::string header(name);
        header.resize(8, '\0');
        AppendU32(header, virtualSize);
        AppendU32(header, rva);
        AppendU32(header, rawSize);
        AppendU32(header, offset);
        header.resize(SectionHeaderSize - 4, '\0');
        AppendU32(header, characteristics);
        out += header;
    };
    sectionHeader(".text", textVirtualSize, textRva, textRawSize, textOffset, 0x60000020);
    if (FResourceSection) {
        sectionHeader(".rsrc", rsrcVirtualSize, rsrcRva, rsrcRawSize, rsrcOffset, 0x40000040);
    }
    out.resize(headersSize, '\0');

    out += code;
    out.resize(textOffset + textRawSize, '\0');
    if (FResourceSection) {
        out += rsrc.Bytes;
        out.resize(rsrcOffset + rsrcRawSize, '\0');
        image.ResourceOffset = rsrcOffset;
        image.ResourceRva = rsrcRva;
        if (rsrc.VersionTypeEntry != 0) image.VersionTypeEntry = rsrcOffset + rsrc.VersionTypeEntry;
        for (size_t i = 0; i < FVersions.size(); ++i) {
            image.VersionOffsets.push_back(rsrcOffset + rsrc.VersionOffsets[i]);
            image.VersionSizes.push_back(rsrc.VersionSizes[i]);
            image.DataEntryOffsets.push_back(rsrcOffset + rsrc.DataEntryOffsets[i]);
        }
    }
    return image;
}
