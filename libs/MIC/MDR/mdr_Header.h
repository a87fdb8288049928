/*
 * Keeps the header as raw bytes and gets or sets fields at byte offsets the caller passes in. The
 * wider accessors go through U8 and Set8, so byte order does not depend on the host and bounds are
 * checked in one place. The descriptor accessors add fixed distances to a descriptor's start,
 * taken from the hdr constants, and the same constants select the table name for messages.
 */
#pragma once
// The 772-byte header of a trimmed search index, little-endian, read and written by field
// offset. Table descriptors: u32 offset, u32 size, u16 record size, u32 flags (the layout of
// every table; other layouts use the first words only).

#include <array>
#include <cstdint>

namespace mdr
{
constexpr std::uint32_t gcMdrHdrSize = 772;

struct pckd_mdr_hdr_type
{
    // Starts zeroed, so a descriptor nobody has placed reads as offset 0, size 0 and count 0.
    std::array<std::uint8_t, gcMdrHdrSize> bytes{};

    // at() throws std::out_of_range from offset 772 on; the last start that works is 770 for U16
    // and 768 for U32.
    std::uint32_t U8(std::uint32_t at) const { return bytes.at(at); }
    // The shift binds tighter than the OR: bytes 34 12 give 0x34 | 0x1200 = 0x1234.
    std::uint32_t U16(std::uint32_t at) const { return U8(at) | U8(at + 1) << 8; }
    std::uint32_t U32(std::uint32_t at) const { return U16(at) | U16(at + 2) << 16; }
    // The cast keeps the low 8 bits, which lets Set16 and Set32 pass wider values without masking
    // them.
    void Set8(std::uint32_t at, std::uint32_t v) { bytes.at(at) = static_cast<std::uint8_t>(v); }
    void Set16(std::uint32_t at, std::uint32_t v)
    {
        Set8(at, v);
        Set8(at + 1, v >> 8);
    }
    void Set32(std::uint32_t at, std::uint32_t v)
    {
        Set16(at, v);
        Set16(at + 2, v >> 16);
    }

    // A table descriptor at `at`.
    std::uint32_t Offset(std::uint32_t at) const { return U32(at); }
    std::uint32_t Size(std::uint32_t at) const { return U32(at + 4); }
    std::uint32_t RecSize(std::uint32_t at) const { return U16(at + 8); }
    // Begins right behind the 2-byte record size, so a full descriptor takes 14 bytes.
    std::uint32_t Flags(std::uint32_t at) const { return U32(at + 10); }
    // Size over record size (0 for record size 0).
    std::uint32_t Count(std::uint32_t at) const
    {
        // A partial record at the end is not counted: size 100 with record size 12 gives 8. The
        // result means nothing for a bit-packed table, whose size word counts bits.
        return RecSize(at) == 0 ? 0 : Size(at) / RecSize(at);
    }
    // Leaves the record size and flags as they are; they have to be set separately.
    void SetPlace(std::uint32_t at, std::uint32_t offset, std::uint32_t size)
    {
        Set32(at, offset);
        Set32(at + 4, size);
    }
};

// Header offsets of the descriptors the trimmer reads or rebuilds.
namespace hdr
{
// A gap of 14 to the next constant leaves room for a full descriptor (kCity 85, kPcode 99).
// Smaller gaps mean a shorter layout, where the later accessors run into the neighbour:
// RecSize(kPhone2) would read bytes 740-741, the start of kPhoneNdx2.
constexpr std::uint32_t kMapIds = 29, kFlist0 = 43, kFlist4 = 57, kFlist2 = 71, kCity = 85,
                        kPcode = 99, kStreet = 113, kStreetNdx = 127, kFeatHdr = 141,
                        kFeatGrp = 155, kFeat = 167, kFeatNdx = 181, kLabels = 223, kAccel = 246,
                        kFeatFrecs = 258, kFeatFlist = 272, kCityLloc = 286, kStateLloc = 300,
                        kCntryLloc = 314, kStateAlpha = 328, kCntryAlpha = 342, kCntryCity = 356,
                        kCntryState = 370, kStateCity = 384, kStateSpell = 398, kCntrySpell = 412,
                        kPrefix = 426, kSuffix = 448, kFlist3 = 470, kFlist5 = 484, kFeatLbl = 498,
                        kPcodeFndr = 512, kPcodeFndrBlk = 526, kStatePcodeFndr = 540,
                        kCntryPcodeFndr = 554, kPhone = 568, kPhoneNdx = 584, kJapanAddr = 600,
                        kAddrFrmt = 624, kCntryZone = 644, kPls = 660, kJapanAddrExtra = 728,
                        kPhone2 = 732, kPhoneNdx2 = 740, kPhoneAcode = 748, kJapanAddrToPoi = 764;

// The name of the table a descriptor describes, for messages ("city table").
inline const char* Name(std::uint32_t descriptor)
{
    // Matches only a descriptor's exact start: 89, the size word of kCity, gets the default. The
    // results are string literals, so callers may keep the pointer and must not free it.
    switch (descriptor)
    {
    case kMapIds:
        return "map id table";
    case kFlist0:
        return "feature list 0 table";
    case kFlist4:
        return "feature list 4 table";
    case kFlist2:
        return "feature list 2 table";
    case kCity:
        return "city table";
    case kPcode:
        return "postal code table";
    case kStreet:
        return "street table";
    case kStreetNdx:
        return "street index table";
    case kFeatHdr:
        return "feature header table";
    case kFeatGrp:
        return "feature group table";
    case kFeat:
        return "feature table";
    case kFeatNdx:
        return "feature index table";
    case kLabels:
        return "label table";
    case kAccel:
        return "accelerator table";
    case kFeatFrecs:
        return "feature record table";
    case kFeatFlist:
        return "feature flist table";
    case kCityLloc:
        return "city location table";
    case kStateLloc:
        return "state location table";
    case kCntryLloc:
        return "country location table";
    case kStateAlpha:
        return "state alphabetic table";
    case kCntryAlpha:
        return "country alphabetic table";
    case kCntryCity:
        return "country city table";
    case kCntryState:
        return "country state table";
    case kStateCity:
        return "state city table";
    case kStateSpell:
        return "state spelling table";
    case kCntrySpell:
        return "country spelling table";
    case kPrefix:
        return "prefix token table";
    case kSuffix:
        return "suffix token table";
    case kFlist3:
        return "feature list 3 table";
    case kFlist5:
        return "feature list 5 table";
    case kFeatLbl:
        return "feature label table";
    case kPcodeFndr:
        return "postal code finder table";
    case kPcodeFndrBlk:
        return "postal code finder block table";
    case kStatePcodeFndr:
        return "state postal code finder table";
    case kCntryPcodeFndr:
        return "country postal code finder table";
    case kPhone:
        return "phone table";
    case kPhoneNdx:
        return "phone index table";
    case kJapanAddr:
        return "Japanese address table";
    case kAddrFrmt:
        return "address format table";
    case kCntryZone:
        return "country zone table";
    case kPls:
        return "place table";
    case kJapanAddrExtra:
        return "Japanese address extra table";
    case kPhone2:
        return "second phone table";
    case kPhoneNdx2:
        return "second phone index table";
    case kPhoneAcode:
        return "phone area code table";
    case kJapanAddrToPoi:
        return "Japanese address to POI table";
    default:
        // Never null, so a message can be built from the result for any number; a constant added
        // above without a case here is reported by this word alone.
        return "table";
    }
}
} // namespace hdr
} // namespace mdr
