// Little-endian fields of the binary formats the program reads (ZIP records, PE headers), built
// byte by byte so that neither the host's byte order nor its alignment matters.
#pragma once

#include <cstdint>

// The 16-bit value whose low byte is p[0]. p must hold 2 bytes.
constexpr uint16_t DecodeFixed16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// The 32-bit value whose lowest byte is p[0]. p must hold 4 bytes.
constexpr uint32_t DecodeFixed32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// The 64-bit value whose lowest byte is p[0]. p must hold 8 bytes.
constexpr uint64_t DecodeFixed64(const uint8_t* p) {
    return static_cast<uint64_t>(DecodeFixed32(p)) |
           (static_cast<uint64_t>(DecodeFixed32(p + 4)) << 32);
}
