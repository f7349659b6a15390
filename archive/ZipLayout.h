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
