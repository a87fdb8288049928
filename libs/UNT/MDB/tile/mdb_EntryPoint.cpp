#include "UNT/MDB/tile/mdb_EntryPoint.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstring>

namespace
{
std::uint64_t EntryBits(std::uint32_t byte, std::uint32_t bit)
{
    return std::uint64_t{byte} * 8 + bit;
}

void EntrySetBits(std::uint64_t bits, std::uint32_t* byte, std::uint32_t* bit)
{
    *byte = static_cast<std::uint32_t>(bits / 8);
    *bit = static_cast<std::uint32_t>(bits % 8);
}

MDB_file_hndl_type EntryFile(const MDB_work_area_tag_type* wa, const MDB_entry_pnt_sws_type* w)
{
    return (w->pinfo->second_byte2 & 8) ? wa->rgn.rgn_file : wa->lbl.lbl_file;
}

// A forward bit reader at a bit position of the walker's file.
int EntryReader(const MDB_work_area_tag_type* wa, const MDB_entry_pnt_sws_type* w,
                std::uint64_t bits, mdb_fbitbuf_tag_type* r)
{
    if (bits / 8 > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fbitbuf_init(EntryFile(wa, w), static_cast<std::uint32_t>(bits / 8),
                            static_cast<std::uint32_t>(bits % 8), r);
}

std::uint64_t EntryReaderPos(const mdb_fbitbuf_tag_type* r)
{
    return std::uint64_t{r->position} * 8 - r->bit_count;
}

int EntryGet(mdb_fbitbuf_tag_type* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(r, value, n);
}

std::int32_t EntrySignExtend(std::uint32_t value, unsigned bits)
{
    const std::uint32_t sign = 1u << (bits - 1);
    return static_cast<std::int32_t>((value ^ sign) - sign);
}

// Sets the walker on a block whose flags are f and whose fixed part starts at `bits`.
int EntryReset(const MDB_work_area_tag_type* wa, MDB_entry_pnt_sws_type* w, std::uint8_t f,
               std::uint64_t bits, bool first)
{
    w->block_flags = f;
    EntrySetBits(bits, &w->fixed_byte, &w->fixed_bit);
    w->entries_left = f & 0x0F;
    w->at_entry_start = 1;
    if (first)
        w->entry_number = 1;
    w->next_byte = w->next_bit = 0;
    w->var_byte = w->var_bit = 0;
    const std::uint64_t fixed_end = bits + 8 * std::uint64_t{(f & 0x10) ? 9u : 6u} * (f & 0x0F);
    if ((f & 0x20) == 0)
    {
        if (f & 0x40)
            EntrySetBits(fixed_end, &w->next_byte, &w->next_bit);
        return MDB_STATUS_SUCCESS;
    }
    mdb_fbitbuf_tag_type r;
    std::uint32_t length = 0;
    int status = EntryReader(wa, w, fixed_end, &r);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_get_var_sz(&r, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (length == 0)
        return MDB_STATUS_FAILURE;
    const std::uint64_t var_start = EntryReaderPos(&r);
    EntrySetBits(var_start, &w->var_byte, &w->var_bit);
    if (f & 0x40)
        EntrySetBits(var_start + 8 * std::uint64_t{length}, &w->next_byte, &w->next_bit);
    return MDB_STATUS_SUCCESS;
}

void EntryCountOff(MDB_entry_pnt_sws_type* w)
{
    --w->entries_left;
    ++w->entry_number;
    w->at_entry_start = 1;
}

void EntryClearOutput(MDB_entry_pnt_sws_type* w)
{
    w->lat = w->lon = 0;
    w->out_number = 0;
    w->label = 0;
    w->code = w->sub_kind = w->flag = w->label_kind = 0;
    w->value16 = 0;
    w->value8 = 0;
    w->value32 = 0;
}

// The variable fields of the entry just read; *subs is set when sub-records follow.
int EntryVariable(const MDB_work_area_tag_type* wa, MDB_entry_pnt_sws_type* w, bool* subs)
{
    mdb_fbitbuf_tag_type r;
    int status = EntryReader(wa, w, EntryBits(w->var_byte, w->var_bit), &r);
    std::uint32_t set = 0;
    if (status == MDB_STATUS_SUCCESS)
    {
        if (w->label != 0)
            status = EntryGet(&r, 9, &set);
        else
        {
            status = EntryGet(&r, 2, &set);
            set <<= 7;
        }
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    w->code = set & 0x3F;
    *subs = (set & 0x40) != 0;
    std::uint32_t value = 0;
    if (set & 0x80)
    {
        status = EntryGet(&r, 16, &value);
        w->value16 = static_cast<std::uint16_t>(value);
    }
    if (status == MDB_STATUS_SUCCESS && (set & 0x100))
    {
        std::uint32_t length = 0, flags = 0;
        status = mdb_fbitbuf_get_var_sz(&r, &length);
        const std::uint64_t block_end = EntryReaderPos(&r) + 8 * std::uint64_t{length};
        if (status == MDB_STATUS_SUCCESS)
            status = EntryGet(&r, 8, &flags);
        if (status == MDB_STATUS_SUCCESS && (flags & 1))
        {
            status = EntryGet(&r, 8, &value);
            w->value8 = static_cast<std::uint8_t>(value);
        }
        if (status == MDB_STATUS_SUCCESS && (flags & 2))
            status = EntryGet(&r, 32, &w->value32);
        if (status == MDB_STATUS_SUCCESS)
            status = EntryReaderPos(&r) > block_end ? MDB_STATUS_FAILURE
                                                    : EntryReader(wa, w, block_end, &r);
    }
    const std::uint32_t k = wa->tre.ext_ofs_flags >> 11 & 7;
    if (status == MDB_STATUS_SUCCESS && k != 0)
    {
        std::uint32_t lon = 0, lat = 0;
        status = EntryGet(&r, k, &lon);
        if (status == MDB_STATUS_SUCCESS)
            status = EntryGet(&r, k, &lat);
        w->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(w->lon) | lon << (8 - k));
        w->lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(w->lat) | lat << (8 - k));
    }
    if (status == MDB_STATUS_SUCCESS)
        EntrySetBits(EntryReaderPos(&r), &w->var_byte, &w->var_bit);
    return status;
}
} // namespace

int MDB_get_1st_entry_point(MDB_work_area_tag_type* wa, MDB_entry_pnt_sws_type* w)
{
    if (!wa || !w || !w->pinfo)
        return MDB_STATUS_FAILURE;
    const MDB_upinfo_tag_type* info = w->pinfo;
    if (info->second_pos == 0)
        return MDB_STATUS_NOTHING;
    const int status = EntryReset(wa, w, info->second_byte,
                                  EntryBits(info->second_pos, info->second_byte2 & 7), true);
    return status != MDB_STATUS_SUCCESS ? status : MDB_get_nxt_entry_point(wa, w);
}

int MDB_get_nxt_entry_point(MDB_work_area_tag_type* wa, MDB_entry_pnt_sws_type* w)
{
    if (!wa || !w || !w->pinfo)
        return MDB_STATUS_FAILURE;
    int status = MDB_STATUS_SUCCESS;
    // Blocks without entries are passed over; each block starts after the one before.
    while (w->entries_left == 0)
    {
        if (w->next_byte == 0 && w->next_bit == 0)
            return MDB_STATUS_NOTHING;
        mdb_fbitbuf_tag_type r;
        std::uint32_t flags = 0;
        const std::uint64_t at = EntryBits(w->next_byte, w->next_bit);
        status = EntryReader(wa, w, at, &r);
        if (status == MDB_STATUS_SUCCESS)
            status = EntryGet(&r, 8, &flags);
        if (status == MDB_STATUS_SUCCESS)
            status = EntryReset(wa, w, static_cast<std::uint8_t>(flags), at + 8, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    mdb_fbitbuf_tag_type r;
    if (!w->at_entry_start)
    {
        // A sub-record of the current entry.
        std::uint32_t sub = 0;
        status = EntryReader(wa, w, EntryBits(w->var_byte, w->var_bit), &r);
        if (status == MDB_STATUS_SUCCESS)
            status = EntryGet(&r, 32, &sub);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        EntrySetBits(EntryReaderPos(&r), &w->var_byte, &w->var_bit);
        w->label = sub & 0x3FFFFF;
        w->sub_kind = sub >> 22 & 3;
        w->code = sub >> 24 & 0x3F;
        if (sub & 0x80000000u)
            EntryCountOff(w);
        return MDB_STATUS_SUCCESS;
    }
    EntryClearOutput(w);
    const bool labelled = (w->block_flags & 0x10) != 0;
    std::uint32_t lon = 0, lat = 0, label = 0;
    status = EntryReader(wa, w, EntryBits(w->fixed_byte, w->fixed_bit), &r);
    if (status == MDB_STATUS_SUCCESS)
        status = EntryGet(&r, 24, &lon);
    if (status == MDB_STATUS_SUCCESS)
        status = EntryGet(&r, 24, &lat);
    if (status == MDB_STATUS_SUCCESS && labelled)
        status = EntryGet(&r, 24, &label);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    EntrySetBits(EntryReaderPos(&r), &w->fixed_byte, &w->fixed_bit);
    w->lon = static_cast<std::int32_t>(static_cast<std::uint32_t>(EntrySignExtend(lon, 24)) << 8);
    w->lat = static_cast<std::int32_t>(
        static_cast<std::uint32_t>(EntrySignExtend(lat & 0x7FFFFF, 23)) << 8);
    w->flag = (lat & 0x800000) ? 0 : 1;
    w->label_kind = static_cast<std::uint8_t>(label >> 22);
    w->label = w->label_kind == 3 ? 0 : label & 0x3FFFFF;
    w->out_number = w->entry_number;
    if ((w->block_flags & 0x20) == 0)
    {
        EntryCountOff(w);
        return MDB_STATUS_SUCCESS;
    }
    bool subs = false;
    status = EntryVariable(wa, w, &subs);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (subs)
        w->at_entry_start = 0;
    else
        EntryCountOff(w);
    return MDB_STATUS_SUCCESS;
}
