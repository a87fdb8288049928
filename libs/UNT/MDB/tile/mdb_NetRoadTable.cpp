/*
 * Looks up NET road data in three ways: sorted road entries by number, link blocks by link id, and
 * net ids by link. The road table has two layouts, fixed byte records and bit-packed entries, and
 * the byte form is used whenever it holds at least one record. The block lookup is a binary search
 * that reads the file at each step. The net id lookup unpacks the whole link header through
 * MDB_get_lnk_hdr. The table lookups rely on the descriptors in the work area, so the tile must
 * have been opened first.
 */
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include <algorithm>

namespace
{
constexpr std::uint32_t gcRoadTableNone = 0xFFFFFFFF;
// The widest format-2 road table entry read.
constexpr std::uint32_t gcRoadTableMaxBits = 96;

// Bits needed to hold values below `count`: floor(log2(count)) + 1; 0 for 0.
unsigned RoadTableBitsFor(std::uint32_t count)
{
    // A count of 5 (binary 101) takes three shifts, so the field holds 0 to 5 and leaves 0 free to
    // mean absent.
    unsigned bits = 0;
    for (; count != 0; count >>= 1)
        ++bits;
    return bits;
}

// `width` bits (at most 32) from bit `at` of bytes, least significant bit first.
std::uint32_t RoadTableBits(const std::uint8_t* bytes, std::uint32_t at, unsigned width)
{
    std::uint64_t value = 0;
    for (unsigned k = 0; k < width; ++k)
    {
        const std::uint32_t bit = at + k;
        // Bit 22, for example, is bit 6 of byte 2. A width of 0 reads nothing and gives 0.
        value |= std::uint64_t{static_cast<std::uint8_t>(bytes[bit / 8] >> (bit % 8) & 1u)} << k;
    }
    return static_cast<std::uint32_t>(value);
}
} // namespace

int mdb_get_lnk_loc(MDB_work_area_tag_type* wa, MDB_file_hndl_type file, std::uint32_t number,
                    mdb_lnk_loc_type* loc)
{
    if (!wa || !loc || !file)
        return MDB_STATUS_FAILURE;
    *loc = {0, gcRoadTableNone, gcRoadTableNone, gcRoadTableNone};
    const MDB_net_block_type& net = wa->net;
    // The quotient test also turns away a section smaller than one record, which then falls
    // through to the bit-packed table.
    if (net.road_index_rec_size != 0 && net.road_index_size / net.road_index_rec_size != 0)
    {
        // The range check keeps the product below within the 32-bit section size. Records under 3
        // bytes cannot hold the 24 bits unpacked here.
        if (number >= net.road_index_size / net.road_index_rec_size || net.road_index_rec_size < 3)
            return number >= net.road_index_size / net.road_index_rec_size ? MDB_STATUS_NOTHING
                                                                           : MDB_STATUS_FAILURE;
        std::uint8_t b[3];
        const int status = mdb_fread(
            file,
            static_cast<std::int32_t>(net.road_index_offset + number * net.road_index_rec_size), b,
            3, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Bytes 01 00 40 give link id 1 and label slot 1.
        loc->link_id = RoadTableBits(b, 0, 22);
        loc->label_slot = RoadTableBits(b, 22, 2);
        return MDB_STATUS_SUCCESS;
    }
    const std::uint32_t size = net.bit_index_rec_bits;
    // The products are 64-bit so that a large number cannot wrap and pass the bounds check.
    if (size == 0 || std::uint64_t{number} * size + size > std::uint64_t{net.bit_index_size} * 8)
        return MDB_STATUS_NOTHING;
    // Shifting a 32-bit value by more than 31 is undefined, so such a shift count gives a link
    // field of no bits.
    const unsigned link_bits =
        net.value67_byte > 31 ? 0 : RoadTableBitsFor(net.value67_size >> net.value67_byte);
    const unsigned postcode_bits = RoadTableBitsFor(wa->lbl.postcode_tbl.count);
    const unsigned city_bits = RoadTableBitsFor(wa->lbl.city_tbl.count);
    // Spare bits at the end of an entry are accepted and ignored; fields that need more bits than
    // the entry has are bad data.
    if (size > gcRoadTableMaxBits || 2 + link_bits + postcode_bits + city_bits > size)
        return MDB_STATUS_FAILURE;
    const std::uint64_t first_bit = std::uint64_t{number} * size;
    const std::uint32_t first_byte = static_cast<std::uint32_t>(first_bit / 8);
    const auto shift = static_cast<std::uint32_t>(first_bit % 8);
    // Entry 3 of 30 bits starts at bit 90, which is byte 11 with shift 2, so (2 + 30 + 7) / 8 = 4
    // bytes are read.
    const std::uint32_t count = (shift + size + 7) / 8;
    // The extra byte is for a 96-bit entry that starts inside a byte.
    std::uint8_t b[gcRoadTableMaxBits / 8 + 1] = {};
    const int status = mdb_fread(file, static_cast<std::int32_t>(net.bit_index_offset + first_byte),
                                 b, count, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t at = shift;
    loc->label_slot = RoadTableBits(b, at, 2);
    at += 2;
    loc->link_id = RoadTableBits(b, at, link_bits);
    at += link_bits;
    // An empty postcode table takes no bits in the entry, and the result keeps its all ones.
    if (postcode_bits != 0)
    {
        const std::uint32_t postcode = RoadTableBits(b, at, postcode_bits);
        loc->postcode = postcode == 0 ? gcRoadTableNone : postcode;
        at += postcode_bits;
    }
    if (city_bits != 0)
    {
        const std::uint32_t city = RoadTableBits(b, at, city_bits);
        loc->city = city == 0 ? gcRoadTableNone : city;
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_find_link_node_block_ndx(MDB_work_area_tag_type* wa, std::uint32_t link_id,
                                 std::uint32_t* block_index)
{
    if (!wa || !block_index)
        return MDB_STATUS_FAILURE;
    *block_index = gcRoadTableNone;
    const MDB_tbl_desc_type& table = wa->net.table86;
    const std::uint32_t width = (table.flags & 3) + 1;
    const std::uint32_t count = table.size / width;
    if (count == 0 || !wa->net.net_file)
        return MDB_STATUS_NOTHING;
    const auto entry = [&](std::uint32_t i, std::uint32_t* value)
    {
        // Bytes beyond the entry width stay zero, so narrow entries widen without a sign.
        std::uint8_t b[4] = {};
        const int status =
            mdb_fread(wa->net.net_file, static_cast<std::int32_t>(table.offset + i * width), b,
                      width, nullptr);
        *value =
            b[0] | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 | std::uint32_t{b[3]} << 24;
        return status;
    };
    // The last entry not above the link id.
    std::uint32_t low = 0, high = count;
    // Entries below low are not above the link id and entries from high on are above it, which
    // needs an ascending table. With entries 0, 10, 20 and link id 15, low ends at 2 and the block
    // is 1.
    while (low < high)
    {
        const std::uint32_t middle = low + (high - low) / 2;
        std::uint32_t value = 0;
        const int status = entry(middle, &value);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (value <= link_id)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == 0)
        return MDB_STATUS_NOTHING;
    *block_index = low - 1;
    return MDB_STATUS_SUCCESS;
}

int mdb_lnk2net_id(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint32_t label_id,
                   std::uint8_t slot, std::uint32_t* net_ids)
{
    if (!wa || !net_ids || slot > gcMdbLnkAllSlots)
        return MDB_STATUS_FAILURE;
    // A label id takes precedence over the slot, so slot 4 with a label id still writes one net
    // id.
    const bool all = slot == gcMdbLnkAllSlots && label_id == gcRoadTableNone;
    std::fill(net_ids, net_ids + (all ? 4 : 1), gcRoadTableNone);
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    const int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (label_id != gcRoadTableNone)
    {
        // A slot that has the label but no net id is passed over, and the search goes on.
        for (const MDB_ulnk_lbl_type& l : h.labels)
            if (l.label == label_id && l.net_id != gcRoadTableNone)
            {
                net_ids[0] = l.net_id;
                return MDB_STATUS_SUCCESS;
            }
        return MDB_STATUS_NOTHING;
    }
    if (all)
    {
        for (unsigned i = 0; i < 4; ++i)
            net_ids[i] = h.labels[i].net_id;
        // Asking for all four succeeds even when some are absent; the caller has to test each one.
        return MDB_STATUS_SUCCESS;
    }
    net_ids[0] = h.labels[slot].net_id;
    return net_ids[0] == gcRoadTableNone ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}
