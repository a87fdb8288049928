/*
 * Decodes link records of the NET file and looks up ids through them. The header reader scales a
 * link id to a record position, reads one bounded chunk and parses labels, flags and level counts
 * in that order, since each part starts where the one before ends; the optional bytes stored below
 * the record come last because they depend on the flags and label count. The label lookup is built
 * on that header, while the index lookup uses a table of its own. Ids outside their section give
 * NOTHING, and malformed records give FAILURE.
 */
#include "UNT/MDB/mdb_NetLinks.h"

#include "UNT/MDB/mdb_Status.h"

#include <algorithm>

namespace
{
// The most a classic record is read from its start, and the prefix below it.
constexpr std::uint32_t gcNetLinksRecordBytes = 46;
// The sum of the largest parts: one label-info byte, one extension byte, two nibble bytes, and
// three value bytes for four labels of 6 bits.
constexpr std::uint32_t gcNetLinksPrefixBytes = 7;
// Stands for an absent label, an absent net id and an invalid link id alike.
constexpr std::uint32_t gcNetLinksNone = 0xFFFFFFFF;

std::uint32_t NetLinksU24(const std::uint8_t* bytes)
{
    return bytes[0] | std::uint32_t{bytes[1]} << 8 | std::uint32_t{bytes[2]} << 16;
}

// The map level of the last level group of a record with `groups` groups: level groups count
// the levels that have subdivisions, from the lowest up.
std::uint8_t NetLinksHighestLevel(const MDB_work_area_tag_type* wa, std::uint32_t groups)
{
    std::uint8_t highest = wa->tre.min_level;
    // Levels are tried upwards, so the last match is the highest. With indexes 255, 0, 1, 2 and
    // two groups the result is level 2. An index of 255 marks a level without a group.
    for (unsigned level = 0; level < gcMdbLevelCount; ++level)
        if (wa->net.level_index[level] != 255 && wa->net.level_index[level] < groups)
            highest = static_cast<std::uint8_t>(level);
    return highest;
}

// The prefix bytes below the record: label-info byte, extension byte, nibbles and values.
int NetLinksReadPrefix(MDB_work_area_tag_type* wa, std::uint32_t position, std::uint8_t flags,
                       unsigned label_count, MDB_ulnk_hdr_type* h)
{
    // A record near the start of the file has fewer bytes below it, so the read is shortened to
    // begin at 0.
    const std::uint32_t count = std::min(gcNetLinksPrefixBytes, position);
    std::uint8_t prefix[gcNetLinksPrefixBytes] = {};
    if (count != 0)
    {
        const int status = mdb_fread(wa->net.net_file, static_cast<std::int32_t>(position - count),
                                     prefix, count, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // below(k): the k-th byte below the record (k from 1); beyond what was read is malformed.
    std::uint32_t taken = 0;
    const auto below = [&](std::uint8_t* byte)
    {
        // Bytes are handed out from the one next to the record downwards. Each call uses one up,
        // so the order of the reads below is the layout itself.
        if (taken >= count)
            return false;
        *byte = prefix[count - 1 - taken++];
        return true;
    };
    // When flag 0x04 is set there is no such byte, and the default 0xF0 set by the header reader
    // stays.
    if ((flags & 0x04) == 0 && !below(&h->label_info))
        return MDB_STATUS_FAILURE;
    if ((flags & 0x80) == 0)
        return MDB_STATUS_SUCCESS;
    std::uint8_t extension = 0;
    if (!below(&extension))
        return MDB_STATUS_FAILURE;
    h->road_flag1 = extension >> 1 & 1;
    if (extension & 1)
    {
        std::uint8_t nearer = 0;
        if (!below(&nearer))
            return MDB_STATUS_FAILURE;
        std::uint8_t first = nearer;
        // With more than two labels the nearer byte belongs to slots 2 and 3 and the one below it
        // to slots 0 and 1; otherwise the nearer byte serves slots 0 and 1.
        if (label_count > 2)
        {
            if (!below(&first))
                return MDB_STATUS_FAILURE;
            h->nibbles[2] = nearer & 0x0F;
            h->nibbles[3] = nearer >> 4;
        }
        h->nibbles[0] = first & 0x0F;
        h->nibbles[1] = first >> 4;
    }
    // Two bits give a width of 0, 2, 4 or 6 bits per label; 0 means that no values follow.
    h->value_width = static_cast<std::uint8_t>((extension >> 2 & 3) * 2);
    if (h->value_width == 0)
        return MDB_STATUS_SUCCESS;
    // Rounded up to whole bytes: three labels of 4 bits need 2. If the nearer byte is 0x05 and the
    // next 0x21, packed is 0x0521 and the values are 1, 2 and 5.
    const std::uint32_t value_bytes = (h->value_width * label_count + 7) / 8;
    std::uint32_t packed = 0;
    for (std::uint32_t i = 0; i < value_bytes; ++i)
    {
        std::uint8_t byte = 0;
        if (!below(&byte))
            return MDB_STATUS_FAILURE;
        // Read downwards: the byte taken last is the lowest.
        packed = packed << 8 | byte;
    }
    for (unsigned i = 0; i < label_count; ++i)
        h->values[i] = static_cast<std::uint8_t>(packed >> (i * h->value_width) &
                                                 ((1u << h->value_width) - 1));
    return MDB_STATUS_SUCCESS;
}
} // namespace

// The caller sets link_id in the header; every other field is overwritten. Defaults are in place
// before the first lookup, so a header returned with NOTHING has all four label slots empty and no
// lines.
int MDB_get_lnk_hdr(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint8_t reversed)
{
    if (!wa || !h)
        return MDB_STATUS_FAILURE;
    const std::uint32_t link_id = h->link_id;
    *h = {};
    h->link_id = link_id;
    for (MDB_ulnk_lbl_type& slot : h->labels)
        slot = {gcNetLinksNone, gcNetLinksNone};
    h->label_info = 0xF0;
    h->highest_level = wa->tre.min_level;
    h->reversed = reversed;
    h->box = {0x40000000, 0x7FFFFFFF, static_cast<std::int32_t>(0xC0000000),
              static_cast<std::int32_t>(0x80000000)};
    const MDB_net_block_type& net = wa->net;
    // Format-2 link records (a link section at NET 67) are not read here.
    if (net.value67_size != 0)
        return MDB_STATUS_FAILURE;
    if (link_id == gcNetLinksNone || !net.net_file || net.road_shift > 31)
        return MDB_STATUS_NOTHING;
    // Widened before the shift, so a large id cannot wrap round to a valid offset; with shifts up
    // to 31 the result fits in 64 bits.
    const std::uint64_t relative = std::uint64_t{link_id} << net.road_shift;
    if (relative >= net.road_size)
        return MDB_STATUS_NOTHING;
    const auto position = static_cast<std::uint32_t>(net.road_offset + relative);
    // The read stops at the end of the road section, and the checks against count below turn a
    // record cut off there into a failure.
    const std::uint32_t count = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(gcNetLinksRecordBytes, net.road_size - relative));
    std::uint8_t record[gcNetLinksRecordBytes] = {};
    int status =
        mdb_fread(net.net_file, static_cast<std::int32_t>(position), record, count, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;

    std::uint32_t at = 0;
    unsigned label_count = 0;
    bool used = true;
    // Bit 23 ends the list, bit 22 announces a 3-byte net id, and the low 22 bits are the label.
    // The value 0xC01234 is label 0x1234, followed by a net id, and is the last one. Four labels
    // end the list in any case.
    for (bool last = false; !last && label_count < 4; ++label_count)
    {
        if (at + 3 > count)
            return MDB_STATUS_FAILURE;
        const std::uint32_t value = NetLinksU24(record + at);
        at += 3;
        std::uint32_t net_id = gcNetLinksNone;
        if (value & 0x400000)
        {
            if (at + 3 > count)
                return MDB_STATUS_FAILURE;
            net_id = NetLinksU24(record + at);
            at += 3;
        }
        last = (value & 0x800000) != 0;
        const std::uint32_t label = value & 0x3FFFFF;
        // The first zero or all-ones label ends the used slots.
        used = used && label != 0 && label != 0x3FFFFF;
        if (used)
            h->labels[label_count] = {label, net_id};
    }
    if (at + 4 > count)
        return MDB_STATUS_FAILURE;
    const std::uint8_t flags = record[at];
    h->road_length = NetLinksU24(record + at + 1) << 8;
    at += 4;
    h->special_road = flags >> 1 & 1;
    // This bit and the address bit below count only when the NET header enables them; otherwise
    // both fields are 0.
    h->road_flag2 = (net.net_flags & 2) ? (flags >> 3 & 1) : 0;
    h->adr_flag = net.road_index_bits != 0 ? (flags >> 4 & 1) : 0;
    h->road_flag3 = flags >> 5 & 1;
    h->rte_rec_flag = flags >> 6 & 1;

    // Level counts: the current level's group, the lines before it and the total.
    const unsigned count_bytes = (flags & 1) ? 2 : 1;
    const std::uint32_t last_bit = (flags & 1) ? 0x8000 : 0x80;
    // The level is clamped to the table. A level without a group gives 255, which no group number
    // here reaches, so its line count is 0.
    const std::uint8_t current =
        wa->net.level_index[std::min<unsigned>(wa->search.rsltn_level, gcMdbLevelCount - 1)];
    std::uint32_t groups = 0, before = 0, total = 0, lines = 0;
    // The top bit of an entry marks the last group. Bytes 0x02, 0x03, 0x81 with current group 1
    // give 2 lines before, 3 lines and a total of 6.
    for (bool last = false; !last; ++groups)
    {
        if (at + count_bytes > count)
            return MDB_STATUS_FAILURE;
        const std::uint32_t value =
            count_bytes == 2 ? record[at] | record[at + 1] << 8 : record[at];
        at += count_bytes;
        last = (value & last_bit) != 0;
        const std::uint32_t n = value & (last_bit - 1);
        if (groups < current)
            before += n;
        else if (groups == current)
            lines = n;
        total += n;
    }
    h->line_count = static_cast<std::uint16_t>(current == 255 ? 0 : lines);
    // A reversed walk starts at the last line; without lines the index stays 0 rather than
    // wrapping.
    h->line_index = static_cast<std::uint16_t>(reversed && h->line_count ? h->line_count - 1 : 0);
    // Line entries take 3 bytes each and follow the counts directly, so 2 earlier lines put the
    // table 6 bytes on, and the address data starts after all the lines.
    h->line_tbl_offset = position + at + before * 3;
    h->adr_offset = position + at + total * 3;
    h->highest_level = NetLinksHighestLevel(wa, groups);
    return NetLinksReadPrefix(wa, position, flags, label_count, h);
}

// Room for four labels is needed when all slots are asked for without a net id, and for one
// otherwise. A given net id takes precedence over the slot. Labels and flags are reset before the
// lookup, so they are defined when it fails.
int mdb_lnk2lbl_id(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint32_t net_id,
                   std::uint8_t slot, std::uint32_t* labels, std::uint16_t* flags)
{
    if (!wa || !labels || slot > gcMdbLnkAllSlots)
        return MDB_STATUS_FAILURE;
    const unsigned filled = slot == gcMdbLnkAllSlots && net_id == gcNetLinksNone ? 4 : 1;
    std::fill(labels, labels + filled, gcNetLinksNone);
    if (flags)
        *flags = 0;
    MDB_ulnk_hdr_type h{};
    h.link_id = link_id;
    const int status = MDB_get_lnk_hdr(wa, &h, 0);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (flags)
        *flags = static_cast<std::uint16_t>((h.label_info & 7) |
                                            (h.value_width != 0 ? gcMdbLnkLocalNames : 0));
    if (net_id != gcNetLinksNone)
    {
        for (const MDB_ulnk_lbl_type& l : h.labels)
            if (l.label != gcNetLinksNone && l.net_id == net_id)
            {
                labels[0] = l.label;
                return MDB_STATUS_SUCCESS;
            }
        return MDB_STATUS_NOTHING;
    }
    if (slot == gcMdbLnkAllSlots)
    {
        // Unused slots are returned as empty, and the status is success even if all four are.
        for (unsigned i = 0; i < 4; ++i)
            labels[i] = h.labels[i].label;
        return MDB_STATUS_SUCCESS;
    }
    labels[0] = h.labels[slot].label;
    return labels[0] == gcNetLinksNone ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

int mdb_net2lnk_id(MDB_work_area_tag_type* wa, std::uint32_t index, std::uint32_t* link_id)
{
    if (!wa || !link_id)
        return MDB_STATUS_FAILURE;
    *link_id = gcNetLinksNone;
    const MDB_net_block_type& net = wa->net;
    if (index == gcNetLinksNone || !net.net_file || net.table2_shift > 31)
        return MDB_STATUS_NOTHING;
    const std::uint64_t relative = std::uint64_t{index} << net.table2_shift;
    // All five bytes must lie inside the table, though the distance between entries comes from the
    // shift and not from that size.
    if (relative + 5 > net.table2_size)
        return MDB_STATUS_NOTHING;
    // The link id is the low 22 bits of the last three bytes: 0x10, 0x20, 0xC1 give 0x012010. The
    // first two bytes are read but not used.
    std::uint8_t record[5];
    const int status = mdb_fread(
        net.net_file, static_cast<std::int32_t>(net.table2_offset + relative), record, 5, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *link_id = (record[2] | std::uint32_t{record[3]} << 8) | std::uint32_t{record[4] & 0x3Fu} << 16;
    return MDB_STATUS_SUCCESS;
}
