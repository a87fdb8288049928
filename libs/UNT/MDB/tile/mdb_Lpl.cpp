#include "UNT/MDB/tile/mdb_Lpl.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_PointInfoExt.h"

#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::uint32_t gcLplMaxPosition = 0x7FFFFFFF;
constexpr std::uint32_t gcLplLineSize = 151;
constexpr std::uint32_t gcLplPhoneCopy = 102;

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
    std::uint32_t first = 0, rest = 0;
    int status = mdb_aux_span_le(span, 1, &first);
    if (status == MDB_STATUS_SUCCESS)
        status =
            mdb_aux_span_le(span, mdb_sm_var_sz_len(static_cast<std::uint8_t>(first)) - 1u, &rest);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *field = mdb_sm_var_sz_decode(first | rest << 8);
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
} // namespace

int mdb_lpl_get_name_attr(MDB_work_area_tag_type* wa, const MDB_upnt_type* p, lpl_name_attr_t* a)
{
    if (!wa || !p || !a)
        return MDB_STATUS_FAILURE;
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
