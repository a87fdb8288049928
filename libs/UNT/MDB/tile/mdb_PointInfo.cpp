/*
 * Decodes the information record of a map point into MDB_upinfo_tag_type, and phone numbers from a
 * bit stream. MDB_get_pinfo_with_opts resets the result, hands LPL and extended points to their
 * own readers, and otherwise turns info_offset into a table position and runs PinfoRead over a
 * PinfoCursor_t. Fields carry no tags: the table's flags and an optional mask in the record say
 * which ones follow, so they must be consumed in fixed order and at exact width, or what follows
 * is misread. mdb_get_phone_num works apart from this, combining bits from the caller's reader
 * with text from two tables.
 */
#include "UNT/MDB/tile/mdb_PointInfo.h"

#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_FileBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_VarSize.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_LocalFields.h"
#include "UNT/MDB/tile/mdb_Lpl.h"
#include "UNT/MDB/tile/mdb_PointInfoExt.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

namespace
{
// Twelve characters, because a 7-bit value divided by 11 gives at most 11 (127 / 11). The
// remainder is at most 10, so '?' can only come first in a pair.
constexpr char gcPinfoBcdChars[] = "0123456789-?";

// The fields of the map-wide flags in record order (bit numbers).
constexpr unsigned gcPinfoFieldBits[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 13, 19};

// Bytes of the point-information table read through a 64-byte buffer (a whole record in one
// read, mostly), never at or past end.
struct PinfoCursor_t
{
    mdb_fbuf_type reader;
    std::uint8_t buffer[64];
    // File offset of the next byte, moved together with reader so that a range can be checked
    // before it is read.
    std::uint32_t pos;
    // First offset that may not be read. PinfoExtended lowers it for the length of its block.
    std::uint32_t end;
};

int PinfoCursorInit(PinfoCursor_t* c, MDB_file_hndl_type file, std::uint32_t start,
                    std::uint32_t end)
{
    c->pos = start;
    c->end = end;
    return mdb_fbuf_init(&c->reader, file, static_cast<std::int32_t>(start), c->buffer,
                         sizeof c->buffer);
}

int PinfoBytes(PinfoCursor_t* c, void* out, std::uint32_t n)
{
    // The first test protects the unsigned subtraction in the second. With end 100 and pos 98, a
    // request for 3 bytes fails with nothing read and pos unchanged.
    if (c->pos > c->end || c->end - c->pos < n)
        return MDB_STATUS_FAILURE;
    const int status = mdb_fbuf_fetch(&c->reader, out, static_cast<std::uint16_t>(n), nullptr);
    if (status == MDB_STATUS_SUCCESS)
        c->pos += n;
    return status;
}

// Reads a little-endian number of n bytes, at most 4: 34 12 gives 0x1234. The value is overwritten
// even on failure, so a field preset to gcMdbPinfoNone does not keep that mark when its read
// fails.
int PinfoUint(PinfoCursor_t* c, std::uint32_t n, std::uint32_t* value)
{
    std::uint8_t bytes[4] = {};
    const int status = PinfoBytes(c, bytes, n);
    *value = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        *value |= std::uint32_t{bytes[i]} << (8 * i);
    return status;
}

int PinfoSeek(PinfoCursor_t* c, std::uint32_t position)
{
    // A position equal to end is allowed: a block may be the last thing in the table, and only a
    // further read fails.
    if (position > c->end)
        return MDB_STATUS_FAILURE;
    c->pos = position;
    return mdb_fbuf_seek(&c->reader, static_cast<std::int32_t>(position));
}

// The first byte tells how many bytes the size takes. The others are placed above it in
// little-endian order before mdb_var_sz_value decodes the whole.
int PinfoVarSize(PinfoCursor_t* c, std::uint32_t* value)
{
    std::uint8_t first = 0;
    int status = PinfoBytes(c, &first, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t length = mdb_var_sz_len(first);
    std::uint32_t rest = 0;
    status = PinfoUint(c, length - 1u, &rest);
    *value = mdb_var_sz_value(first | rest << 8);
    return status;
}

// Width in bytes of an index into a table of count records. The record does not store it, so it
// must follow from the count: 255 gives 1, 256 gives 2, 65536 gives 3.
std::uint32_t PinfoIndexWidth(std::uint32_t count)
{
    return count < 256 ? 1 : count <= 65535 ? 2 : 3;
}

// Appends the two characters of a BCD-plus byte while they fit (capacity counts the NUL).
void PinfoBcdPair(std::uint8_t byte, char* output, std::uint32_t* length, std::uint32_t capacity)
{
    // Bit 7 marks a run's limits and is no part of the pair. 0x2B is 43, that is 3 * 11 + 10, and
    // gives "3-".
    const std::uint8_t v = byte & 0x7F;
    if (*length + 1 < capacity)
        output[(*length)++] = gcPinfoBcdChars[v / 11];
    if (*length + 1 < capacity)
        output[(*length)++] = gcPinfoBcdChars[v % 11];
}

// Drops trailing dashes and ends the text.
void PinfoBcdEnd(char* output, std::uint32_t length)
{
    // A dash fills up a text of odd length: the pairs "12" and "3-" end as "123".
    while (length > 0 && output[length - 1] == '-')
        --length;
    output[length] = 0;
}

// Reads a number in one of two forms, told apart by bit 7 of the first byte. Clear means a label
// whose text is looked up; set means a run of character pairs. The bytes 8D AB hold 13 and 43
// under their marker bits, so they read "12", "3-" and give "123".
int PinfoBcdPlus(MDB_work_area_tag_type* wa, PinfoCursor_t* c, char* output)
{
    output[0] = 0;
    std::uint8_t b = 0;
    int status = PinfoBytes(c, &b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((b & 0x80) == 0)
    {
        std::uint32_t low = 0;
        status = PinfoUint(c, 2, &low);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The first byte is the top one, while the other two are little-endian: 01 34 12 gives
        // label 0x011234. Only 22 bits are kept.
        std::uint32_t label = (std::uint32_t{b} << 16 | low) & 0x3FFFFF;
        return MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, output, gcMdbPinfoNumSize,
                                 gcMdbPinfoMapText, nullptr);
    }
    // The run ends at the first byte after the lead with bit 7 set; characters beyond the
    // output's room are read and dropped.
    std::uint32_t length = 0;
    PinfoBcdPair(b, output, &length, gcMdbPinfoNumSize);
    // Starting next at 0 forces at least one byte after the lead, whose own bit 7 only selects
    // this form and does not end the run.
    for (std::uint8_t next = 0; (next & 0x80) == 0;)
    {
        status = PinfoBytes(c, &next, 1);
        if (status != MDB_STATUS_SUCCESS)
        {
            // A run cut short leaves no partial number behind.
            output[0] = 0;
            return status;
        }
        PinfoBcdPair(next, output, &length, gcMdbPinfoNumSize);
    }
    PinfoBcdEnd(output, length);
    return MDB_STATUS_SUCCESS;
}

// Reads a header of one to four bytes, then steps over the block it measures. Each header byte
// gives 4 bits of length, 3 bits of flags and, in bit 7, the end mark, lowest part first: 35 82
// gives length 5 + 2 * 16 = 37 and flags 3.
int PinfoSkippable(PinfoCursor_t* c, MDB_upinfo_tag_type* info)
{
    std::uint32_t length = 0, flags = 0;
    for (unsigned i = 0;; ++i)
    {
        std::uint8_t b = 0;
        const int status = PinfoBytes(c, &b, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Four bytes without an end mark are the limit, which keeps length within 16 bits and the
        // cast below exact.
        if (i == 4)
            return MDB_STATUS_FAILURE;
        length |= std::uint32_t{b & 0x0Fu} << (4 * i);
        flags |= std::uint32_t{(b >> 4) & 7u} << (3 * i);
        if (b & 0x80)
            break;
    }
    info->skip_length = static_cast<std::uint16_t>(length);
    info->skip_position = c->pos;
    info->skip_flags = flags;
    if (c->end - c->pos < length)
        return MDB_STATUS_FAILURE;
    const std::uint32_t block_end = c->pos + length;
    // With flag 4 set, the block's last three bytes are a value of their own. Reading them leaves
    // the cursor at block_end, just where the plain seek would.
    if ((flags & 4) == 0)
        return PinfoSeek(c, block_end);
    // A shorter block would put block_end - 3 before its own start.
    if (length < 3)
        return MDB_STATUS_FAILURE;
    const int status = PinfoSeek(c, block_end - 3);
    return status != MDB_STATUS_SUCCESS ? status : PinfoUint(c, 3, &info->skip_tail);
}

// Reads a block that begins with its size, then optional fields chosen by the bits of its first
// byte. The closing seek goes to block_end, so bytes after the known fields are passed over. A
// size of 0 fails, since the flag byte itself must fit.
int PinfoExtended(PinfoCursor_t* c, MDB_upinfo_tag_type* info)
{
    std::uint32_t size = 0;
    int status = PinfoVarSize(c, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (c->end - c->pos < size)
        return MDB_STATUS_FAILURE;
    const std::uint32_t block_end = c->pos + size;
    // The block's fields stay inside it.
    const std::uint32_t outer_end = c->end;
    c->end = block_end;
    std::uint8_t x = 0;
    status = PinfoBytes(c, &x, 1);
    info->ext_flags = x;
    if (status == MDB_STATUS_SUCCESS && (x & 1))
        status = PinfoUint(c, 3, &info->ext_value1);
    if (status == MDB_STATUS_SUCCESS && (x & 2))
        status = PinfoUint(c, 3, &info->ext_value2);
    // Two flag bits share one byte here, and two others share the next: it is present once if
    // either bit is set. ext_flags keeps which one it was.
    if (status == MDB_STATUS_SUCCESS && (x & 0x0C))
        status = PinfoBytes(c, &info->ext_byte1, 1);
    if (status == MDB_STATUS_SUCCESS && (x & 0x30))
        status = PinfoBytes(c, &info->ext_byte2, 1);
    if (status == MDB_STATUS_SUCCESS && (x & 0x40))
        status = PinfoUint(c, 4, &info->ext_word);
    if (status == MDB_STATUS_SUCCESS && (x & 0x80))
    {
        std::uint8_t y = 0;
        status = PinfoBytes(c, &y, 1);
        info->ext_items_byte = y;
        if (status == MDB_STATUS_SUCCESS)
        {
            info->ext_items_pos = c->pos;
            // The low three bits count 4-byte items and bit 3 announces data behind them. 0x0B
            // means 3 items, so 12 bytes are skipped and ext_after_pos is set there. Only
            // positions are kept, not contents.
            const std::uint32_t items = 4u * (y & 7u);
            status = c->end - c->pos < items ? MDB_STATUS_FAILURE : PinfoSeek(c, c->pos + items);
            if (status == MDB_STATUS_SUCCESS && (y & 8))
                info->ext_after_pos = c->pos;
        }
    }
    // Must be restored on failure as well as success; with the block's end still in place, the
    // seek and later fields would be held to the wrong limit.
    c->end = outer_end;
    return status != MDB_STATUS_SUCCESS ? status : PinfoSeek(c, block_end);
}

// The size does not include second_byte, which stands between the size and the data. The data is
// skipped and only its position recorded.
int PinfoSecond(PinfoCursor_t* c, MDB_upinfo_tag_type* info)
{
    std::uint32_t size = 0;
    int status = PinfoVarSize(c, &size);
    if (status == MDB_STATUS_SUCCESS)
        status = PinfoBytes(c, &info->second_byte, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->second_pos = c->pos;
    if (c->end - c->pos < size)
        return MDB_STATUS_FAILURE;
    return PinfoSeek(c, c->pos + size);
}

// Puts the house number in front of the street and the unit part after it (the address line
// holds the street on entry).
void PinfoComposeAddress(MDB_upinfo_tag_type* info)
{
    // The street needs a copy because the line is rebuilt in the buffer that holds it. The copy
    // has no closing NUL and is used with street_len only.
    char street[gcMdbPinfoAddrSize];
    const std::size_t street_len = strnlen(info->address, gcMdbPinfoAddrSize - 1);
    std::memcpy(street, info->address, street_len);
    const char* number = info->number;
    const std::size_t number_len = strnlen(number, gcMdbPinfoNumSize);
    char* line = info->address;
    std::memset(line, 0, gcMdbPinfoAddrSize);
    std::size_t length = 0;
    const auto put = [&](const char* text, std::size_t n)
    {
        // Clipping to one less than the buffer leaves the last byte at the 0 set by memset, so a
        // long address is cut but still terminated.
        n = std::min(n, gcMdbPinfoAddrSize - 1 - length);
        std::memcpy(line + length, text, n);
        length += n;
    };
    // A single dash separates the house number from the unit, and a double dash stands for a real
    // one: "12--34" becomes "12-34". For "12-15" and the street "MAIN ST" the loop stops at the
    // dash, the character after it picks "APT ", and the line becomes "12 MAIN ST APT 5".
    std::size_t i = 0;
    for (; i < number_len; ++i)
    {
        if (number[i] != '-')
            put(number + i, 1);
        else if (i + 1 < number_len && number[i + 1] == '-')
            put(number + i++, 1);
        else
            break;
    }
    const std::size_t house_len = length;
    if (house_len > 0)
        put(" ", 1);
    put(street, street_len);
    // False when no single dash was found and when the dash is the last character, so neither case
    // adds a unit.
    if (i + 1 < number_len)
    {
        if (length > 0)
            put(" ", 1);
        const char* unit = mdb_pinfo_unit_designator(number[i + 1]);
        put(unit, std::strlen(unit));
        put(number + i + 2, number_len - i - 2);
    }
    info->house_len = static_cast<std::uint8_t>(house_len);
    info->addr_len = static_cast<std::uint8_t>(length);
}

void PinfoInit(MDB_upinfo_tag_type* info, const MDB_upnt_type* point)
{
    // The clearing has to come first, as it would wipe the marks set below. gcMdbPinfoNone then
    // stands for a field that the record does not supply.
    std::memset(info, 0, sizeof *info);
    info->index = static_cast<std::uint32_t>(point->info_offset);
    info->label = gcMdbPinfoNone;
    info->city = info->postcode = info->street_label = gcMdbPinfoNone;
    info->exit_label = info->highway = info->exit_facility = gcMdbPinfoNone;
    info->ext_value1 = info->ext_value2 = gcMdbPinfoNone;
    info->extra_label = info->brand = gcMdbPinfoNone;
    info->hours_flag = gcMdbPinfoNone;
    info->point_class = mdb_pinfo_point_class(point->type);
    // For class 3 a missing skip_tail is marked like the fields above; for other classes it stays
    // 0.
    if (info->point_class == 3)
        info->skip_tail = gcMdbPinfoNone;
}

int PinfoRead(MDB_work_area_tag_type* wa, MDB_upinfo_tag_type* info, PinfoCursor_t* c,
              std::uint32_t options)
{
    const MDB_lbl_block_type& lbl = wa->lbl;
    const std::uint32_t global = lbl.point_info_tbl.flags;
    std::uint32_t head = 0;
    int status = PinfoUint(c, 3, &head);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The head holds the label in bits 0 to 21; bit 23 says that a mask follows.
    info->label = head & 0x3FFFFF;
    // Which enabled fields are present: all, or those whose local mask bit is set.
    std::uint64_t mask = ~std::uint64_t{0};
    if (head & 0x800000)
    {
        mask = 0;
        for (unsigned i = 0;; ++i)
        {
            std::uint8_t b = 0;
            status = PinfoBytes(c, &b, 1);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            // Five bytes of 7 bits make 35, which is why the mask is 64 bits wide. A sixth byte is
            // refused.
            if (i == 5)
                return MDB_STATUS_FAILURE;
            mask |= std::uint64_t{b & 0x7Fu} << (7 * i);
            if (b & 0x80)
                break;
        }
    }
    std::uint32_t present = 0;
    // Mask bits are numbered among the enabled fields, not by field number, so rank moves on only
    // for a field enabled in global. With fields 0, 2 and 5 enabled, a mask of binary 101 means
    // that 0 and 5 are present.
    unsigned rank = 0;
    for (unsigned bit : gcPinfoFieldBits)
        if (global >> bit & 1)
            if (mask >> rank++ & 1)
                present |= 1u << bit;

    if (present & 1)
    {
        status = PinfoBcdPlus(wa, c, info->number);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 2)
    {
        std::uint32_t street = 0;
        status = PinfoUint(c, 3, &street);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // For class 2, bit 22 marks a value that is stored as it is, with that bit, and not looked
        // up as text.
        if (info->point_class == 2 && (street & 0x400000))
            info->street_label = street;
        else
        {
            std::uint32_t label = street & 0x3FFFFF;
            status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, info->address,
                                       gcMdbPinfoAddrSize, options | gcMdbPinfoMapText, nullptr);
            if (status != MDB_STATUS_SUCCESS)
            {
                std::memset(info->address, 0, gcMdbPinfoAddrSize);
                return status;
            }
            info->street_label = label;
            info->street_len =
                static_cast<std::uint8_t>(strnlen(info->address, gcMdbPinfoAddrSize));
        }
    }
    // Composing has to wait until number and street are both read, and must come before the
    // conversion, which then covers the whole line. The lengths it stores are those before
    // conversion.
    PinfoComposeAddress(info);
    if (!(options & (gcMdbPinfoMapText | gcMdbPinfoAddrMapText)))
        mdb_cnvt_str_to_sys_frmt(info->address, gcMdbPinfoAddrSize, lbl.code_page);
    // The house number now lives in the address line. The buffer is reused for the text of bit 4
    // and stays empty if that field is absent.
    std::memset(info->number, 0, gcMdbPinfoNumSize);
    if (present & 4)
    {
        status = PinfoUint(c, PinfoIndexWidth(lbl.city_tbl.count), &info->city);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 8)
    {
        status = PinfoUint(c, PinfoIndexWidth(lbl.postcode_tbl.count), &info->postcode);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 0x10)
    {
        status = PinfoBcdPlus(wa, c, info->number);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!(options & gcMdbPinfoMapText))
            mdb_cnvt_str_to_sys_frmt(info->number, gcMdbPinfoNumSize, lbl.code_page);
    }
    if (present & 0x20)
    {
        std::uint32_t exit = 0;
        status = PinfoUint(c, 3, &exit);
        if (status == MDB_STATUS_SUCCESS)
        {
            // 22 bits of label, a flag in bit 22, and bit 23 for a further index after the
            // highway: 0xC00005 gives label 5, flag 1 and an exit_facility to read.
            info->exit_label = exit & 0x3FFFFF;
            info->exit_flag = exit >> 22 & 1;
            status = PinfoUint(c, PinfoIndexWidth(lbl.highway_tbl.count), &info->highway);
        }
        if (status == MDB_STATUS_SUCCESS && (exit & 0x800000))
            status = PinfoUint(c, PinfoIndexWidth(lbl.tbl142.count), &info->exit_facility);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 0x40)
    {
        status = PinfoSkippable(c, info);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 0x80)
    {
        status = PinfoExtended(c, info);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 0x100)
    {
        status = PinfoSecond(c, info);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (present & 0x2000)
    {
        status = PinfoUint(c, 3, &info->extra_label);
        info->extra_label &= 0x3FFFFF;
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // Bits 17 and 18 of the table flags give the width less one, so brand takes 1 to 4 bytes.
    if (present & 0x80000)
        return PinfoUint(c, (global >> 17 & 3) + 1, &info->brand);
    return MDB_STATUS_SUCCESS;
}

// Whether the point is read from its LPL group: an extended point, or a group point of type
// 274, with an LPL reference (never a point-information index).
bool PinfoFromLplGroup(const MDB_upnt_type* point)
{
    return (mdb_pinfo_is_extended_type(point->type) || point->type == gcMdbLplLastType) &&
           mdb_is_lpl_pnt(point);
}
} // namespace

// Each text ends in a space so that the unit's number can follow directly. Characters outside '0'
// to '7' share the entry of '0'.
const char* mdb_pinfo_unit_designator(char digit)
{
    static const char* const units[] = {"# ",  "APT ", "BLDG ", "DEPT ",
                                        "FL ", "RM ",  "STE ",  "UNIT "};
    return digit >= '0' && digit <= '7' ? units[digit - '0'] : units[0];
}

// Two classes change the decoding: 2 lets PinfoRead keep a raw street value, and 3 changes how
// PinfoInit marks skip_tail. Types outside the ranges, such as 28 or 40, get 5.
std::uint8_t mdb_pinfo_point_class(std::uint16_t type)
{
    if (type == 18)
        return 4;
    if (type >= 22 && type <= 27)
        return 2;
    if (type == 29)
        return 3;
    if (type >= 32 && type <= 39)
        return 1;
    if (type >= 41 && type <= 50)
        return 0;
    return 5;
}

bool mdb_pinfo_is_extended_type(std::uint16_t type)
{
    if ((type >= 267 && type <= 273) || type == 276)
        return true;
    // Leaves 309 to 311, 313, 314 and 318 to 323.
    return type >= 309 && type <= 323 && type != 312 && (type < 315 || type > 317);
}

// Decodes a run of pairs from memory. Unlike PinfoBcdPlus it has no label form and does not look
// at bit 7 of the first byte. used is written only on success; if count runs out before an end
// mark, the text is emptied and the call fails.
int mdb_bcd_plus_text(const std::uint8_t* bytes, std::uint32_t count, char* output,
                      std::uint32_t capacity, std::uint32_t* used)
{
    if (!bytes || !output || capacity == 0 || !used)
        return MDB_STATUS_FAILURE;
    output[0] = 0;
    std::uint32_t length = 0;
    for (std::uint32_t i = 0; i < count; ++i)
    {
        PinfoBcdPair(bytes[i], output, &length, capacity);
        if (i > 0 && (bytes[i] & 0x80))
        {
            PinfoBcdEnd(output, length);
            *used = i + 1;
            return MDB_STATUS_SUCCESS;
        }
    }
    output[0] = 0;
    return MDB_STATUS_FAILURE;
}

// Reads one number at a caller's position and moves that position past it. After a failed read the
// position shows how far the cursor came, not the start.
int get_bcd_plus(MDB_work_area_tag_type* wa, MDB_file_hndl_type file, std::uint32_t* position,
                 std::uint32_t end, char* output)
{
    if (!wa || !position || !output)
        return MDB_STATUS_FAILURE;
    PinfoCursor_t c;
    int status = PinfoCursorInit(&c, file, *position, end);
    if (status == MDB_STATUS_SUCCESS)
        status = PinfoBcdPlus(wa, &c, output);
    *position = c.pos;
    return status;
}

int MDB_get_pinfo_with_opts(MDB_work_area_tag_type* wa, MDB_upinfo_tag_type* info,
                            const MDB_upnt_type* point, std::uint32_t options)
{
    if (!wa || !info || !point)
        return MDB_STATUS_FAILURE;
    // Done before any reader is chosen, so even a result of MDB_STATUS_NOTHING leaves info with
    // its marks set.
    PinfoInit(info, point);
    // Comes before the plain type test, because an extended point with an LPL reference satisfies
    // both and would otherwise be read as embedded.
    if (PinfoFromLplGroup(point))
        return mdb_get_lpl_epnt_info(wa, point, info, options);
    if (mdb_pinfo_is_extended_type(point->type))
        return mdb_get_embedded_epnt_info(wa, point, info, options);
    const MDB_lbl_block_type& lbl = wa->lbl;
    const MDB_tbl_desc_type& table = lbl.point_info_tbl;
    if (point->info_offset == -1 || lbl.point_info_shift > 31)
        return MDB_STATUS_NOTHING;
    // Shifted in 64 bits so that a large index cannot wrap into the table: 0x10000000 << 4 would
    // be 0 in 32 bits and pass the size check.
    const std::uint64_t relative = std::uint64_t{info->index} << lbl.point_info_shift;
    if (relative >= table.size)
        return MDB_STATUS_NOTHING;
    const std::uint32_t start = table.offset + static_cast<std::uint32_t>(relative);
    PinfoCursor_t c;
    int status = PinfoCursorInit(&c, lbl.lbl_file, start, table.offset + table.size);
    if (status == MDB_STATUS_SUCCESS)
        status = PinfoRead(wa, info, &c, options);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The landmark comes from the point, not from the record. If its lookup fails, that status is
    // returned although the record's fields are already filled in.
    const std::int32_t landmark = point->lcl.kind == gcMdbLclPoint ? point->lcl.field[13] : -1;
    if (landmark != -1)
    {
        MDB_lcl_landmark_type mark = {};
        status = MDB_get_lcl_landmark_info(wa, landmark, &mark);
        info->landmark = mark.id;
    }
    return status;
}

int MDB_get_pinfo(MDB_work_area_tag_type* wa, MDB_upinfo_tag_type* info, const MDB_upnt_type* point)
{
    return MDB_get_pinfo_with_opts(wa, info, point, gcMdbPinfoDefaultOptions);
}

// Sets brand to gcMdbPinfoNone before the other checks, so it is defined on failure too. A point
// without information is a success with no brand here, whereas MDB_get_pinfo_with_opts can answer
// MDB_STATUS_NOTHING.
int MDB_get_brand_id(MDB_work_area_tag_type* wa, const MDB_upnt_type* point, std::uint32_t* brand)
{
    if (!brand)
        return MDB_STATUS_FAILURE;
    *brand = gcMdbPinfoNone;
    if (!wa || !point)
        return MDB_STATUS_FAILURE;
    if (point->info_offset == -1)
        return MDB_STATUS_SUCCESS;
    if (PinfoFromLplGroup(point))
        return mdb_get_lpl_brand_id(wa, point, brand);
    MDB_upinfo_tag_type info;
    // The whole record is decoded because brand is its last field and its place depends on those
    // before it.
    const int status = MDB_get_pinfo_with_opts(wa, &info, point, gcMdbPinfoDefaultOptions);
    if (status == MDB_STATUS_SUCCESS)
        *brand = info.brand;
    return status;
}

namespace
{
// Adds to *used and never resets it, so the caller of mdb_get_phone_num must give bits_used a
// starting value. A width of 0 yields 0 without touching the reader.
int PinfoBits(mdb_fbitbuf_tag_type* r, std::uint32_t* value, std::uint32_t n, std::uint32_t* used)
{
    *value = 0;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    const int status = mdb_fbitbuf_get_bits(r, value, n);
    if (status == MDB_STATUS_SUCCESS)
        *used += n;
    return status;
}

// Takes n up to 4; with n 0 the value is 0 and the file is not read.
int PinfoTableUint(MDB_file_hndl_type file, std::uint32_t at, std::uint32_t n, std::uint32_t* value)
{
    std::uint8_t bytes[4] = {};
    const int status = n == 0 ? MDB_STATUS_SUCCESS
                              : mdb_fread(file, static_cast<std::int32_t>(at), bytes, n, nullptr);
    *value = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        *value |= std::uint32_t{bytes[i]} << (8 * i);
    return status;
}

// Appends n bytes of table text (up to a NUL) at `at`; 2 when they do not fit.
int PinfoAppendTableText(MDB_file_hndl_type file, std::uint32_t at, std::uint32_t n, char* text,
                         std::uint32_t capacity)
{
    char bytes[8] = {};
    if (n > 0)
    {
        const int status = mdb_fread(file, static_cast<std::int32_t>(at), bytes, n, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint32_t length = static_cast<std::uint32_t>(strnlen(text, capacity));
    const std::uint32_t add = static_cast<std::uint32_t>(strnlen(bytes, n));
    // Equality is refused as well, to keep room for the NUL: 2 characters plus 3 need a capacity
    // of 6.
    if (length + add >= capacity)
        return MDB_STATUS_LIMIT;
    std::memcpy(text + length, bytes, add);
    text[length + add] = 0;
    return MDB_STATUS_SUCCESS;
}
} // namespace

int mdb_get_phone_num(MDB_work_area_tag_type* wa, mdb_fbitbuf_tag_type* r, char* text,
                      std::uint32_t capacity, std::uint32_t* bits_used)
{
    if (!wa || !r || !text || capacity == 0 || !bits_used)
        return MDB_STATUS_FAILURE;
    std::memset(text, 0, capacity);
    std::uint32_t kind = 0;
    int status = PinfoBits(r, &kind, 1, bits_used);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The first bit selects the form: 0 is followed by a 22-bit label, 1 by a number assembled
    // from a tbl306 row, a tbl320 row and local digits.
    if (kind == 0)
    {
        std::uint32_t label = 0;
        status = PinfoBits(r, &label, 22, bits_used);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        return MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, text, capacity, gcMdbPinfoMapText,
                                 nullptr);
    }
    const MDB_lbl_block_type& lbl = wa->lbl;
    const MDB_tbl_desc_type& areas = lbl.tbl306;
    const MDB_tbl_desc_type& numbers = lbl.tbl320;
    const std::uint32_t b = areas.rec_size == 0 ? 0 : areas.size / areas.rec_size;
    const std::uint32_t n_count = numbers.rec_size == 0 ? 0 : numbers.size / numbers.rec_size;
    if (b == 0 || n_count == 0)
        return MDB_STATUS_NOTHING;
    std::uint32_t c = 0;
    // The row is coded as a run of ones closed by a zero, so 110 selects row 2. A table with one
    // row needs no choice and spends no bit.
    if (b >= 2)
        for (;;)
        {
            std::uint32_t bit = 0;
            status = PinfoBits(r, &bit, 1, bits_used);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (bit == 0)
                break;
            if (++c >= b)
                return MDB_STATUS_FAILURE;
        }
    // A row starts with p bytes of text, followed by n bytes giving the first tbl320 row that
    // belongs to it.
    const std::uint32_t p = areas.flags & 7;
    const std::uint32_t n = areas.flags >> 3 & 3;
    if (std::uint64_t{c + 1} * areas.rec_size > areas.size || p + n > areas.rec_size)
        return MDB_STATUS_FAILURE;
    if (p + n > capacity)
        return MDB_STATUS_LIMIT;
    const std::uint32_t record = areas.offset + c * areas.rec_size;
    status = PinfoAppendTableText(lbl.lbl_file, record, p, text, capacity);
    std::uint32_t base = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = PinfoTableUint(lbl.lbl_file, record + p, n, &base);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // A row's range ends where the next row's begins, and the last one's at the end of tbl320. An
    // empty or descending range fails below.
    std::uint32_t next = n_count;
    if (c + 1 < b)
    {
        status = PinfoTableUint(lbl.lbl_file, record + areas.rec_size + p, n, &next);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (next <= base)
        return MDB_STATUS_FAILURE;
    const std::uint32_t range = next - base;
    std::uint32_t entry = 0;
    if (range > 1)
    {
        // Just enough bits for the largest entry: a range of 5 takes 3, and a range of 1 takes
        // none.
        const std::uint32_t width = static_cast<std::uint32_t>(std::bit_width(range - 1));
        status = PinfoBits(r, &entry, width, bits_used);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint64_t number_index = std::uint64_t{base} + entry;
    const std::uint32_t d = numbers.flags & 7;
    // The bits can express more than the range holds, so the index is checked before it becomes a
    // file offset.
    if (number_index >= n_count || d > numbers.rec_size)
        return MDB_STATUS_FAILURE;
    status = PinfoAppendTableText(
        lbl.lbl_file, numbers.offset + static_cast<std::uint32_t>(number_index) * numbers.rec_size,
        d, text, capacity);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // These bits lie in the gap that gcPinfoFieldBits leaves between 8 and 13 of the same flags.
    const std::uint32_t digits = lbl.point_info_tbl.flags >> 9 & 0xF;
    std::uint64_t largest = 1;
    for (std::uint32_t i = 0; i < digits; ++i)
        largest *= 10;
    // The width is that of the largest number with so many digits: 7 digits take 24 bits. Ten
    // would take 34 and are refused, and 0 digits read nothing.
    const std::uint32_t width = static_cast<std::uint32_t>(std::bit_width(largest - 1));
    const std::uint32_t length = static_cast<std::uint32_t>(strnlen(text, capacity));
    if (width > 32 || digits + length >= capacity)
        return MDB_STATUS_LIMIT;
    std::uint32_t local = 0;
    status = PinfoBits(r, &local, width, bits_used);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Leading zeros count as digits: 1234 in 7 digits is written as "0001234".
    if (digits > 0)
        std::snprintf(text + length, capacity - length, "%0*u", static_cast<int>(digits), local);
    return MDB_STATUS_SUCCESS;
}
