// Where the fields of the ZIP records the directory reader visits lie: signatures, record sizes
// and field offsets from the start of each record. All fields are little-endian and unsigned.
#pragma once

#include <cstddef>
#include <cstdint>

// Every record begins with its 4-byte signature.
constexpr size_t SignatureAt = 0;

// The first four bytes of a file, taken as one value.
constexpr uint32_t ZipSpannedSetMarker = 0x08074B50;      // "PK" 07 08
constexpr uint32_t ZipSpannedSetMarkerPk00 = 0x30304B50;  // "PK00"
constexpr uint16_t ExecutableMarker = 0x5A4D;             // "MZ", the low 16 bits

// End of central directory record, 22 bytes followed by the comment:
//   0 signature (4)                    4 number of this disk (2)
//   6 disk where directory starts (2)  8 directory records on this disk (2)
//  10 total directory records (2)     12 directory size (4)
//  16 directory offset (4)            20 comment length (2)
constexpr uint32_t ZipEndRecordSignature = 0x06054B50;  // "PK" 05 06
constexpr size_t ZipEndRecordSize = 22;
constexpr size_t EndDiskNumberAt = 4;
constexpr size_t EndStartDiskNumberAt = 6;
constexpr size_t EndEntriesOnDiskAt = 8;
constexpr size_t EndTotalEntriesAt = 10;
constexpr size_t EndDirectorySizeAt = 12;
constexpr size_t EndDirectoryOffsetAt = 16;
constexpr size_t EndCommentLengthAt = 20;

// Central directory file header, 46 bytes followed by name, extra field and comment:
//   0 signature (4)            4 version made by (2)     6 version needed (2)
//   8 general purpose flag (2) 10 compression method (2) 12 last mod time (2)
//  14 last mod date (2)        16 CRC-32 (4)             20 compressed size (4)
//  24 uncompressed size (4)    28 file name length (2)   30 extra field length (2)
//  32 file comment length (2)  34 disk number start (2)  36 internal attributes (2)
//  38 external attributes (4)  42 relative offset of local header (4)
constexpr uint32_t ZipDirectoryHeaderSignature = 0x02014B50;  // "PK" 01 02
constexpr size_t ZipDirectoryHeaderSize = 46;
constexpr size_t DirVersionMadeByAt = 4;
constexpr size_t DirVersionNeededAt = 6;
constexpr size_t DirFlagAt = 8;
constexpr size_t DirCompressionMethodAt = 10;
constexpr size_t DirLastModTimeAt = 12;
constexpr size_t DirLastModDateAt = 14;
constexpr size_t DirCrc32At = 16;
constexpr size_t DirCompressedSizeAt = 20;
constexpr size_t DirUncompressedSizeAt = 24;
constexpr size_t DirNameLengthAt = 28;
constexpr size_t DirExtraLengthAt = 30;
constexpr size_t DirCommentLengthAt = 32;
constexpr size_t DirDiskNumberStartAt = 34;
constexpr size_t DirInternalAttributesAt = 36;
constexpr size_t DirExternalAttributesAt = 38;
constexpr size_t DirLocalHeaderOffsetAt = 42;

// Bit 0 of the general purpose flag: the entry is encrypted.
constexpr uint16_t ZipEncryptedFlag = 0x0001;

// The local file header; the reader never reads one.
constexpr uint32_t ZipLocalHeaderSignature = 0x04034B50;  // "PK" 03 04

// Zip64 end of central directory locator, 20 bytes, right before the end record:
//   0 signature (4)   4 disk holding the Zip64 end record (4)
//   8 Zip64 end record offset (8)   16 total number of disks (4)
constexpr uint32_t Zip64LocatorSignature = 0x07064B50;  // "PK" 06 07
constexpr size_t Zip64LocatorSize = 20;
constexpr size_t LocatorDiskAt = 4;
constexpr size_t LocatorEndRecordOffsetAt = 8;
constexpr size_t LocatorTotalDisksAt = 16;

// Zip64 end of central directory record, 56 bytes followed by its extensible data:
//   0 signature (4)                  4 size of the record after this field (8)
//  12 version made by (2)           14 version needed (2)
//  16 number of this disk (4)       20 disk where directory starts (4)
//  24 directory records on this disk (8)   32 total directory records (8)
//  40 directory size (8)            48 directory offset (8)
constexpr uint32_t Zip64EndRecordSignature = 0x06064B50;  // "PK" 06 06
constexpr size_t Zip64EndRecordSize = 56;
constexpr size_t Zip64RecordSizeAt = 4;
constexpr size_t Zip64DiskNumberAt = 16;
constexpr size_t Zip64StartDiskNumberAt = 20;
constexpr size_t Zip64EntriesOnDiskAt = 24;
constexpr size_t Zip64TotalEntriesAt = 32;
constexpr size_t Zip64DirectorySizeAt = 40;
constexpr size_t Zip64DirectoryOffsetAt = 48;
// What the record-size field counts: the record less its signature and that field.
constexpr uint64_t Zip64RecordSizeBase = Zip64EndRecordSize - 12;

// The 32-bit fields' values that say "see the Zip64 records".
constexpr uint16_t Zip64Marker16 = 0xFFFF;
constexpr uint32_t Zip64Marker32 = 0xFFFFFFFF;

// Extra-field blocks: header id (2), data size (2), data. The Zip64 extended information block
// holds, in this order, only the values whose 32-bit fields hold the marker: uncompressed size
// (8), compressed size (8), local header offset (8), disk number start (4).
constexpr uint16_t Zip64ExtraFieldId = 0x0001;
constexpr size_t ExtraBlockHeaderSize = 4;

// Local file header, 30 bytes followed by name and extra field:
//   0 signature (4)            4 version needed (2)      6 general purpose flag (2)
//   8 compression method (2)  10 last mod time (2)      12 last mod date (2)
//  14 CRC-32 (4)              18 compressed size (4)    22 uncompressed size (4)
//  26 file name length (2)    28 extra field length (2)
constexpr size_t ZipLocalHeaderSize = 30;
constexpr size_t LocalNameLengthAt = 26;
constexpr size_t LocalExtraLengthAt = 28;

// Compression methods an inner archive may use.
constexpr uint16_t ZipMethodStored = 0;
constexpr uint16_t ZipMethodDeflated = 8;
