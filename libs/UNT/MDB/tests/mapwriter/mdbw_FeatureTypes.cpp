/*
 * Fills two fixed layouts with opposite bit orders: the RGN extension header is written in bytes,
 * lowest first, while point-type index records are packed from the highest bit down. Header bytes
 * without a value stay zero.
 */
#include "mapwriter/mdbw_FeatureTypes.h"

namespace mdbw
{
Bytes_t RgnExtension(const RgnExtension_t& v, const Bytes_t& data)
{
    Bytes_t ext(74, 0);
    const auto put = [&ext](std::uint32_t at, std::uint32_t value, unsigned bytes)
    {
        for (unsigned i = 0; i < bytes; ++i)
            ext[at + i] = static_cast<std::uint8_t>(value >> 8 * i);
    };
    put(0, 74, 2);
    put(2, v.refinement_base, 4);
    put(6, v.pti_base, 4);
    put(10, v.pti_widths, 4);
    put(14, v.line_refinement_base, 4);
    put(18, v.area_refinement_base, 4);
    put(30, v.pti_rec_size, 2);
    put(32, v.refinement_mode, 1);
    put(68, (v.stadium_flags & 7u) | (v.pti ? 0x8000u : 0u), 2);
    return Concat({ext, data});
}

Bytes_t PtiRecord(std::uint16_t type, std::uint8_t subtype, std::uint32_t offset,
                  std::uint32_t index, std::uint32_t count, std::uint32_t widths,
                  std::uint16_t rec_size)
{
    // The record must hold 14 bits plus the three field widths, since put does not check its end.
    // Widths of 0x0F mean a 16-bit offset and 1-bit index and count: 32 bits, so rec_size is at
    // least 4.
    Bytes_t record(rec_size, 0);
    unsigned bit = 0;
    const auto put = [&record, &bit](std::uint32_t value, unsigned width)
    {
        for (unsigned i = width; i-- > 0; ++bit)
            if (value >> i & 1)
                record[bit / 8] |= static_cast<std::uint8_t>(0x80u >> bit % 8);
    };
    put(type & 0xFF, 8);
    put(type >> 8 & 1, 1);
    put(subtype, 5);
    put(offset, (widths & 0x1F) + 1);
    put(index, (widths >> 5 & 0xF) + 1);
    put(count, (widths >> 9 & 0xF) + 1);
    return record;
}
} // namespace mdbw
