/*
 * Decodes the record of a road link into a header and translates between link ids, labels and a
 * second table of the same file. MDB_get_lnk_hdr resets the header and then follows one of two
 * layouts, chosen by value67_size. A classic record runs upward through labels, flags with length,
 * level counts and line references, while optional bytes lie below its start and are read
 * downward. A format-2 record is a single upward run whose flag bits tell which fields are
 * present, so its fields must be decoded in file order. mdb_lnk2lbl_id picks labels out of a
 * decoded header; mdb_net2lnk_id reads its table directly.
 */
#include "UNT/MDB/tile/mdb_NetLinks.h"

#include "UNT/MDB/core/mdb_Box.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_Headers.h"
#include "UNT/MDB/tile/mdb_Lines.h"

#include <algorithm>

namespace
{
// The most a classic record is read from its start, and the prefix below it.
constexpr std::uint32_t gcNetLinksRecordBytes = 46;
// The largest prefix is one label-info byte, one extension byte, two nibble bytes and three value
// bytes, the last for four labels of 6 bits.
constexpr std::uint32_t gcNetLinksPrefixBytes = 7;
constexpr std::uint32_t gcNetLinksNone = 0xFFFFFFFF;

// The map level of the last level group of a record with `groups` groups: level groups count
// the levels that have subdivisions, from the lowest up.
std::uint8_t NetLinksHighestLevel(const MDB_work_area_tag_type* wa, std::uint32_t groups)
{
    std::uint8_t highest = wa->tre.min_level;
    // A level index of 255 marks a level without a group. With indices 255, 0, 1, 2 and two
    // groups, levels 1 and 2 match and the later one, 2, is kept. Without a match the lowest map
    // level stands.
    for (unsigned level = 0; level < gcMdbLevelCount; ++level)
        if (wa->net.level_index[level] != 255 && wa->net.level_index[level] < groups)
            highest = static_cast<std::uint8_t>(level);
    return highest;
}

// The prefix bytes below the record: label-info byte, extension byte, nibbles and values.
int NetLinksReadPrefix(MDB_work_area_tag_type* wa, std::uint32_t position, std::uint8_t flags,
                       unsigned label_count, MDB_ulnk_hdr_type* h)
{
    // The prefix lies within the road section.
    const std::uint32_t count =
        std::min(gcNetLinksPrefixBytes, position - std::min(position, wa->net.road_offset));
    std::uint8_t prefix[gcNetLinksPrefixBytes] = {};
    // The count shrinks near the start of the section: a record at 103 with road_offset 100 has 3
    // bytes below it, and one at 100 has none, so nothing is read.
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
        if (taken >= count)
            return false;
        *byte = prefix[count - 1 - taken++];
        return true;
    };
    // This bit set means the label-info byte is absent, and label_info keeps the 0xF0 that
    // MDB_get_lnk_hdr put there.
    if ((flags & 0x04) == 0 && !below(&h->label_info))
        return MDB_STATUS_FAILURE;
    if ((flags & 0x80) == 0)
        return MDB_STATUS_SUCCESS;
    std::uint8_t extension = 0;
    if (!below(&extension))
        return MDB_STATUS_FAILURE;
    h->road_flag1 = extension >> 1 & 1;
    // Bits 4-5 are the address flags of our layout (docs/map-engine.md): an address flags byte
    // follows the ranges, and the sides are listed right side first.
    h->adr_flags_byte = extension >> 4 & 1;
    h->adr_sides_reversed = extension >> 5 & 1;
    if (extension & 1)
    {
        std::uint8_t nearer = 0;
        if (!below(&nearer))
            return MDB_STATUS_FAILURE;
        std::uint8_t first = nearer;
        // With more than two labels there are two nibble bytes, and the one nearer the record
        // belongs to labels 2 and 3. Nearer 0x43 and farther 0x21 give nibbles 1, 2, 3, 4.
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
    // The two-bit field gives a width of 0, 2, 4 or 6 bits per label, where 0 means there are no
    // values.
    h->value_width = static_cast<std::uint8_t>((extension >> 2 & 3) * 2);
    if (h->value_width == 0)
        return MDB_STATUS_SUCCESS;
    // Rounded up to whole bytes: three labels of 6 bits are 18 bits and take 3 bytes. Four labels
    // need 24 bits, so packed cannot overflow.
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
    // Label 0 sits in the lowest bits: width 4 and packed 0x52 give 2 for label 0 and 5 for label
    // 1.
    for (unsigned i = 0; i < label_count; ++i)
        h->values[i] = static_cast<std::uint8_t>(packed >> (i * h->value_width) &
                                                 ((1u << h->value_width) - 1));
    return MDB_STATUS_SUCCESS;
}
} // namespace

namespace
{
// Reads n bytes at a file position that must end within [.., limit); else 1.
int NetLinksFetch(MDB_file_hndl_type file, std::uint64_t position, std::uint64_t limit,
                  std::uint8_t* bytes, std::uint32_t n)
{
    // The sum is made in 64 bits, so an oversized position fails here instead of wrapping into the
    // section, and the test comes before the position is narrowed for the read.
    if (position + n > limit)
        return MDB_STATUS_FAILURE;
    return mdb_fread(file, static_cast<std::int32_t>(position), bytes, n, nullptr);
}

// A var-size length at *position, which moves past it.
int NetLinksVarSize(MDB_file_hndl_type file, std::uint64_t* position, std::uint64_t limit,
                    std::uint32_t* value)
{
    std::uint8_t first = 0;
    int status = NetLinksFetch(file, *position, limit, &first, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The length is known from the first byte alone, so that byte is read first and then again
    // with the rest. A short value at the very end of the section is thus not refused for bytes it
    // does not have. Unread bytes stay zero.
    const std::uint8_t length = mdb_var_sz_len(first);
    std::uint8_t bytes[4] = {};
    status = NetLinksFetch(file, *position, limit, bytes, length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = mdb_var_sz_value(bytes[0] | std::uint32_t{bytes[1]} << 8 |
                              std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[3]} << 24);
    *position += length;
    return MDB_STATUS_SUCCESS;
}

// The format-2 link record (NET link section at 67).
int NetLinksReadFrmt2(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h)
{
    const MDB_net_block_type& net = wa->net;
    // The record holds no line count; 0xFFFF stands for unknown until mdb_lnk_locate_frmt2
    // replaces it.
    h->line_count = 0xFFFF;
    h->rte_rec_flag = 1;
    // No box is worked out for this format, so the header takes the one held in wa->id.
    h->box = wa->id.bbox;
    // The shift limit keeps the widened id within 64 bits, so the range test below sees the true
    // offset.
    if (h->link_id == gcNetLinksNone || net.value67_byte > 31)
        return MDB_STATUS_FAILURE;
    const std::uint64_t relative = std::uint64_t{h->link_id} << net.value67_byte;
    if (relative >= net.value67_size)
        return MDB_STATUS_FAILURE;
    const MDB_file_hndl_type file = net.net_file;
    const std::uint64_t limit = std::uint64_t{net.value67_offset} + net.value67_size;
    std::uint64_t at = net.value67_offset + relative;
    std::uint8_t flags = 0;
    int status = NetLinksFetch(file, at++, limit, &flags, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    h->road_flag4 = flags >> 2 & 1;
    h->road_flag1 = flags >> 3 & 1;
    h->road_flag3 = flags >> 4 & 1;
    h->adr_flag = flags >> 1 & 1;
    // Without this map flag the class stays at the 0 left by the header reset.
    if (net.net_flags & 0x8000)
        h->rte_class = (flags & 0x40) ? 1 : 2;
    // A record without a label list still counts as one label with offset 0, because the nibbles
    // and values further on are sized by label_count.
    unsigned label_count = 1;
    h->labels[0].label = 0;
    if (flags & 1)
    {
        label_count = 0;
        unsigned unmarked = 4;
        for (bool last = false; !last && label_count < 4; ++label_count)
        {
            std::uint8_t b[3];
            status = NetLinksFetch(file, at, limit, b, 3);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            at += 3;
            const std::uint32_t value = mdb_hdr_u24(b, 0);
            last = (value & 0x800000) != 0;
            // unmarked keeps the index of the first label without the 0x400000 mark; 4 means none
            // has been met so far.
            if ((value & 0x400000) == 0 && unmarked == 4)
                unmarked = label_count;
            h->labels[label_count].label = value & 0x3FFFFF;
        }
        // label_info becomes one more than the number of leading marked labels, or 0 when the
        // first is unmarked. Three labels with the first two marked give 3; two labels, both
        // marked, give min(4, 2) + 1, also 3.
        if (unmarked != 0)
            h->label_info = static_cast<std::uint8_t>(std::min(unmarked, label_count) + 1);
        else
            h->label_info = 0;
    }
    else
        h->label_info = 0;
    if (flags & 2)
    {
        // The stored offset points at the length field and not at the data behind it.
        h->adr_offset = static_cast<std::uint32_t>(at);
        std::uint32_t length = 0;
        status = NetLinksVarSize(file, &at, limit, &length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The jump is not checked here. A length that runs past the section is caught by the next
        // fetch or by the comparison with limit at the end.
        at += length;
    }
    if ((flags & 0x20) == 0)
        return at <= limit ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    std::uint8_t second = 0;
    status = NetLinksFetch(file, at++, limit, &second, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (second & 1)
    {
        std::uint8_t b[2] = {};
        // Half a byte per label, rounded up, with the lower half first: three labels take two
        // bytes, and 0x21 0x03 gives 1, 2, 3.
        const std::uint32_t n = (4 * label_count + 7) / 8;
        status = NetLinksFetch(file, at, limit, b, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += n;
        for (unsigned i = 0; i < label_count; ++i)
            h->nibbles[i] = static_cast<std::uint8_t>(b[i / 2] >> (i % 2 * 4) & 0x0F);
    }
    // Masked in place, the two bits already read as 0, 2, 4 or 6, so no scaling is needed as it is
    // in the classic prefix.
    h->value_width = static_cast<std::uint8_t>(second & 6);
    if (h->value_width != 0)
    {
        // Zeroed because fewer than three bytes may be fetched while all three are combined below.
        std::uint8_t b[3] = {};
        const std::uint32_t n = (h->value_width * label_count + 7) / 8;
        status = NetLinksFetch(file, at, limit, b, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += n;
        const std::uint32_t packed = mdb_hdr_u24(b, 0);
        for (unsigned i = 0; i < label_count; ++i)
            h->values[i] = static_cast<std::uint8_t>(packed >> (i * h->value_width) &
                                                     ((1u << h->value_width) - 1));
    }
    if (second & 8)
    {
        std::uint8_t b[3];
        status = NetLinksFetch(file, at, limit, b, 3);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        at += 3;
        h->frmt2_ref = mdb_hdr_u24(b, 0);
        // The count in label_info reaches 5 at most, so this bit is free to record that frmt2_ref
        // is present. mdb_lnk2lbl_id masks it out of the flags it returns.
        h->label_info |= 0x08;
    }
    // The two blocks follow one another in bit order, and the length of the first decides where
    // the second starts. As with the addresses, the offset kept is that of the length field.
    for (unsigned block = 0; block < 2; ++block)
        if (second & (0x10 << block))
        {
            h->opt_offsets[block] = static_cast<std::uint32_t>(at);
            std::uint32_t length = 0;
            status = NetLinksVarSize(file, &at, limit, &length);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            at += length;
        }
    // The guidance bytes are not read; size, 0 to 3, and offset are left for later use.
    h->guidance_size = second >> 6;
    if (h->guidance_size != 0)
        h->guidance_offset = static_cast<std::uint32_t>(at);
    return at <= limit ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
}

// Widens the box to the grid of the current level: north and east up, south and west down.
void NetLinksGridBox(const MDB_work_area_tag_type* wa, MDB_bbox_type* box)
{
    const std::uint8_t bits =
        wa->tre.level_bits[std::min<unsigned>(wa->search.rsltn_level, gcMdbLevelCount - 1)];
    // Zero bits would make the unit a full turn and more than 32 would make the shift negative, so
    // the box stays as it is.
    if (bits == 0 || bits > 32)
        return;
    // The grid unit in semicircles: 24 bits give 256.
    const std::uint64_t u = std::uint64_t{1} << (32 - bits);
    const auto snap = [u](std::int32_t value, bool up)
    {
        // Moves a whole unit outward before rounding down, so an edge already on the grid moves
        // too. With unit 256, north 300 becomes 512 and south 300 becomes 0, while north 512
        // becomes 768.
        const std::int64_t moved = std::int64_t{value} + (up ? std::int64_t(u) : -std::int64_t(u));
        const std::int64_t unit = static_cast<std::int64_t>(u);
        // Integer division truncates toward zero, so negative values are shifted first to get a
        // true floor: -100 gives -355 / 256 = -1, hence -256.
        const std::int64_t floored = (moved >= 0 ? moved : moved - unit + 1) / unit * unit;
        // The result wraps modulo 2^32, which carries a longitude across 180 degrees.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(floored));
    };
    box->north = snap(box->north, true);
    box->east = snap(box->east, true);
    box->south = snap(box->south, false);
    box->west = snap(box->west, false);
}

std::uint32_t NetLinksRefId(const std::uint8_t* ref)
{
    // The byte order has to match the one in MDB_get_lnk_lines, since both read the same reference
    // table.
    return std::uint32_t{ref[1]} << 16 | std::uint32_t{ref[2]} << 24 | ref[0];
}

// The box of a classic link from the lowest group's lines (first_ref: its first reference).
int NetLinksBox(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint32_t first_ref,
                std::uint32_t group_lines, MDB_uline_type* line, std::uint16_t cap)
{
    if (group_lines == 0)
        return MDB_STATUS_FAILURE;
    const MDB_net_block_type& net = wa->net;
    const std::uint64_t limit = std::uint64_t{net.road_offset} + net.road_size;
    std::uint8_t ref[3];
    int status = NetLinksFetch(net.net_file, first_ref, limit, ref, 3);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_init_line(line, NetLinksRefId(ref));
    // With several lines just the first point of this one is used, so a cap of 1 is passed; a
    // single line needs its full shape for the box.
    status = MDB_get_line(wa, line, group_lines == 1 ? cap : 1, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (group_lines == 1)
        h->box = line->ual.box;
    else
    {
        if (line->ual.points.count == 0)
            return MDB_STATUS_FAILURE;
        // Copied out because the same line buffer is filled again with the group's last line.
        const scposn_type first = line->ual.points.items[0];
        status = NetLinksFetch(net.net_file, first_ref + (group_lines - 1) * 3, limit, ref, 3);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_init_line(line, NetLinksRefId(ref));
        status = MDB_get_line(wa, line, cap, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (line->ual.points.count == 0)
            return MDB_STATUS_FAILURE;
        const scposn_type last = line->ual.points.items[line->ual.points.count - 1];
        // The lines in between are not loaded; the box is estimated from the two outer points and
        // the road length. The length can reach 0xFFFFFF00, so it is capped to fit the signed
        // parameter.
        MDB_calc_rough_bbox(
            &first, &last,
            static_cast<std::int32_t>(std::min<std::uint32_t>(h->road_length, 0x7FFFFFFF)),
            &h->box);
    }
    NetLinksGridBox(wa, &h->box);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_get_lnk_hdr(MDB_work_area_tag_type* wa, MDB_ulnk_hdr_type* h, std::uint8_t reversed,
                    MDB_uline_type* line, std::uint16_t point_cap)
{
    if (!wa || !h)
        return MDB_STATUS_FAILURE;
    // The link id is the one input taken from the header; whatever else the caller had set is lost
    // in the reset.
    const std::uint32_t link_id = h->link_id;
    *h = {};
    h->link_id = link_id;
    for (MDB_ulnk_lbl_type& slot : h->labels)
        slot = {gcNetLinksNone, gcNetLinksNone};
    h->label_info = 0xF0;
    h->highest_level = wa->tre.min_level;
    h->reversed = reversed;
    h->link_index = 0xFFFF;
    h->link_block = gcNetLinksNone;
    h->frmt2_ref = gcNetLinksNone;
    // Starts as the whole globe, 90 and 180 degrees either way, and stays so in the classic layout
    // when no line buffer is passed.
    h->box = {0x40000000, 0x7FFFFFFF, static_cast<std::int32_t>(0xC0000000),
              static_cast<std::int32_t>(0x80000000)};
    const MDB_net_block_type& net = wa->net;
    if (!net.net_file)
        return MDB_STATUS_NOTHING;
    if (net.value67_size != 0)
        return NetLinksReadFrmt2(wa, h);
    if (link_id == gcNetLinksNone || net.road_shift > 31)
        return MDB_STATUS_NOTHING;
    const std::uint64_t relative = std::uint64_t{link_id} << net.road_shift;
    if (relative >= net.road_size)
        return MDB_STATUS_NOTHING;
    const auto position = static_cast<std::uint32_t>(net.road_offset + relative);
    // The last records of the section may be shorter than the read size, so the read is cut at its
    // end and the steps below test against count before taking bytes.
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
    for (bool last = false; !last && label_count < 4; ++label_count)
    {
        if (at + 3 > count)
            return MDB_STATUS_FAILURE;
        const std::uint32_t value = mdb_hdr_u24(record, at);
        at += 3;
        std::uint32_t net_id = gcNetLinksNone;
        // In this layout the bit announces a three-byte net id right after the label, so a label
        // takes 3 or 6 bytes.
        if (value & 0x400000)
        {
            if (at + 3 > count)
                return MDB_STATUS_FAILURE;
            net_id = mdb_hdr_u24(record, at);
            at += 3;
        }
        last = (value & 0x800000) != 0;
        const std::uint32_t label = value & 0x3FFFFF;
        // The first zero or all-ones label ends the used slots.
        used = used && label != 0 && label != 0x3FFFFF;
        // Slots past the first unused label stay at none, yet their bytes are still consumed and
        // counted: the flags byte lies behind them, and label_count sizes the prefix values.
        if (used)
            h->labels[label_count] = {label, net_id};
    }
    if (at + 4 > count)
        return MDB_STATUS_FAILURE;
    const std::uint8_t flags = record[at];
    // The 24-bit length is scaled by 256 and still fits 32 bits.
    h->road_length = mdb_hdr_u24(record, at + 1) << 8;
    at += 4;
    h->special_road = flags >> 1 & 1;
    h->road_flag2 = (net.net_flags & 2) ? (flags >> 3 & 1) : 0;
    h->adr_flag = net.road_index_bits != 0 ? (flags >> 4 & 1) : 0;
    h->road_flag3 = flags >> 5 & 1;
    h->rte_rec_flag = flags >> 6 & 1;

    // Level counts: the current level's group, the lines before it and the total.
    const unsigned count_bytes = (flags & 1) ? 2 : 1;
    const std::uint32_t last_bit = (flags & 1) ? 0x8000 : 0x80;
    // An index of 255 means the current level has no group; line_count is then forced to 0.
    const std::uint8_t current =
        wa->net.level_index[std::min<unsigned>(wa->search.rsltn_level, gcMdbLevelCount - 1)];
    std::uint32_t groups = 0, before = 0, total = 0, lines = 0, lowest = 0;
    for (bool last = false; !last; ++groups)
    {
        if (at + count_bytes > count)
            return MDB_STATUS_FAILURE;
        const std::uint32_t value =
            count_bytes == 2 ? record[at] | record[at + 1] << 8 : record[at];
        at += count_bytes;
        last = (value & last_bit) != 0;
        const std::uint32_t n = value & (last_bit - 1);
        if (groups == 0)
            lowest = n;
        if (groups < current)
            before += n;
        else if (groups == current)
            lines = n;
        total += n;
    }
    // Every line reference lies within the road section.
    if (std::uint64_t{position} + at + std::uint64_t{total} * 3 >
        std::uint64_t{net.road_offset} + net.road_size)
        return MDB_STATUS_FAILURE;
    h->line_count = static_cast<std::uint16_t>(current == 255 ? 0 : lines);
    // A reversed header starts on its last line, ready for MDB_get_lnk_lines to step down.
    h->line_index = static_cast<std::uint16_t>(reversed && h->line_count ? h->line_count - 1 : 0);
    h->line_tbl_offset = position + at + before * 3;
    h->adr_offset = position + at + total * 3;
    h->highest_level = NetLinksHighestLevel(wa, groups);
    status = NetLinksReadPrefix(wa, position, flags, label_count, h);
    // The box costs extra line reads, so it is made on request: a line buffer and a non-zero cap
    // in the low 15 bits.
    if (status != MDB_STATUS_SUCCESS || !line || (point_cap & 0x7FFF) == 0)
        return status;
    // Uses the first group of references, the lowest level's, whatever the current level is. If
    // this fails the call fails, although the other header fields are already filled.
    return NetLinksBox(wa, h, position + at, lowest, line, point_cap);
}

int mdb_lnk2lbl_id(MDB_work_area_tag_type* wa, std::uint32_t link_id, std::uint32_t net_id,
                   std::uint8_t slot, std::uint32_t* labels, std::uint16_t* flags)
{
    if (!wa || !labels || slot > gcMdbLnkAllSlots)
        return MDB_STATUS_FAILURE;
    // labels needs room for four entries when all slots are asked for without a net id, otherwise
    // for one. They are set to none before anything can fail in the lookup.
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
    // A net id takes precedence over slot. Format-2 headers carry no net ids, so such a lookup
    // finds NOTHING there.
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
    // Asking for all slots succeeds even if they are empty; a single empty slot gives NOTHING.
    if (slot == gcMdbLnkAllSlots)
    {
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
    // The whole five-byte record must lie inside the table.
    if (relative + 5 > net.table2_size)
        return MDB_STATUS_NOTHING;
    // The link id is the lower 22 bits of the last three bytes: 34 12 C1 gives 0x011234, the top
    // two bits of C1 being masked off. The first two bytes are not used here.
    std::uint8_t record[5];
    const int status = mdb_fread(
        net.net_file, static_cast<std::int32_t>(net.table2_offset + relative), record, 5, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *link_id = (record[2] | std::uint32_t{record[3]} << 8) | std::uint32_t{record[4] & 0x3Fu} << 16;
    return MDB_STATUS_SUCCESS;
}
