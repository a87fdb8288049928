#include "UNT/MDB/mdb_Lpl.h"

#include "UNT/MDB/mdb_AuxSpan.h"
#include "UNT/MDB/mdb_BitBuffer.h"
#include "UNT/MDB/mdb_CodePage.h"
#include "UNT/MDB/mdb_FileBuffer.h"
#include "UNT/MDB/mdb_Label.h"
#include "UNT/MDB/mdb_LabelChoice.h"
#include "UNT/MDB/mdb_Lines.h"
#include "UNT/MDB/mdb_NetLinks.h"
#include "UNT/MDB/mdb_PointInfoExt.h"
#include "UNT/MDB/mdb_Seams.h"
#include "UNT/MDB/mdb_Status.h"
#include "UNT/MDB/mdb_VarSize.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::uint32_t gcLplNone = 0xFFFFFFFF;
constexpr std::uint32_t gcLplMaxPosition = 0x7FFFFFFF;
constexpr std::uint32_t gcLplLineSize = 151;
constexpr std::uint32_t gcLplPhoneCopy = 102;
// Points read from a link's lines: the most a point cap asks for, each point's extra bit (the
// address-bearing mark) kept in the low bit of its latitude.
constexpr std::uint16_t gcLplLineCap = 0xFFFF;
// Entries of a range stream walked for one point at most (a stream holds fewer than 2^16
// bytes); a longer walk is bad data.
constexpr std::uint32_t gcLplMaxRangeSteps = 1u << 20;

std::uint64_t LplBitPos(const mdb_fbitbuf_tag_type* r)
{
    return std::uint64_t{r->position} * 8 - r->bit_count;
}

// Whether the reader's byte position, a partly used byte counted, lies before end.
bool LplBytesLeft(const mdb_fbitbuf_tag_type* r, std::uint32_t end)
{
    return (LplBitPos(r) + 7) / 8 < end;
}

int LplBits(mdb_fbitbuf_tag_type* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(r, value, n);
}

int LplFlag(mdb_fbitbuf_tag_type* r, bool* present)
{
    std::uint32_t bit = 0;
    const int status = LplBits(r, 1, &bit);
    *present = bit != 0;
    return status;
}

// The width of a position number by the group's attribute byte (reference bits 17-18).
std::uint32_t LplNumberWidth(std::uint32_t reference)
{
    return 4 + 2 * (reference >> 17 & 3);
}

// A name entry's size field and the bits of its position number (seek_to_lbl): the reader
// stands at the entry's first byte and is left at its label.
struct lpl_name_seek_t
{
    std::uint32_t end;
    bool in_place;
    bool has_number;
    std::uint32_t pending;
    std::uint32_t pending_bits;
};

// The bytes of position-number bits after the size field of flag width flag_width: with a
// position number and fewer pending bits than its width, enough for the width (at most 16 bits
// in all, so the pending bits never pass 32).
std::uint32_t LplExtraBytes(const lpl_name_seek_t& seek, std::uint32_t width,
                            std::uint32_t flag_width)
{
    return seek.has_number && seek.pending_bits < width ? (width - flag_width + 9) / 8 : 0;
}

int LplSeekToLbl(mdb_fbitbuf_tag_type* r, std::uint32_t width, lpl_name_seek_t* seek)
{
    std::uint16_t size = 0, flags = 0;
    std::uint8_t flag_width = 0;
    int status = mdb_fbitbuf_get_sm_var_sz(r, &size, &flags, &flag_width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    seek->end = static_cast<std::uint32_t>(LplBitPos(r) / 8) + size;
    seek->in_place = (flags & 1) != 0;
    seek->has_number = (flags & 2) != 0;
    seek->pending = flags >> 2;
    seek->pending_bits = flag_width - 2u;
    const std::uint32_t extra = LplExtraBytes(*seek, width, flag_width);
    for (std::uint32_t i = 0; i < extra; ++i)
    {
        std::uint32_t byte = 0;
        status = LplBits(r, 8, &byte);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        seek->pending |= byte << seek->pending_bits;
        seek->pending_bits += 8;
    }
    return MDB_STATUS_SUCCESS;
}

// The position number: the first `width` pending bits taken most significant first; the
// pending bits left stay for what follows.
std::uint16_t LplTakeNumber(lpl_name_seek_t* seek, std::uint32_t width)
{
    std::uint32_t number = 0;
    for (std::uint32_t i = 0; i < width; ++i)
        number = number << 1 | (seek->pending >> i & 1);
    seek->pending = width >= 32 ? 0 : seek->pending >> width;
    seek->pending_bits -= width;
    return static_cast<std::uint16_t>(number);
}

// The size field of the name entry at the span's position (read through the extended
// readers' window); the span is left after it.
int LplEntrySize(mdb_aux_span_type* span, mdb_sm_var_sz_type* field, std::uint32_t* end)
{
    int status = mdb_aux_span_ready(span, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t* bytes = span->window->bytes + (span->pos - span->window->start);
    const std::uint32_t length = mdb_sm_var_sz_len(bytes[0]);
    status = mdb_aux_span_ready(span, length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    bytes = span->window->bytes + (span->pos - span->window->start);
    std::uint32_t value = 0;
    for (std::uint32_t i = 0; i < length; ++i)
        value |= std::uint32_t{bytes[i]} << 8 * i;
    span->pos += length;
    *field = mdb_sm_var_sz_decode(value);
    *end = span->pos + field->value;
    return *end > span->end ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// A name entry for the traversal (get_aseg_lbl_and_skip): its label and position number; *end
// gets the next entry's position. The entry must end by `limit`. The entry's bytes up to its
// label are whole bytes, read as the bit reader would take them.
int LplReadEntry(MDB_work_area_tag_type* wa, std::uint32_t at, std::uint32_t limit,
                 std::uint32_t reference, std::uint32_t* label, std::uint16_t* number,
                 std::uint32_t* end)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, at, limit);
    mdb_sm_var_sz_type field;
    int status = LplEntrySize(&span, &field, end);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    span.end = *end;
    const std::uint32_t width = LplNumberWidth(reference);
    lpl_name_seek_t seek = {*end, (field.flags & 1) != 0, (field.flags & 2) != 0,
                            static_cast<std::uint32_t>(field.flags >> 2), field.flag_width - 2u};
    const std::uint32_t extra = LplExtraBytes(seek, width, field.flag_width);
    std::uint32_t bytes = 0;
    status = mdb_aux_span_le(&span, extra, &bytes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    seek.pending |= bytes << seek.pending_bits;
    seek.pending_bits += 8 * extra;
    if (seek.in_place)
    {
        if (span.pos < wa->rgn.rgn_base)
            return MDB_STATUS_FAILURE;
        *label = 0x80000000u | (span.pos - wa->rgn.rgn_base);
    }
    else
    {
        // A 22-bit label id, then 2 bits to the next byte boundary.
        status = mdb_aux_span_le(&span, 3, label);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *label &= 0x3FFFFF;
    }
    *number = seek.has_number ? LplTakeNumber(&seek, width) : 0;
    return MDB_STATUS_SUCCESS;
}

// The end of the name entry at `at`, which must end by `limit`.
int LplSkipEntry(MDB_work_area_tag_type* wa, std::uint32_t at, std::uint32_t limit,
                 std::uint32_t* end)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, at, limit);
    mdb_sm_var_sz_type field;
    return LplEntrySize(&span, &field, end);
}

// The type byte at `at`: engine type 267 to 274 and subtype.
int LplTypeByte(MDB_work_area_tag_type* wa, std::uint32_t at, MDB_upnt_type* p)
{
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, at, at + 1);
    std::uint32_t byte = 0;
    const int status = mdb_aux_span_le(&span, 1, &byte);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    p->type = static_cast<std::uint16_t>(byte / 32 + 267);
    p->subtype = byte & 0x1F;
    return MDB_STATUS_SUCCESS;
}

// Bits of the position stream: from the type list's end to the group's end.
std::uint64_t LplStreamBits(const MDB_lpl_state_type& s)
{
    return (std::uint64_t{s.group_end} - s.type_list - s.count) * 8;
}

// The sign codes at the start of the position stream (its last byte, read backwards).
int LplSignCodes(MDB_work_area_tag_type* wa, MDB_lpl_state_type* s)
{
    const std::uint64_t available = LplStreamBits(*s);
    if (available == 0)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type r;
    int status = mdb_fbitbuf_rev_init(wa->rgn.rgn_file, s->group_end - 1, 0, &r);
    for (int i = 0; i < 2 && status == MDB_STATUS_SUCCESS; ++i)
    {
        std::uint32_t present = 0, negative = 0;
        status = mdb_fbitbuf_rev_get_bits(&r, &present, 1);
        ++s->consumed_bits;
        if (status == MDB_STATUS_SUCCESS && present)
        {
            status = mdb_fbitbuf_rev_get_bits(&r, &negative, 1);
            ++s->consumed_bits;
            s->signs[i] = negative ? -1 : 1;
        }
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return s->consumed_bits > available ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The name attributes of a group point (get_name_attr).
int LplNameAttr(MDB_work_area_tag_type* wa, const MDB_upnt_type* p, lpl_name_attr_t* a)
{
    std::memset(a, 0xFF, sizeof *a);
    std::memset(a->phone, 0, sizeof a->phone);
    std::memset(a->phone_fmt, 0, sizeof a->phone_fmt);
    a->not_offset = 1;
    a->link_count = 0;
    a->number = 0;
    a->side = 0;
    a->extra_type = a->extra_phase = 0;
    a->extra_pos = 0;
    a->ext_flags = 0;
    const std::uint32_t reference = static_cast<std::uint32_t>(p->info_offset);
    const std::uint32_t kind = reference >> gcMdbLplKindShift & 3;
    a->kind = static_cast<std::uint8_t>(kind);
    const std::uint32_t width = LplNumberWidth(reference);
    const std::uint32_t flags = wa->lbl.point_info_tbl.flags;
    mdb_fbitbuf_tag_type r;
    int status = mdb_fbitbuf_init(wa->rgn.rgn_file, p->ext_word, 0, &r);
    lpl_name_seek_t seek = {};
    if (status == MDB_STATUS_SUCCESS)
        status = LplSeekToLbl(&r, width, &seek);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t end = seek.end;
    const std::uint32_t here = static_cast<std::uint32_t>(LplBitPos(&r) / 8);
    if (seek.in_place)
    {
        // The label in place, decoded only to learn where the entry goes on.
        char* scratch = static_cast<char*>(std::malloc(gcLplLineSize));
        if (!scratch)
            return MDB_STATUS_LIMIT;
        std::uint32_t next = 0;
        status = here < wa->rgn.rgn_base
                     ? MDB_STATUS_FAILURE
                     : mdb_get_lbl_offset(wa, 0x80000000u | (here - wa->rgn.rgn_base), scratch,
                                          gcLplLineSize, gcMdbPinfoMapText, &next, nullptr);
        std::free(scratch);
        if (status == MDB_STATUS_SUCCESS)
            status = next > end ? MDB_STATUS_FAILURE : mdb_fbitbuf_init(r.file, next, 0, &r);
    }
    else
    {
        // The 22-bit label id (not used here); its 2 bits to the byte boundary join the
        // pending bits.
        std::uint32_t label = 0, two = 0;
        status = LplBits(&r, 22, &label);
        if (status == MDB_STATUS_SUCCESS)
            status = LplBits(&r, 2, &two);
        seek.pending |= two << seek.pending_bits;
        seek.pending_bits += 2;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    a->number = seek.has_number ? LplTakeNumber(&seek, width) : 0;
    if (seek.pending_bits > 0)
        status = mdb_fbitbuf_prepend(&r, seek.pending, seek.pending_bits);

    // The attributes.
    std::uint32_t value = 0;
    bool present = false;
    if (status == MDB_STATUS_SUCCESS)
        status = LplBits(&r, 1, &value);
    a->side = static_cast<std::uint8_t>(value);
    if (status == MDB_STATUS_SUCCESS && kind == 3)
    {
        status = LplBits(&r, 2, &value);
        a->kind = static_cast<std::uint8_t>(value);
    }
    if (status == MDB_STATUS_SUCCESS && (reference & gcMdbLplLinkCount))
    {
        status = LplBits(&r, 3, &value);
        a->link_count = static_cast<std::uint8_t>(value);
    }
    // The house number: prefix 0, 10, 110 an offset of 8, 12, 16 bits; 1110 a label; 1111 none.
    std::uint32_t ones = 0;
    for (value = 1; status == MDB_STATUS_SUCCESS && value && ones < 4;)
    {
        status = LplBits(&r, 1, &value);
        ones += value;
    }
    if (status == MDB_STATUS_SUCCESS && ones < 4)
    {
        constexpr std::uint32_t widths[4] = {8, 12, 16, 22};
        status = LplBits(&r, widths[ones], &a->house);
        a->not_offset = ones == 3 ? 1 : 0;
    }
    if (status == MDB_STATUS_SUCCESS && (reference & gcMdbLplExtraLabel))
    {
        status = LplFlag(&r, &present);
        if (status == MDB_STATUS_SUCCESS && present)
            status = LplBits(&r, 22, &a->label_ref);
    }
    if (status == MDB_STATUS_SUCCESS)
        status = LplFlag(&r, &present);
    if (status == MDB_STATUS_SUCCESS && present)
    {
        std::uint32_t bits = 0;
        status = mdb_get_phone_num(wa, &r, a->phone, sizeof a->phone, &bits);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (LplBitPos(&r) > std::uint64_t{end} * 8)
        return MDB_STATUS_FAILURE;
    std::memcpy(a->phone_fmt, a->phone, gcLplPhoneCopy);
    mdb_cnvt_str_to_sys_frmt(a->phone_fmt, gcMdbPinfoPhoneFmtSize, wa->lbl.code_page);

    // The fields of the extended point record after its phone number, while the entry has
    // bytes left.
    const auto field = [&](bool enabled) -> bool
    {
        if (status != MDB_STATUS_SUCCESS || !enabled || !LplBytesLeft(&r, end))
            return false;
        status = LplFlag(&r, &present);
        return status == MDB_STATUS_SUCCESS && present;
    };
    if (field(true))
        status = LplBits(&r, ((flags >> 14) & 0x1F) + 1, &a->brand);
    if (field(flags >> 13 & 1))
        status = LplBits(&r, 22, &a->extra_label);
    if (status == MDB_STATUS_SUCCESS && (flags >> 22 & 1) && LplBytesLeft(&r, end))
        status = mdb_get_phone_format(wa, &r, a->phone, a->phone_fmt);
    if (field(flags >> 8 & 1))
    {
        std::uint32_t size = 0, type = 0;
        status = mdb_fbitbuf_get_var_sz(&r, &size);
        if (status == MDB_STATUS_SUCCESS)
            status = LplBits(&r, 8, &type);
        if (status == MDB_STATUS_SUCCESS)
        {
            const std::uint64_t at = LplBitPos(&r);
            a->extra_type = static_cast<std::uint8_t>(type);
            a->extra_phase = static_cast<std::uint8_t>(at % 8 | 8);
            a->extra_pos = static_cast<std::uint32_t>(at / 8);
            const std::uint64_t skip = at + (std::uint64_t{size} - 1) * 8;
            status = size == 0 || (skip + 7) / 8 > end
                         ? MDB_STATUS_FAILURE
                         : mdb_fbitbuf_init(r.file, static_cast<std::uint32_t>(skip / 8),
                                            static_cast<std::uint32_t>(skip % 8), &r);
        }
    }
    if (status == MDB_STATUS_SUCCESS && (flags >> 23 & 1) && LplBytesLeft(&r, end))
        status = mdb_get_phone_format(wa, &r, a->phone, a->phone_fmt);
    if (field(flags >> 24 & 1))
        status = LplBits(&r, 24, &a->extra_value);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_read_opening_dtm_offsets(&r, end, flags, &a->hours_pos, &a->hours_phase);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_read_pinfo_ext_flags(&r, end, flags, &a->ext_flags);
    // A last field may start inside the entry but not run past its end.
    return status == MDB_STATUS_SUCCESS && LplBitPos(&r) > std::uint64_t{end} * 8
               ? MDB_STATUS_FAILURE
               : status;
}

// A line of the tests and readers here, its points freed at the end.
struct LplLine_t
{
    explicit LplLine_t(std::uint32_t id) { MDB_init_line(&line, id); }
    ~LplLine_t() { mdb_free_ual(&line.ual); }
    LplLine_t(const LplLine_t&) = delete;
    LplLine_t& operator=(const LplLine_t&) = delete;
    MDB_uline_type line = {};
};

// The address-bearing points (latitude bit 0) of a line.
std::uint32_t LplAddressPoints(const MDB_uline_type& line)
{
    std::uint32_t n = 0;
    for (std::uint32_t i = 0; i < line.ual.points.count; ++i)
        n += line.ual.points.items[i].lat & 1;
    return n;
}

// The point's road: the link of its line, and the address-bearing points of the link's lines
// before that line.
int LplRoad(MDB_work_area_tag_type* wa, const MDB_upnt_type* p, MDB_ulnk_hdr_type* h,
            std::uint32_t* before)
{
    const std::uint32_t line_id =
        (p->id & 0xFFFF0000u) | (static_cast<std::uint32_t>(p->info_offset) & 0xFFF);
    std::uint32_t link_id = gcLplNone;
    {
        LplLine_t own(line_id);
        const int status = MDB_get_line(wa, &own.line, 1, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        link_id = own.line.link_id;
    }
    if (link_id == gcLplNone)
        return MDB_STATUS_FAILURE;
    *h = {};
    h->link_id = link_id;
    int status = MDB_get_lnk_hdr(wa, h, 0);
    std::uint16_t index = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_line_2_lnk_feat_ndx(wa, h, line_id, &index);
    *before = 0;
    for (std::uint16_t i = 0; status == MDB_STATUS_SUCCESS && i < index; ++i)
    {
        LplLine_t other(gcLplNone);
        status = MDB_get_line_from_lnk_feat_ndx(wa, h, i, &other.line, gcLplLineCap);
        *before += LplAddressPoints(other.line);
    }
    return status;
}

// A byte reader of the NET file at `at` for the list and range readers.
struct LplNetReader_t
{
    mdb_fbuf_type reader = {};
    std::uint8_t buffer[64] = {};
    int Start(MDB_work_area_tag_type* wa, std::int32_t at)
    {
        return mdb_fbuf_init(&reader, wa->net.net_file, at, buffer, sizeof buffer);
    }
};

// Entry n (from 0) of a list: its value on the side (1-based; none for 0 or all ones).
int LplListEntry(MDB_work_area_tag_type* wa, mdb_list_state_type* list, std::uint32_t n,
                 std::uint8_t side, std::uint32_t* value)
{
    LplNetReader_t r;
    int status = r.Start(wa, list->position);
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i <= n; ++i)
        status = mdb_seams().get_nxt_list_item(list, &r.reader);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::int32_t v = side ? list->second_value : list->first_value;
    *value = v <= 0 ? gcLplNone : static_cast<std::uint32_t>(v);
    return MDB_STATUS_SUCCESS;
}

// Range n (from 0) of a range stream; with a kind (0-3) only ranges whose label mask holds it
// count.
int LplRange(MDB_work_area_tag_type* wa, mdb_strm_state_type* stream, std::uint8_t second,
             std::uint32_t n, int kind)
{
    LplNetReader_t r;
    int status = r.Start(wa, stream->position);
    std::uint32_t found = 0;
    for (std::uint32_t steps = 0; status == MDB_STATUS_SUCCESS; ++steps)
    {
        if (steps == gcLplMaxRangeSteps)
            return MDB_STATUS_FAILURE;
        status = mdb_seams().get_nxt_anum_rng(wa, stream, &r.reader, second);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (stream->end_of_stream)
            return MDB_STATUS_FAILURE;
        if (kind >= 0 && !(stream->label_mask >> kind & 1))
            continue;
        if (found++ == n)
            return MDB_STATUS_SUCCESS;
    }
    return status;
}

// The house number an offset gives on the range [start, end] (rising or falling); 1 when it
// leaves the range's numbers.
int LplOffsetNumber(std::int32_t start, std::int32_t end, std::uint32_t offset,
                    std::uint32_t* number)
{
    const std::int64_t value =
        end >= start ? std::int64_t{start} + offset : std::int64_t{start} - offset;
    const std::int64_t low = end >= start ? start : end;
    const std::int64_t high = end >= start ? end : start;
    if (value < low || value > high || value < 0)
        return MDB_STATUS_FAILURE;
    *number = static_cast<std::uint32_t>(value);
    return MDB_STATUS_SUCCESS;
}

// The house number text, the city and postcode indexes and the street label of a group
// point from its road's address data.
int LplAddress(MDB_work_area_tag_type* wa, const MDB_upnt_type* p, const lpl_name_attr_t& a,
               MDB_upinfo_tag_type* info, char* house, std::uint32_t* street)
{
    MDB_ulnk_hdr_type h;
    std::uint32_t before = 0;
    int status = LplRoad(wa, p, &h, &before);
    // Step forward along the road; a later link's entries count from its start.
    for (std::uint32_t i = 0; status == MDB_STATUS_SUCCESS && i < a.link_count; ++i)
    {
        if (!h.adr_flag)
            return MDB_STATUS_FAILURE;
        mdb_uadr_hdr_type address{gcLplNone};
        status = mdb_seams().get_adr_hdr(wa, &h, &address, nullptr, nullptr);
        if (status == MDB_STATUS_SUCCESS && address.next_link == gcLplNone)
            return MDB_STATUS_FAILURE;
        if (status == MDB_STATUS_SUCCESS)
        {
            h = {};
            h.link_id = address.next_link;
            status = MDB_get_lnk_hdr(wa, &h, 0);
        }
        before = 0;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *street = a.kind < 4 ? h.labels[a.kind].label : gcLplNone;
    if (!h.adr_flag)
    {
        // Without address data only a house number of its own label can be told.
        if (!a.not_offset)
            return MDB_STATUS_FAILURE;
    }
    else
    {
        mdb_uadr_hdr_type address{gcLplNone};
        status = mdb_seams().get_adr_hdr(wa, &h, &address, nullptr, nullptr);
        const std::uint32_t n = before + a.number;
        if (status == MDB_STATUS_SUCCESS)
            status = LplListEntry(wa, &address.cities, n, a.side, &info->city);
        if (status == MDB_STATUS_SUCCESS)
            status = LplListEntry(wa, &address.postcodes, n, a.side, &info->postcode);
        mdb_strm_state_type* stream = &address.numbers;
        if (status == MDB_STATUS_SUCCESS)
            status = LplRange(wa, stream, 0, n, -1);
        if (status == MDB_STATUS_SUCCESS && address.has_second)
        {
            stream = &address.second;
            status = LplRange(wa, stream, 1, n, a.kind);
        }
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!a.not_offset)
        {
            const bool side_b = a.side != 0;
            std::uint32_t number = 0;
            status = LplOffsetNumber(side_b ? stream->start_b : stream->start_a,
                                     side_b ? stream->end_b : stream->end_a, a.house, &number);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            std::snprintf(house, gcMdbPinfoAddrSize, "%u", number);
            return MDB_STATUS_SUCCESS;
        }
    }
    if (a.house == gcLplNone)
        return MDB_STATUS_SUCCESS;
    std::uint32_t label = a.house;
    return MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, house, gcMdbPinfoAddrSize,
                             gcMdbPinfoMapText, nullptr);
}

// The defaults of the point information of an extended reader.
void LplInfoDefaults(MDB_upinfo_tag_type* info, const MDB_upnt_type* p)
{
    std::memset(info, 0xFF, sizeof *info);
    info->label = static_cast<std::uint32_t>(p->label);
    std::memset(info->address, 0, sizeof info->address);
    std::memset(info->number, 0, sizeof info->number);
    std::memset(info->phone_fmt, 0, sizeof info->phone_fmt);
    info->house_len = info->addr_len = info->street_len = 0;
    info->point_class = info->exit_flag = 0;
    info->second_byte = info->second_byte2 = 0;
    info->second_pos = 0;
    info->hours_flag = 0;
    info->ext_pflags = 0;
}

// The address line: house number, street and unit part (map code page).
int LplAddressLine(MDB_work_area_tag_type* wa, MDB_upinfo_tag_type* info, const char* house,
                   std::uint32_t street, std::uint32_t options)
{
    char line[gcMdbPinfoAddrSize] = {};
    char unit[gcMdbPinfoAddrSize] = {};
    std::memcpy(line, house, strnlen(house, gcLplLineSize));
    int status = mdb_split_epnt_addr(wa, line, sizeof line, unit, sizeof unit);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t length = static_cast<std::uint32_t>(strnlen(line, gcLplLineSize));
    const std::uint32_t unit_len = static_cast<std::uint32_t>(strnlen(unit, sizeof unit));
    info->house_len = static_cast<std::uint8_t>(length);
    info->addr_len = static_cast<std::uint8_t>(unit_len);
    std::memcpy(info->address, line, length + 1);
    if (street != gcLplNone && street != 0 && length <= 149)
    {
        if (length > 0)
            info->address[length++] = ' ';
        std::uint32_t label = street;
        status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, info->address + length,
                                   gcLplLineSize - length, options | gcMdbPinfoMapText, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t street_len =
            static_cast<std::uint32_t>(strnlen(info->address + length, gcLplLineSize - length));
        info->street_len = static_cast<std::uint8_t>(street_len);
        info->street_label = street;
        length += street_len;
    }
    if (unit_len > 0)
    {
        if (length + 1 + unit_len + 1 > gcLplLineSize)
            return MDB_STATUS_LIMIT;
        if (length > 0)
            info->address[length++] = ' ';
        std::memcpy(info->address + length, unit, unit_len + 1);
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_init_or_skip_lpl_traversal(MDB_work_area_tag_type* wa, MDB_upnt_type* p,
                                   MDB_aux_info_tag_type*, std::uint32_t group_pos)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    MDB_lpl_state_type& s = wa->aux.lpl;
    s = {};
    const MDB_finfo_type& c = wa->aux.points;
    const std::uint32_t current = c.next_number;
    const std::uint32_t wanted = p->id & 0xFFF;
    std::uint32_t count = p->subtype + 1u;
    s.count = static_cast<std::uint16_t>(count);
    if (count != 32 && wanted >= current + count)
        return MDB_STATUS_SUCCESS;
    mdb_fbitbuf_tag_type r;
    std::uint32_t lead = 0, length = 0, line = 0, value = 0;
    int status = mdb_fbitbuf_init(wa->rgn.rgn_file, group_pos, 0, &r);
    if (status == MDB_STATUS_SUCCESS)
        status = LplBits(&r, 8, &lead);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((lead & 0xE0) != 0xE0)
        return MDB_STATUS_FAILURE;
    status = mdb_fbitbuf_get_var_sz(&r, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint64_t group_end = LplBitPos(&r) / 8 + length;
    if (group_end > std::uint64_t{c.start} + c.length || group_end > gcLplMaxPosition)
        return MDB_STATUS_FAILURE;
    s.group_end = static_cast<std::uint32_t>(group_end);
    status = LplBits(&r, lead & 2 ? 16 : 8, &line);
    if (status == MDB_STATUS_SUCCESS && count == 32)
    {
        status = LplBits(&r, 8, &value);
        count = value + 1;
        s.count = static_cast<std::uint16_t>(count);
    }
    std::uint32_t attributes = 0;
    if (status == MDB_STATUS_SUCCESS && (lead & 4))
        status = LplBits(&r, 8, &attributes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t first = static_cast<std::uint32_t>(LplBitPos(&r) / 8);
    if (first > s.group_end)
        return MDB_STATUS_FAILURE;
    if (wanted >= current + count)
        return MDB_STATUS_SUCCESS;

    // Starting: the first point lies at the record's own position.
    s.reference = (line + 1) | attributes << 17;
    s.position = {p->lat, p->lon};
    std::uint32_t label = 0, next = 0;
    status = LplReadEntry(wa, first, s.group_end, s.reference, &label, &s.number, &next);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s.next_name = next;
    std::uint32_t at = next;
    for (std::uint32_t i = 1; i < count && status == MDB_STATUS_SUCCESS; ++i)
        status = LplSkipEntry(wa, at, s.group_end, &at);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::uint64_t{at} + count > s.group_end)
        return MDB_STATUS_FAILURE;
    s.type_list = at;
    s.next_type = at + 1;
    status = LplTypeByte(wa, at, p);
    if (status == MDB_STATUS_SUCCESS && count > 1)
        status = LplSignCodes(wa, &s);
    if (status != MDB_STATUS_SUCCESS)
    {
        s.type_list = 0;
        return status;
    }
    p->label = static_cast<std::int32_t>(label);
    p->ext_word = first;
    p->info_offset = static_cast<std::int32_t>(s.reference);
    s.started = 1;
    // A group of one point ends with its start.
    if (count == 1)
        s.type_list = 0;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_nxt_lpl_pnt(MDB_work_area_tag_type* wa, MDB_upnt_type* p)
{
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    MDB_lpl_state_type& s = wa->aux.lpl;
    p->label = -1;
    p->ext_word = s.next_name;
    p->info_offset = static_cast<std::int32_t>(s.reference);
    if (s.type_list == 0 || s.next_name >= s.type_list ||
        std::uint64_t{s.next_type} >= std::uint64_t{s.type_list} + s.count)
        return MDB_STATUS_FAILURE;
    std::uint32_t label = 0, next = 0;
    std::uint16_t number = 0;
    int status = LplReadEntry(wa, s.next_name, s.type_list, s.reference, &label, &number, &next);
    if (status == MDB_STATUS_SUCCESS)
        status = LplTypeByte(wa, s.next_type, p);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_seams().fetch_aux_pnt_huff_frmt2(wa);
    if (status == MDB_STATUS_SUCCESS && s.consumed_bits > LplStreamBits(s))
        status = MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    p->label = static_cast<std::int32_t>(label);
    p->lat = s.position.lat;
    p->lon = s.position.lon;
    s.number = number;
    s.next_name = next;
    ++s.next_type;
    // After the last name entry the traversal ends.
    if (s.next_name == s.type_list)
        s.type_list = 0;
    return MDB_STATUS_SUCCESS;
}

int mdb_get_lpl_epnt_info(MDB_work_area_tag_type* wa, const MDB_upnt_type* p,
                          MDB_upinfo_tag_type* info, std::uint32_t options)
{
    if (!wa || !p || !info)
        return MDB_STATUS_FAILURE;
    LplInfoDefaults(info, p);
    lpl_name_attr_t a;
    int status = LplNameAttr(wa, p, &a);
    std::memcpy(info->phone_fmt, a.phone_fmt, sizeof info->phone_fmt);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::memcpy(info->phone_fmt, a.phone, gcLplPhoneCopy);
        return status;
    }
    std::memcpy(info->number, a.phone, sizeof a.phone);
    info->brand = a.brand;
    info->extra_label = a.extra_label;
    info->second_byte = a.extra_type;
    info->second_byte2 = a.extra_phase;
    info->second_pos = a.extra_pos;
    info->extra_value = a.extra_value;
    info->hours_pos = a.hours_pos;
    info->hours_phase = a.hours_phase;
    info->hours_flag = a.hours_pos != gcLplNone ? 1 : 0;
    info->ext_pflags = a.ext_flags;
    char house[gcMdbPinfoAddrSize] = {};
    std::uint32_t street = gcLplNone;
    status = LplAddress(wa, p, a, info, house, &street);
    if (status == MDB_STATUS_SUCCESS)
        status = LplAddressLine(wa, info, house, street, options);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (!(options & gcMdbPinfoMapText))
    {
        mdb_cnvt_str_to_sys_frmt(info->number, gcMdbPinfoNumSize, wa->lbl.code_page);
        if (!(options & gcMdbPinfoAddrMapText))
            mdb_cnvt_str_to_sys_frmt(info->address, gcMdbPinfoAddrSize, wa->lbl.code_page);
    }
    return MDB_STATUS_SUCCESS;
}

int mdb_get_lpl_brand_id(MDB_work_area_tag_type* wa, const MDB_upnt_type* p, std::uint32_t* brand)
{
    if (!brand)
        return MDB_STATUS_FAILURE;
    *brand = gcLplNone;
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    lpl_name_attr_t a;
    const int status = LplNameAttr(wa, p, &a);
    if (status == MDB_STATUS_SUCCESS)
        *brand = a.brand;
    return status;
}
