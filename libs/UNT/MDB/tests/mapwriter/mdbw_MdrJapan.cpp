/*
 * Packs the Japanese address levels and their POI lists into bit streams and writes the directory
 * that describes them. MdrJapanTables lays out the POI lists first, because address records name a
 * list by its byte offset in that area. A level then becomes one bit stream from MdrLsbBits_t and
 * one 20-byte directory entry.
 */
#include "mapwriter/mdbw_MdrJapan.h"

namespace mdbw
{
void MdrLsbBits_t::Put(std::uint32_t value, std::uint32_t width)
{
    for (std::uint32_t i = 0; i < width; ++i, ++mBits)
    {
        if (mBits % 8 == 0)
            mBytes.push_back(0);
        // Bits of value above width are dropped. Put(5, 3) and then Put(1, 2) give the byte 0x0D.
        if (value >> i & 1)
            mBytes.back() = static_cast<std::uint8_t>(mBytes.back() | 1u << (mBits % 8));
    }
}

void MdrJapanTables(MdrWriter_t& w, const MdrJapanSpec_t& spec, std::uint32_t header_length)
{
    // The POI lists, each from a byte boundary of the area.
    Bytes_t pois;
    std::vector<std::uint32_t> poi_offsets;
    for (const std::vector<std::uint32_t>& list : spec.poi_lists)
    {
        poi_offsets.push_back(static_cast<std::uint32_t>(pois.size()));
        MdrLsbBits_t bits;
        // With the default widths a list of two ids takes 4 + 20 + 20 = 44 bits, so the next list
        // starts 6 bytes on.
        for (std::size_t i = 0; i < list.size(); ++i)
            bits.Put(list[i], i == 0 ? spec.count_width : spec.id_width);
        pois.insert(pois.end(), bits.Bytes().begin(), bits.Bytes().end());
    }
    if (!pois.empty())
    {
        w.Append(pois, 764);
        w.Put32(768, static_cast<std::uint32_t>(pois.size()));
    }
    Bytes_t directory;
    for (const MdrJapanLevel_t& level : spec.levels)
    {
        const std::uint32_t label_bits = gcMdrJapanLabelBits;
        // Must equal the sum of the widths put below: 74 bits for a default level.
        const std::uint32_t rec_bits = 2 + (level.label_present ? label_bits : 0) +
                                       (level.second_label_present ? label_bits : 0) + 8 + 8 +
                                       2 * level.coord_width + 8 + 8 + 16;
        MdrLsbBits_t bits;
        for (const MdrJapanRecord_t& r : level.records)
        {
            bits.Put(r.map, 2);
            if (level.second_label_present)
                bits.Put(r.second_label, label_bits);
            if (level.label_present)
                bits.Put(r.label, label_bits);
            bits.Put(r.reference, 8);
            bits.Put(r.flags, 8);
            bits.Put(r.lat, level.coord_width);
            bits.Put(r.lon, level.coord_width);
            bits.Put(r.type_a, 8);
            bits.Put(r.type_b, 8);
            // 0xFFFF stands for no list, so a real offset must stay below it.
            bits.Put(r.poi == 0xFFFFFFFF ? 0xFFFF : poi_offsets.at(r.poi), 16);
        }
        const std::uint32_t place = w.Append(bits.Bytes());
        // Repeats the widths used above, so a change there needs one here. A default level gives
        // 0x48200602.
        const std::uint32_t a = 2 | label_bits << 6 | level.coord_width << 12 | 8u << 18 |
                                8u << 24 | (level.label_present ? 1u << 30 : 0u) |
                                (level.second_label_present ? 1u << 31 : 0u);
        const std::uint32_t b = 8u << 11 | 8u << 17 | 16u << 23;
        directory = Concat({directory, MdrLe(header_length + place, 4),
                            MdrLe(static_cast<std::uint32_t>(bits.Bytes().size()), 4),
                            MdrLe(rec_bits, 4), MdrLe(a, 4), MdrLe(b, 4)});
    }
    w.PutPhoneTable(600, directory, 20, spec.ordering | spec.count_width << 3 | spec.id_width << 9);
}
} // namespace mdbw
