#include "tests/support/ZipBuilder.h"

#include <array>
#include <numeric>

namespace {

uint32_t Crc32(const std::string& data) {
    static const auto Table = [] {
        std::array<uint32_t, 256> table{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        return table;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (char ch : data) crc = Table[(crc ^ static_cast<uint8_t>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

constexpr uint16_t DosTime = 0x6000;  // 12:00:00
constexpr uint16_t DosDate = 0x5A8F;  // 2025-04-15

std::string LocalHeaderBytes(const TZipEntry& entry) {
    std::string out;
    AppendU32(out, 0x04034B50);
    AppendU16(out, 20);
    AppendU16(out, entry.Flags);
    AppendU16(out, 0);
    AppendU16(out, DosTime);
    AppendU16(out, DosDate);
    AppendU32(out, Crc32(entry.Data));
    AppendU32(out, static_cast<uint32_t>(entry.Data.size()));
    AppendU32(out, static_cast<uint32_t>(entry.Data.size()));
    AppendU16(out, static_cast<uint16_t>(entry.Name.size()));
    AppendU16(out, 0);
    out += entry.Name;
    out += entry.Data;
    return out;
}

}  // namespace

void SetU16At(std::string& bytes, size_t offset, uint16_t value) {
    bytes.at(offset) = static_cast<char>(value & 0xFF);
    bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

void SetU32At(std::string& bytes, size_t offset, uint32_t value) {
    SetU16At(bytes, offset, static_cast<uint16_t>(value & 0xFFFF));
    SetU16At(bytes, offset + 2, static_cast<uint16_t>(value >> 16));
}

void AppendU16(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xFF);
    bytes += static_cast<char>(value >> 8);
}

void AppendU32(std::string& bytes, uint32_t value) {
    AppendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
    AppendU16(bytes, static_cast<uint16_t>(value >> 16));
}

std::string EndRecordBytes(uint16_t disk, uint16_t startDisk, uint16_t entriesOnDisk,
                           uint16_t totalEntries, uint32_t directorySize, uint32_t directoryOffset,
                           const std::string& comment, std::optional<uint16_t> commentLength) {
    std::string out;
    AppendU32(out, 0x06054B50);
    AppendU16(out, disk);
    AppendU16(out, startDisk);
    AppendU16(out, entriesOnDisk);
    AppendU16(out, totalEntries);
    AppendU32(out, directorySize);
    AppendU32(out, directoryOffset);
    AppendU16(out, commentLength.value_or(static_cast<uint16_t>(comment.size())));
    out += comment;
    return out;
}

std::string DirectoryHeaderBytes(const TZipEntry& entry, uint32_t localHeaderOffset) {
    std::string out;
    AppendU32(out, 0x02014B50);
    AppendU16(out, entry.VersionMadeBy);
    AppendU16(out, 20);
    AppendU16(out, entry.Flags);
    AppendU16(out, 0);
    AppendU16(out, DosTime);
    AppendU16(out, DosDate);
    AppendU32(out, Crc32(entry.Data));
    AppendU32(out, static_cast<uint32_t>(entry.Data.size()));
    AppendU32(out, static_cast<uint32_t>(entry.Data.size()));
    AppendU16(out, entry.NameLength.value_or(static_cast<uint16_t>(entry.Name.size())));
    AppendU16(out, entry.ExtraLength.value_or(static_cast<uint16_t>(entry.Extra.size())));
    AppendU16(out, entry.CommentLength.value_or(static_cast<uint16_t>(entry.Comment.size())));
    AppendU16(out, entry.DiskNumberStart);
    AppendU16(out, 0);
    AppendU32(out, entry.ExternalAttributes);
    AppendU32(out, entry.LocalHeaderOffset.value_or(localHeaderOffset));
    out += entry.Name;
    out += entry.Extra;
    out += entry.Comment;
    return out;
}

TZipBuilder& TZipBuilder::Add(const std::string& name, const std::string& data) {
    TZipEntry entry;
    entry.Name = name;
    entry.Data = data;
    return Add(entry);
}

TZipBuilder& TZipBuilder::Add(const TZipEntry& entry) {
    FEntries.push_back(entry);
    return *this;
}

TZipBuilder& TZipBuilder::Prefix(const std::string& bytes) {
    FPrefix = bytes;
    return *this;
}

TZipBuilder& TZipBuilder::DataOrder(const std::vector<size_t>& order) {
    FDataOrder = order;
    return *this;
}

TZipBuilder& TZipBuilder::Comment(const std::string& comment) {
    FComment = comment;
    return *this;
}

TZipBuilder& TZipBuilder::Trailer(const std::string& bytes) {
    FTrailer = bytes;
    return *this;
}

TZipBuilder& TZipBuilder::Gap(const std::string& bytes) {
    FGap = bytes;
    return *this;
}

TZipImage TZipBuilder::Build() const {
    TZipImage image;
    image.Bytes = FPrefix;
    std::vector<size_t> order = FDataOrder;
    if (order.empty()) {
        order.resize(FEntries.size());
        std::iota(order.begin(), order.end(), 0);
    }
    image.LocalHeaderOffsets.assign(FEntries.size(), 0);
    for (size_t index : order) {
        image.LocalHeaderOffsets.at(index) = image.Bytes.size();
        image.Bytes += LocalHeaderBytes(FEntries.at(index));
    }
    image.DirectoryOffset = image.Bytes.size();
    for (size_t i = 0; i < FEntries.size(); ++i) {
        image.HeaderOffsets.push_back(image.Bytes.size());
        image.Bytes +=
            DirectoryHeaderBytes(FEntries[i], static_cast<uint32_t>(image.LocalHeaderOffsets[i]));
    }
    const auto directorySize = static_cast<uint32_t>(image.Bytes.size() - image.DirectoryOffset);
    image.Bytes += FGap;
    image.EndRecordOffset = image.Bytes.size();
    const auto count = static_cast<uint16_t>(FEntries.size());
    image.Bytes += EndRecordBytes(
        DiskNumber.value_or(0), StartDiskNumber.value_or(0), EntriesOnDisk.value_or(count),
        TotalEntries.value_or(count), DirectorySize.value_or(directorySize),
        DirectoryOffset.value_or(static_cast<uint32_t>(image.DirectoryOffset)), FComment,
        CommentLength);
    image.Bytes += FTrailer;
    return image;
}
