#pragma once
// The 73-byte header of a TRF file as it lies in the file (little-endian fields), with the
// field positions and the header flags.

#include <cstdint>

namespace trf
{
constexpr std::uint32_t gcHeaderSize = 73;
constexpr char gcSignature[10] = {'O', 'R', 'V', 'E', 'L', 'T', ' ', 'T', 'R', 'F'};

// Field offsets.
constexpr std::uint32_t gcHdrLength = 0;          // u16
constexpr std::uint32_t gcHdrSignature = 2;       // 10 bytes
constexpr std::uint32_t gcHdrVersion = 12;        // u16; 1 or 2
constexpr std::uint32_t gcHdrCoordBits = 21;      // u8: Wc, bits of a country bounds value
constexpr std::uint32_t gcHdrLinkIdBits = 22;     // u8: Wl, bits of a map info link id
constexpr std::uint32_t gcHdrLocTblOffset = 23;   // u32
constexpr std::uint32_t gcHdrLocTblSize = 27;     // u32
constexpr std::uint32_t gcHdrLblTblOffset = 31;   // u32
constexpr std::uint32_t gcHdrLblTblSize = 35;     // u32
constexpr std::uint32_t gcHdrInfoTblOffset = 41;  // u32
constexpr std::uint32_t gcHdrInfoTblSize = 45;    // u32
constexpr std::uint32_t gcHdrCntryTblOffset = 49; // u32
constexpr std::uint32_t gcHdrCntryRecSize = 53;   // u16
constexpr std::uint32_t gcHdrCntryTblSize = 55;   // u32
constexpr std::uint32_t gcHdrMapTblOffset = 59;   // u32
constexpr std::uint32_t gcHdrMapRecSize = 63;     // u16: bytes(info table size) + 4
constexpr std::uint32_t gcHdrMapTblSize = 65;     // u32
constexpr std::uint32_t gcHdrFlags = 69;          // u32

// Header flags. Bit 0: road info references are plain record numbers (clear: + 2). Bit 1: map
// info sections use the size coding with the extra byte for 16 and above. Bits 2-6: Wx, the
// width of a road info record's ex2 value; nonzero also makes every main road label two
// strings.
constexpr std::uint32_t gcFlagPlainRoadRefs = 0x1;
constexpr std::uint32_t gcFlagMapInfoSizeCoding = 0x2;
constexpr std::uint32_t gcFlagsWxMask = 0x7C;
// A written file: bits 0 and 1 set, Wx kept from the source.
constexpr std::uint32_t gcWrittenFlags = gcFlagPlainRoadRefs | gcFlagMapInfoSizeCoding;
} // namespace trf

struct trf_pckd_trf_hdr_type
{
    std::uint8_t bytes[trf::gcHeaderSize];

    std::uint32_t Get(std::uint32_t offset, std::uint32_t width) const
    {
        std::uint32_t value = 0;
        for (std::uint32_t i = width; i-- > 0;)
            value = value << 8 | bytes[offset + i];
        return value;
    }
    void Set(std::uint32_t offset, std::uint32_t width, std::uint32_t value)
    {
        for (std::uint32_t i = 0; i < width; ++i)
            bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::uint8_t CoordBits() const { return bytes[trf::gcHdrCoordBits]; }
    std::uint8_t LinkIdBits() const { return bytes[trf::gcHdrLinkIdBits]; }
    std::uint32_t LocTableSize() const { return Get(trf::gcHdrLocTblSize, 4); }
    std::uint32_t LabelTableOffset() const { return Get(trf::gcHdrLblTblOffset, 4); }
    std::uint32_t LabelTableSize() const { return Get(trf::gcHdrLblTblSize, 4); }
    std::uint32_t InfoTableOffset() const { return Get(trf::gcHdrInfoTblOffset, 4); }
    std::uint32_t InfoTableSize() const { return Get(trf::gcHdrInfoTblSize, 4); }
    std::uint32_t Flags() const { return Get(trf::gcHdrFlags, 4); }
    std::uint32_t Wx() const { return (Flags() & trf::gcFlagsWxMask) >> 2; }
};
