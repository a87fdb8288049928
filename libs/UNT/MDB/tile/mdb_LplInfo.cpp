#include "UNT/MDB/tile/mdb_Lpl.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Seams.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Lines.h"
#include "UNT/MDB/tile/mdb_NetLinks.h"
#include "UNT/MDB/tile/mdb_PointInfoExt.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr std::uint32_t gcLplInfoNone = 0xFFFFFFFF;
constexpr std::uint32_t gcLplInfoLineSize = 151;
constexpr std::uint32_t gcLplInfoPhoneCopy = 102;
// Points read from a link's lines: the most a point cap asks for, each point's extra bit (the
// address-bearing mark) kept in the low bit of its latitude.
constexpr std::uint16_t gcLplInfoLineCap = 0xFFFF;
// Entries of a range stream walked for one point at most (a stream holds fewer than 2^16
// bytes); a longer walk is bad data.
constexpr std::uint32_t gcLplInfoMaxRangeSteps = 1u << 20;

// A line read here, its points freed at the end.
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
    std::uint32_t link_id = gcLplInfoNone;
    {
        LplLine_t own(line_id);
        const int status = MDB_get_line(wa, &own.line, 1, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        link_id = own.line.link_id;
    }
    if (link_id == gcLplInfoNone)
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
        LplLine_t other(gcLplInfoNone);
        status = MDB_get_line_from_lnk_feat_ndx(wa, h, i, &other.line, gcLplInfoLineCap);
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
    const std::int32_t v = side ? list->second : list->first;
    *value = v <= 0 ? gcLplInfoNone : static_cast<std::uint32_t>(v);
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
        if (steps == gcLplInfoMaxRangeSteps)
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
        mdb_uadr_hdr_type address{gcLplInfoNone};
        status = mdb_seams().get_adr_hdr(wa, &h, &address, nullptr, nullptr);
        if (status == MDB_STATUS_SUCCESS && address.next_link == gcLplInfoNone)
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
    *street = a.kind < 4 ? h.labels[a.kind].label : gcLplInfoNone;
    if (!h.adr_flag)
    {
        // Without address data only a house number of its own label can be told.
        if (!a.not_offset)
            return MDB_STATUS_FAILURE;
    }
    else
    {
        mdb_uadr_hdr_type address{gcLplInfoNone};
        status = mdb_seams().get_adr_hdr(wa, &h, &address, nullptr, nullptr);
        const std::uint32_t n = before + a.number;
        if (status == MDB_STATUS_SUCCESS)
            status = LplListEntry(wa, &address.cities, n, a.side, &info->city);
        if (status == MDB_STATUS_SUCCESS)
            status = LplListEntry(wa, &address.postcodes, n, a.side, &info->postcode);
        mdb_strm_state_type* stream = &address.numbers;
        if (status == MDB_STATUS_SUCCESS)
            status = LplRange(wa, stream, 0, n, -1);
        // The point-address stream, whose ranges carry a label mask each, when the link has
        // one; its data in the point-address side file is not read here.
        if (status == MDB_STATUS_SUCCESS && address.points.bytes_left != 0)
        {
            if (address.points_in_side_file)
                return MDB_STATUS_FAILURE;
            stream = &address.points;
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
    if (a.house == gcLplInfoNone)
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
    std::memcpy(line, house, strnlen(house, gcLplInfoLineSize));
    int status = mdb_split_epnt_addr(wa, line, sizeof line, unit, sizeof unit);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t length = static_cast<std::uint32_t>(strnlen(line, gcLplInfoLineSize));
    const std::uint32_t unit_len = static_cast<std::uint32_t>(strnlen(unit, sizeof unit));
    info->house_len = static_cast<std::uint8_t>(length);
    info->addr_len = static_cast<std::uint8_t>(unit_len);
    std::memcpy(info->address, line, length + 1);
    if (street != gcLplInfoNone && street != 0 && length <= 149)
    {
        if (length > 0)
            info->address[length++] = ' ';
        std::uint32_t label = street;
        status =
            MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, info->address + length,
                              gcLplInfoLineSize - length, options | gcMdbPinfoMapText, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t street_len =
            static_cast<std::uint32_t>(strnlen(info->address + length, gcLplInfoLineSize - length));
        info->street_len = static_cast<std::uint8_t>(street_len);
        info->street_label = street;
        length += street_len;
    }
    if (unit_len > 0)
    {
        if (length + 1 + unit_len + 1 > gcLplInfoLineSize)
            return MDB_STATUS_LIMIT;
        if (length > 0)
            info->address[length++] = ' ';
        std::memcpy(info->address + length, unit, unit_len + 1);
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_get_lpl_epnt_info(MDB_work_area_tag_type* wa, const MDB_upnt_type* p,
                          MDB_upinfo_tag_type* info, std::uint32_t options)
{
    if (!wa || !p || !info)
        return MDB_STATUS_FAILURE;
    LplInfoDefaults(info, p);
    lpl_name_attr_t a;
    int status = mdb_lpl_get_name_attr(wa, p, &a);
    std::memcpy(info->phone_fmt, a.phone_fmt, sizeof info->phone_fmt);
    if (status != MDB_STATUS_SUCCESS)
    {
        std::memcpy(info->phone_fmt, a.phone, gcLplInfoPhoneCopy);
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
    info->hours_flag = a.hours_pos != gcLplInfoNone ? 1 : 0;
    info->ext_pflags = a.ext_flags;
    char house[gcMdbPinfoAddrSize] = {};
    std::uint32_t street = gcLplInfoNone;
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
    *brand = gcLplInfoNone;
    if (!wa || !p)
        return MDB_STATUS_FAILURE;
    lpl_name_attr_t a;
    const int status = mdb_lpl_get_name_attr(wa, p, &a);
    if (status == MDB_STATUS_SUCCESS)
        *brand = a.brand;
    return status;
}
