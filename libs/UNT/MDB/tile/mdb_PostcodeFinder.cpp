#include "UNT/MDB/tile/mdb_PostcodeFinder.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

namespace
{
// n (0-32) bits of the forward stream; past the end the out-of-data flag is set and the value
// is 0.
int PcfBits(mdb_rte_huff_state_type* s, std::uint32_t n, std::uint32_t* value)
{
    return mdb_rte_huff_bits(s, n, value, false);
}

// Bits used from the record's start.
std::uint32_t PcfUsed(const mdb_rte_huff_state_type* s)
{
    return s->consumed - s->pending;
}

int PcfPad(mdb_rte_huff_state_type* s)
{
    std::uint32_t ignored = 0;
    return PcfBits(s, (8 - PcfUsed(s) % 8) % 8, &ignored);
}

// A huffman number times 256, with its sign as the axis's mode says.
int PcfDelta(mdb_rte_huff_state_type* s, const mdb_huff_sign_type& sign, std::int32_t* delta)
{
    return mdb_huff_delta(s, sign, 8, false, delta);
}

// A var-size length in the stream: its first byte, then the further bytes as one number.
int PcfVarSize(mdb_rte_huff_state_type* s, std::uint32_t* value)
{
    std::uint32_t first = 0, rest = 0;
    int status = PcfBits(s, 8, &first);
    const unsigned n = mdb_var_sz_len(static_cast<std::uint8_t>(first));
    if (status == MDB_STATUS_SUCCESS)
        status = PcfBits(s, 8 * (n - 1), &rest);
    *value = mdb_var_sz_value(first | rest << 8);
    return status;
}

int PcfSkipBytes(mdb_rte_huff_state_type* s, std::uint32_t bytes)
{
    std::uint32_t ignored = 0;
    for (std::uint64_t left = std::uint64_t{bytes} * 8; left > 0 && !s->out_of_data;)
    {
        const std::uint32_t n = left > 32 ? 32 : static_cast<std::uint32_t>(left);
        const int status = PcfBits(s, n, &ignored);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        left -= n;
    }
    return MDB_STATUS_SUCCESS;
}

int PcfExtended(mdb_rte_huff_state_type* s, std::uint32_t flags, std::uint32_t wanted,
                std::uint32_t record_start, const scposn_type& entry,
                MDB_pcode_fndr_ext_info_type* ext)
{
    ext->offset = static_cast<std::int32_t>(record_start + PcfUsed(s) / 8);
    ext->lat = entry.lat;
    ext->lon = entry.lon;
    std::uint32_t value = 0;
    int status = PcfBits(s, 24, &value);
    for (std::uint32_t e = 0; e <= wanted && status == MDB_STATUS_SUCCESS && !s->out_of_data; ++e)
    {
        std::uint32_t count = 1;
        if (flags & 0x1000)
            status = PcfBits(s, (flags & 0x2000) ? 8 : 4, &count);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (e == wanted)
            ext->sub_entries = static_cast<std::int32_t>(count);
        for (std::uint32_t sub = 0; sub < count && status == MDB_STATUS_SUCCESS; ++sub)
        {
            std::uint32_t length = 0;
            status = PcfVarSize(s, &length);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (e < wanted)
            {
                status = PcfSkipBytes(s, length);
                continue;
            }
            if (flags & 0x200)
            {
                status = PcfBits(s, 22, &value);
                ext->value_a = static_cast<std::int32_t>(value);
            }
            if (status == MDB_STATUS_SUCCESS && (flags & 0x400))
            {
                status = PcfBits(s, 22, &value);
                ext->value_b = static_cast<std::int32_t>(value);
            }
            if (status == MDB_STATUS_SUCCESS && (flags & 0x800))
            {
                std::int32_t lon = 0, lat = 0;
                // Each with a sign bit.
                const mdb_huff_sign_type sign{};
                status = PcfDelta(s, sign, &lon);
                if (status == MDB_STATUS_SUCCESS)
                    status = PcfDelta(s, sign, &lat);
                ext->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.lon) +
                                                     static_cast<std::uint32_t>(lon));
                ext->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.lat) +
                                                     static_cast<std::uint32_t>(lat));
            }
            return status;
        }
    }
    return status;
}

struct PcfOutputs_t
{
    scposn_type* position;
    std::uint32_t* postcode;
    std::uint8_t* flag;
    char* text;
    std::uint32_t capacity;
    std::uint32_t options;
    MDB_pcode_fndr_ext_info_type* ext;
};

int PcfRead(MDB_work_area_tag_type* wa, mdb_rte_huff_state_type* s, std::uint32_t record_start,
            std::uint32_t wanted, const PcfOutputs_t& out)
{
    const std::uint32_t flags = wa->lbl.pcf_block[2];
    std::uint32_t value = 0, count = 0;
    int status = PcfBits(s, 1, &value);
    if (out.flag)
        *out.flag = static_cast<std::uint8_t>(value);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_decode_huff_sym_frwd(s, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    ++count;
    const std::uint32_t postcodes = wa->lbl.postcode_tbl.count;
    if (count > 256 || wanted >= count || postcodes == 0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t width = std::max<std::uint32_t>(std::bit_width(postcodes - 1), 1);
    std::uint32_t index = 0;
    status = PcfBits(s, width, &index);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (out.postcode)
        *out.postcode = index + 1;
    if (flags & 0xC0)
        return MDB_STATUS_FAILURE;
    const std::uint32_t chars = flags >> 3 & 7;
    std::string kept;
    for (std::uint32_t e = 0; e < count; ++e)
        for (std::uint32_t i = 0; i < chars; ++i)
        {
            status = PcfBits(s, 6, &value);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            char byte = 0;
            if (e == wanted && mdb_lbl_get_6bit_prim(value, &byte) == 0 && byte != 0)
                kept.push_back(byte);
        }
    std::uint32_t lon = 0, lat = 0;
    mdb_huff_sign_type lon_mode{}, lat_mode{};
    status = PcfPad(s);
    if (status == MDB_STATUS_SUCCESS)
        status = PcfBits(s, 24, &lon);
    if (status == MDB_STATUS_SUCCESS)
        status = PcfBits(s, 24, &lat);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_huff_sign_mode(s, &lon_mode, false);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_huff_sign_mode(s, &lat_mode, false);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    scposn_type entry = {static_cast<std::int32_t>(lat << 8), static_cast<std::int32_t>(lon << 8)};
    const bool extended = out.ext && (flags & 0x100);
    // The deltas are read when a position is asked for, and also to reach the extended part.
    if ((out.position || extended) && count >= 2)
    {
        for (std::uint32_t e = 1; e < count && !s->out_of_data; ++e)
        {
            std::int32_t dlon = 0, dlat = 0;
            status = PcfDelta(s, lon_mode, &dlon);
            if (status == MDB_STATUS_SUCCESS)
                status = PcfDelta(s, lat_mode, &dlat);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (e <= wanted)
            {
                entry.lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.lon) +
                                                      static_cast<std::uint32_t>(dlon));
                entry.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(entry.lat) +
                                                      static_cast<std::uint32_t>(dlat));
            }
        }
        status = PcfPad(s);
    }
    if (out.position)
        *out.position = entry;
    if (status == MDB_STATUS_SUCCESS && extended)
        status = PcfExtended(s, flags, wanted, record_start, entry, out.ext);
    if (status != MDB_STATUS_SUCCESS || !out.text)
        return status;
    std::uint32_t postcode = index + 1;
    status = MDB_get_lbl_id_ex(wa, &postcode, MDB_LBL_KIND_POSTCODE, out.text, out.capacity,
                               out.options | MDB_LBL_MAP_CODE_PAGE, nullptr);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::size_t length = strnlen(out.text, out.capacity);
    const std::size_t room = out.capacity - 1 - std::min<std::size_t>(length, out.capacity - 1);
    std::memcpy(out.text + length, kept.data(), std::min(room, kept.size()));
    out.text[std::min<std::size_t>(length + kept.size(), out.capacity - 1)] = 0;
    out.text[out.capacity - 1] = 0;
    if (!(out.options & MDB_LBL_MAP_CODE_PAGE))
        mdb_cnvt_str_to_sys_frmt(out.text, out.capacity, wa->lbl.code_page);
    return MDB_STATUS_SUCCESS;
}
} // namespace

int MDB_get_pcode_fndr_info(MDB_work_area_tag_type* wa, std::uint32_t record_offset,
                            std::uint32_t wanted, scposn_type* position, std::uint32_t* postcode,
                            std::uint8_t* flag, char* text, std::uint32_t capacity,
                            std::uint32_t options, MDB_pcode_fndr_ext_info_type* ext)
{
    if (!wa || (text && capacity == 0))
        return MDB_STATUS_FAILURE;
    if (position)
        *position = {0, 0};
    if (postcode)
        *postcode = 0;
    if (flag)
        *flag = 0;
    if (text)
        std::memset(text, 0, capacity);
    if (ext)
    {
        *ext = {};
        ext->value_a = ext->value_b = -1;
    }
    const std::uint32_t section = wa->lbl.pcf_block[0];
    const std::uint32_t size = wa->lbl.pcf_block[1];
    if (record_offset >= size)
        return MDB_STATUS_FAILURE;
    MDB_huffman_tbl_type& table = wa->rgn.huff_tbl[1];
    mdb_release_huffman_tbl(&table);
    int status = mdb_get_huffman_tbl(wa, wa->lbl.pcf_block[2] & 7, &table);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_rte_huff_state_type state = {};
    state.table = &table;
    const std::uint64_t limit = std::uint64_t{size - record_offset} * 8;
    state.limit = limit > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(limit);
    status = mdb_fbitbuf_init(wa->lbl.lbl_file, section + record_offset, 0, &state.reader);
    if (status == MDB_STATUS_SUCCESS)
    {
        mdb_fbitbuf_make_msb_first(&state.reader);
        status = PcfRead(wa, &state, section + record_offset, wanted,
                         {position, postcode, flag, text, capacity, options, ext});
    }
    mdb_release_huffman_tbl(&table);
    return status;
}
