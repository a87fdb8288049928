/*
 * Decodes the extended point record that sits inside the map's RGN data and turns it into the
 * texts, indexes and positions of an MDB_upinfo_tag_type. mdb_get_embedded_epnt_info resets the
 * output, places a bit reader on the record and hands over to EpntRead, which takes the fields in
 * stored order. Fields have no tags: their place follows from the bits read so far and from the
 * flag word of the point-information table, so reading one field too many, too few or out of turn
 * garbles what follows. Texts are put together in the map code page and converted last, unless the
 * options keep them so.
 */
#include "UNT/MDB/tile/mdb_PointInfoExt.h"

#include "UNT/MDB/core/mdb_Chars.h"
#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_Points.h"

#include <bit>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
// One less than the address buffer, so a house number cut at this length still has room for its
// terminating zero.
constexpr std::uint32_t gcEpntLineSize = 151;
// Smaller than both the 104-byte phone and the 151-byte output, so a copy into a zeroed output
// stays terminated.
constexpr std::uint32_t gcEpntPhoneCopy = 102;

// The reader's position in bits from the file's start.
std::uint64_t EpntBitPos(const mdb_fbitbuf_tag_type* r)
{
    // The reader's byte position lies past the bits it still holds, so those are taken off:
    // position 10 with 3 bits held is bit 77.
    return std::uint64_t{r->position} * 8 - r->bit_count;
}

// Whether the reader's byte position, a partly used byte counted, lies before end.
bool EpntBytesLeft(const mdb_fbitbuf_tag_type* r, std::uint32_t end)
{
    // A started byte counts as used up. At bit 77 with end 10, (77 + 7) / 8 = 10 is not below 10,
    // so the 3 bits left in byte 9 are taken as padding and not as another field.
    return (EpntBitPos(r) + 7) / 8 < end;
}

int EpntBits(mdb_fbitbuf_tag_type* r, std::uint32_t n, std::uint32_t* value)
{
    *value = 0;
    return n == 0 ? MDB_STATUS_SUCCESS : mdb_fbitbuf_get_bits(r, value, n);
}

// Moves the reader to a bit position of its file.
int EpntSeekBits(mdb_fbitbuf_tag_type* r, std::uint64_t bits)
{
    // The reader takes a 32-bit byte position; a larger one would be cut by the cast and land
    // elsewhere in the file.
    if (bits / 8 > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    return mdb_fbitbuf_init(r->file, static_cast<std::uint32_t>(bits / 8),
                            static_cast<std::uint32_t>(bits % 8), r);
}

// A flag bit; *present gets it.
int EpntFlag(mdb_fbitbuf_tag_type* r, bool* present)
{
    std::uint32_t bit = 0;
    const int status = EpntBits(r, 1, &bit);
    *present = bit != 0;
    return status;
}

// An index against a table of count records: 1 without bits for one record.
int EpntIndex(mdb_fbitbuf_tag_type* r, std::uint32_t count, std::uint32_t* index)
{
    // An empty table has nothing to point at, and count - 1 would wrap to a 32-bit width.
    if (count == 0)
        return MDB_STATUS_FAILURE;
    if (count == 1)
    {
        *index = 1;
        return MDB_STATUS_SUCCESS;
    }
    // Stored from zero, returned from one: with 5 records bit_width(4) is 3 bits, and a stored 4
    // becomes index 5.
    const int status = EpntBits(r, static_cast<std::uint32_t>(std::bit_width(count - 1)), index);
    *index += 1;
    return status;
}

// The house number: a two-characters-a-byte run or a label.
int EpntHouseNumber(MDB_work_area_tag_type* wa, mdb_fbitbuf_tag_type* r, std::uint32_t end,
                    char* line)
{
    // Bytes hold first * 11 + second. Seven bits reach 127, so the quotient can be 11, which gives
    // '?', while the remainder stops at 10, the '-'.
    static const char chars[] = "0123456789-?";
    std::uint32_t c = 0;
    int status = EpntBits(r, 8, &c);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Bit 7 of the first byte selects the form: clear means a 22-bit label, its upper six bits
    // here and the lower 16 next.
    if ((c & 0x80) == 0)
    {
        std::uint32_t low = 0;
        status = EpntBits(r, 16, &low);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t label = (c & 0x3F) << 16 | low;
        return MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, line, gcMdbPinfoAddrSize,
                                 gcMdbPinfoMapText, nullptr);
    }
    std::uint32_t length = 0;
    // Bytes 0x8D and 0xAB show the run: 13 gives '1' and '2', 43 gives '3' and '-', and the result
    // after trimming is "123". Characters past the buffer are dropped but reading goes on, so that
    // the reader ends up behind the run.
    for (std::uint32_t v = c, first = 1;; first = 0)
    {
        for (const std::uint32_t digit : {(v & 0x7F) / 11, (v & 0x7F) % 11})
            if (length < gcEpntLineSize)
                line[length++] = chars[digit];
        // In the first byte bit 7 only marks the run; from the second byte on it marks the last
        // one. A run therefore has at least two bytes.
        if (!first && (v & 0x80))
            break;
        if (!EpntBytesLeft(r, end))
            return MDB_STATUS_FAILURE;
        status = EpntBits(r, 8, &v);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    // A '-' at the end is filler for an unused half; mdb_split_epnt_addr would otherwise see it as
    // a separator.
    while (length > 0 && line[length - 1] == '-')
        --length;
    line[length] = 0;
    return MDB_STATUS_SUCCESS;
}

// A list of 29-bit language entries: *label gets the last one in the host's language.
int EpntLanguageList(mdb_fbitbuf_tag_type* r, std::uint32_t end, std::uint32_t* label, bool* found)
{
    const std::uint8_t language = MDB_get_language();
    // A match does not end the loop: the remaining entries must still be read to bring the reader
    // to the next field. Without a match, label and found keep the caller's values.
    for (;;)
    {
        if (!EpntBytesLeft(r, end))
            return MDB_STATUS_FAILURE;
        std::uint32_t entry = 0;
        const int status = EpntBits(r, 29, &entry);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Bits 0 to 21 are the label, bits 22 to 27 the language, and bit 28 says that another
        // entry follows.
        if ((entry >> 22 & 0x3F) == language)
        {
            *label = entry & 0x3FFFFF;
            *found = true;
        }
        if ((entry & 0x10000000) == 0)
            return MDB_STATUS_SUCCESS;
    }
}

// Owns a malloc buffer and frees it on every way out of the block, early returns included. It must
// not be copied, since both copies would free the same memory.
struct EpntScratch_t
{
    char* text = nullptr;
    ~EpntScratch_t() { std::free(text); }
};

// Expects info already reset by mdb_get_embedded_epnt_info, because fields absent from the record
// are left as they are. After a failure info may be partly filled.
int EpntRead(MDB_work_area_tag_type* wa, MDB_upinfo_tag_type* info, std::uint32_t options,
             mdb_fbitbuf_tag_type* r)
{
    const MDB_lbl_block_type& lbl = wa->lbl;
    const std::uint32_t flags = lbl.point_info_tbl.flags;
    const bool keep_map_text = (options & (gcMdbPinfoMapText | gcMdbPinfoAddrMapText)) != 0;
    std::uint32_t lead = 0, length = 0;
    int status = EpntBits(r, 8, &lead);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((lead & 0xF0) != 0xF0)
        return MDB_STATUS_FAILURE;
    status = mdb_fbitbuf_get_var_sz(r, &length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The length counts from the next whole byte after the size field. The sum is made in 64 bits
    // so that a huge length is rejected and cannot wrap to a small end.
    const std::uint64_t end64 = (EpntBitPos(r) + 7) / 8 + length;
    if (end64 > 0xFFFFFFFFu)
        return MDB_STATUS_FAILURE;
    const std::uint32_t end = static_cast<std::uint32_t>(end64);
    std::uint32_t value = 0;
    // Bit 0 of the lead byte tells a label text stored in the record from a 22-bit label number.
    // Both are read only to get past them; info->label was already set from the point.
    if (lead & 1)
    {
        // The label in place: decoded only to learn where the fields go on.
        EpntScratch_t scratch;
        scratch.text = static_cast<char*>(std::malloc(gcEpntLineSize));
        if (!scratch.text)
            return MDB_STATUS_LIMIT;
        // The text starts on a byte boundary, so a partly used byte is skipped. mdb_get_lbl_offset
        // is given the place relative to rgn_base, which is why a lower position is refused before
        // the subtraction.
        const std::uint32_t at = static_cast<std::uint32_t>((EpntBitPos(r) + 7) / 8);
        if (at < wa->rgn.rgn_base)
            return MDB_STATUS_FAILURE;
        std::uint32_t next = 0;
        status = mdb_get_lbl_offset(wa, 0x80000000u | (at - wa->rgn.rgn_base), scratch.text,
                                    gcEpntLineSize, gcMdbPinfoMapText, &next, nullptr);
        if (status == MDB_STATUS_SUCCESS)
            status = next > end ? MDB_STATUS_FAILURE : mdb_fbitbuf_init(r->file, next, 0, r);
    }
    else
        status = EpntBits(r, 22, &value);
    bool present = false;
    // The fields up to the phone number.
    if (status == MDB_STATUS_SUCCESS)
        status = EpntFlag(r, &present);
    if (status == MDB_STATUS_SUCCESS && present)
        status = EpntHouseNumber(wa, r, end, info->address);
    if (status == MDB_STATUS_SUCCESS)
        status = EpntFlag(r, &present);
    if (status == MDB_STATUS_SUCCESS && present)
        status = EpntBits(r, 22, &info->street_label);
    if (status == MDB_STATUS_SUCCESS)
        status = EpntFlag(r, &present);
    if (status == MDB_STATUS_SUCCESS && present)
        status = EpntIndex(r, lbl.city_tbl.count, &info->city);
    if (status == MDB_STATUS_SUCCESS)
        status = EpntFlag(r, &present);
    if (status == MDB_STATUS_SUCCESS && present)
        status = EpntIndex(r, lbl.postcode_tbl.count, &info->postcode);
    if (status == MDB_STATUS_SUCCESS)
        status = EpntFlag(r, &present);
    // Stays in the map code page throughout, because mdb_get_phone_format may need it as input up
    // to twice after info->number has been converted.
    char raw_phone[gcMdbPinfoNumSize] = {};
    if (status == MDB_STATUS_SUCCESS && present)
    {
        std::uint32_t bits = 0;
        status = mdb_get_phone_num(wa, r, raw_phone, sizeof raw_phone, &bits);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The fields up to here are not each measured against the record, so this one check covers
    // them together. Ending exactly at end is allowed.
    if (EpntBitPos(r) > std::uint64_t{end} * 8)
        return MDB_STATUS_FAILURE;
    std::memcpy(info->number, raw_phone, sizeof raw_phone);
    std::memcpy(info->phone_fmt, raw_phone, gcEpntPhoneCopy);
    mdb_cnvt_str_to_sys_frmt(info->phone_fmt, gcMdbPinfoPhoneFmtSize, lbl.code_page);
    if (!keep_map_text)
        mdb_cnvt_str_to_sys_frmt(info->number, gcMdbPinfoNumSize, lbl.code_page);

    // Fields after the phone number, while the record has bytes left.
    const auto field = [&](bool enabled) -> bool
    {
        // A field switched off in the table flags takes no bits at all, not even its presence bit.
        // When the record ends early, the later fields keep their reset values.
        if (status != MDB_STATUS_SUCCESS || !enabled || !EpntBytesLeft(r, end))
            return false;
        status = EpntFlag(r, &present);
        return status == MDB_STATUS_SUCCESS && present;
    };
    // The width comes from five flag bits plus one, giving 1 to 32 bits: a stored 6 means a 7-bit
    // brand.
    if (field(true))
        status = EpntBits(r, ((flags >> 14) & 0x1F) + 1, &info->brand);
    if (field(flags >> 13 & 1))
        status = EpntBits(r, 22, &info->extra_label);
    // Not read through field(), since this part has no presence bit of its own;
    // mdb_get_phone_format reads its selector bits directly.
    if (status == MDB_STATUS_SUCCESS && (flags >> 22 & 1) && EpntBytesLeft(r, end))
        status = mdb_get_phone_format(wa, r, raw_phone, info->phone_fmt);
    if (field(flags >> 8 & 1))
    {
        std::uint32_t size = 0, type = 0;
        status = mdb_fbitbuf_get_var_sz(r, &size);
        if (status == MDB_STATUS_SUCCESS)
            status = EpntBits(r, 8, &type);
        if (status == MDB_STATUS_SUCCESS)
        {
            const std::uint64_t at = EpntBitPos(r);
            info->second_byte = static_cast<std::uint8_t>(type);
            // The low three bits give the bit phase of the data, and bit 3 is set so that the byte
            // is nonzero whenever the block exists: phase 3 gives 11.
            info->second_byte2 = static_cast<std::uint8_t>(at % 8 | 8);
            info->second_pos = static_cast<std::uint32_t>(at / 8);
            // The size includes the type byte already read, hence the minus one: size 5 leaves 4
            // bytes, or 32 bits, to skip. Size 0 would wrap here and is refused in the check
            // below.
            const std::uint64_t skip = at + (std::uint64_t{size} - 1) * 8;
            status = size == 0 || (skip + 7) / 8 > end ? MDB_STATUS_FAILURE : EpntSeekBits(r, skip);
        }
    }
    std::uint32_t label = 0;
    bool found = false;
    if (field(flags >> 20 & 1))
        status = EpntLanguageList(r, end, &label, &found);
    // The text for the host's language replaces the whole house number read earlier, so this has
    // to come before the line is split.
    if (status == MDB_STATUS_SUCCESS && found)
        status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, info->address,
                                   gcMdbPinfoAddrSize, gcMdbPinfoMapText, nullptr);
    // Cleared so that a match in the house number list is not taken for a street.
    found = false;
    if (field(flags >> 21 & 1))
        status = EpntLanguageList(r, end, &label, &found);
    if (found)
        info->street_label = label;
    if (status != MDB_STATUS_SUCCESS)
        return status;

    // The address line: house number, street and unit part.
    char unit[gcMdbPinfoAddrSize] = {};
    // Splitting comes before the street is added, because a '-' in a street name must not be read
    // as a unit mark.
    status = mdb_split_epnt_addr(wa, info->address, gcMdbPinfoAddrSize, unit, sizeof unit);
    if (status == MDB_STATUS_FAILURE)
        status = MDB_STATUS_SUCCESS; // an empty line
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t unit_len = static_cast<std::uint32_t>(strnlen(unit, sizeof unit));
    std::uint32_t line_len = static_cast<std::uint32_t>(strnlen(info->address, gcEpntLineSize));
    // These lengths count bytes of the map code page text, before the conversion below. At most
    // 151, they fit in a byte; addr_len receives the unit part without the space before it.
    info->house_len = static_cast<std::uint8_t>(line_len);
    info->addr_len = static_cast<std::uint8_t>(unit_len);
    if (info->street_label != gcMdbPinfoNone)
    {
        if (line_len > 0)
        {
            // Room must remain for the space and for the terminating zero of the street text.
            if (line_len + 1 >= gcEpntLineSize)
                return MDB_STATUS_LIMIT;
            info->address[line_len++] = ' ';
            info->address[line_len] = 0;
        }
        std::uint32_t street = info->street_label;
        // The street is forced into the map code page whatever the options say, so that the joined
        // line is in one code page and can be converted once.
        status = MDB_get_lbl_id_ex(wa, &street, MDB_LBL_KIND_LABEL, info->address + line_len,
                                   gcEpntLineSize - line_len, options | gcMdbPinfoMapText, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t street_len = static_cast<std::uint32_t>(
            strnlen(info->address + line_len, gcEpntLineSize - line_len));
        info->street_len = static_cast<std::uint8_t>(street_len);
        line_len += street_len;
        if (unit_len > 0)
        {
            // The 2 stands for the space and the terminating zero: 100 bytes of line and a 50-byte
            // unit just fill the 152-byte buffer, one more returns the limit status.
            if (line_len + unit_len + 2 > gcMdbPinfoAddrSize)
                return MDB_STATUS_LIMIT;
            info->address[line_len++] = ' ';
            std::memcpy(info->address + line_len, unit, unit_len + 1);
        }
    }
    else if (unit_len > 0)
    {
        // With no street the unit follows the house number directly, and the space is added only
        // if there is a number.
        const std::uint32_t space = line_len > 0 ? 1 : 0;
        if (line_len + space + unit_len + 1 > gcEpntLineSize)
            return MDB_STATUS_LIMIT;
        if (space)
            info->address[line_len++] = ' ';
        std::memcpy(info->address + line_len, unit, unit_len + 1);
    }
    if (!keep_map_text)
        mdb_cnvt_str_to_sys_frmt(info->address, gcMdbPinfoAddrSize, lbl.code_page);

    // A second place for the format, behind the language lists. It starts again from raw_phone and
    // replaces whatever the earlier one produced.
    if (status == MDB_STATUS_SUCCESS && (flags >> 23 & 1) && EpntBytesLeft(r, end))
        status = mdb_get_phone_format(wa, r, raw_phone, info->phone_fmt);
    if (field(flags >> 24 & 1))
        status = EpntBits(r, 24, &info->extra_value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    status = mdb_read_opening_dtm_offsets(r, end, flags, &info->hours_pos, &info->hours_phase);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->hours_flag = info->hours_pos != gcMdbPinfoNone ? 1 : 0;
    status = mdb_read_pinfo_ext_flags(r, end, flags, &info->ext_pflags);
    // A last field may start inside the record but not run past its end.
    return status == MDB_STATUS_SUCCESS && EpntBitPos(r) > std::uint64_t{end} * 8
               ? MDB_STATUS_FAILURE
               : status;
}
} // namespace

// A digit in the pattern copies that many characters of the phone, and other characters are copied
// as they stand: "(3) 3-4" with 5551234567 gives "(555) 123-4567". Phone characters beyond the
// pattern are left out, and output that does not fit is cut. The capacity must be at least 1, as
// the terminating zero is written in any case.
void mdb_apply_phone_pattern(const char* pattern, const char* phone, char* output,
                             std::uint32_t capacity, std::uint16_t code_page)
{
    std::uint32_t out = 0;
    const std::size_t phone_len = std::strlen(phone);
    std::size_t at = 0;
    const auto put = [&](char c)
    {
        if (out + 1 < capacity)
            output[out++] = c;
    };
    for (const char* p = pattern; *p; ++p)
    {
        if (*p >= '0' && *p <= '9' && at < phone_len)
        {
            // After each group, separators in the phone are skipped, so "555-1234567" gives the
            // same result as the plain digits. A '0' copies nothing but still does this skipping.
            for (int n = *p - '0'; n > 0 && at < phone_len; --n)
                put(phone[at++]);
            while (at < phone_len &&
                   !UNI_isdigit_cp(static_cast<unsigned char>(phone[at]), code_page))
                ++at;
        }
        else if (*p != '0')
            put(*p);
    }
    output[out] = 0;
}

// The output must hold 151 bytes and be separate from phone, as it is cleared before phone is
// copied. It starts as the plain number, which stays when no format is selected. The index is
// coded as a run of ones closed by a zero, or as 01 and a fixed-width value; 0 means no table
// entry.
int mdb_get_phone_format(MDB_work_area_tag_type* wa, mdb_fbitbuf_tag_type* r, const char* phone,
                         char* formatted)
{
    if (!wa || !r || !phone || !formatted)
        return MDB_STATUS_FAILURE;
    std::memset(formatted, 0, gcMdbPinfoPhoneFmtSize);
    std::memcpy(formatted, phone, strnlen(phone, gcEpntPhoneCopy));
    const MDB_tbl_desc_type& table = wa->lbl.tbl458;
    const std::uint32_t width = table.flags >> 1 & 0x3F;
    const std::uint32_t count = table.rec_size == 0 ? 0 : table.size / table.rec_size;
    std::uint32_t bit = 0, index = 0;
    int status = EpntBits(r, 1, &bit);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (bit)
    {
        // The index is the number of ones before the zero: bits 10 give 1, bits 110 give 2. The
        // check against count stops a long run of ones.
        for (index = 1;; ++index)
        {
            status = EpntBits(r, 1, &bit);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (!bit)
                break;
            if (index > count)
                return MDB_STATUS_FAILURE;
        }
    }
    else if (width > 0)
    {
        status = EpntBits(r, 1, &bit);
        if (status == MDB_STATUS_SUCCESS && bit)
        {
            // Fixed-width values start at 7, so a stored 2 selects entry 9.
            status = EpntBits(r, width, &index);
            index += 7;
        }
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint16_t code_page = wa->lbl.code_page;
    if (index > 0)
    {
        if (index > count)
            return MDB_STATUS_FAILURE;
        std::uint8_t bytes[4] = {};
        const std::uint32_t n = std::min<std::uint32_t>(table.rec_size, 4);
        // Entries are numbered from 1: with 3-byte records entry 9 starts 24 bytes into the table.
        // At most 4 bytes are read, and bytes a shorter record lacks stay zero.
        status = mdb_fread(wa->lbl.lbl_file,
                           static_cast<std::int32_t>(table.offset + table.rec_size * (index - 1)),
                           bytes, n, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t label = (bytes[0] | bytes[1] << 8 | std::uint32_t{bytes[2]} << 16) & 0x3FFFFF;
        char pattern[gcMdbPinfoPhoneFmtSize] = {};
        // Read in the map code page to match phone; the finished text is converted once at the
        // end.
        status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, pattern, sizeof pattern,
                                   gcMdbPinfoMapText, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        mdb_apply_phone_pattern(pattern, phone, formatted, gcMdbPinfoPhoneFmtSize, code_page);
    }
    else if (table.flags & 1)
    {
        status = EpntBits(r, 1, &bit);
        if (status == MDB_STATUS_SUCCESS && bit)
        {
            std::uint32_t label = 0;
            status = EpntBits(r, 22, &label);
            if (status == MDB_STATUS_SUCCESS)
                status = MDB_get_lbl_id_ex(wa, &label, MDB_LBL_KIND_LABEL, formatted,
                                           gcMdbPinfoPhoneFmtSize, gcMdbPinfoMapText, nullptr);
        }
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    mdb_cnvt_str_to_sys_frmt(formatted, gcMdbPinfoPhoneFmtSize, code_page);
    return MDB_STATUS_SUCCESS;
}

// A single '-' ends the house number, and the digit after it selects the unit designator; "--"
// stands for a real hyphen. So "12--14-2B" leaves "12-14" in line and puts the designator of '2'
// followed by "B" in unit.
int mdb_split_epnt_addr(MDB_work_area_tag_type* wa, char* line, std::uint32_t capacity, char* unit,
                        std::uint32_t unit_size)
{
    if (!wa || !line || !unit || capacity == 0 || unit_size == 0)
        return MDB_STATUS_FAILURE;
    unit[0] = 0;
    // Works on a copy, so line is still untouched if the unit part turns out too long.
    const std::string text(line, strnlen(line, capacity));
    std::string kept;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != '-')
            kept.push_back(text[i]);
        else if (i + 1 < text.size() && text[i + 1] == '-')
            kept.push_back(text[i++]);
        else if (i + 1 < text.size())
        {
            const char digit = text[i + 1];
            // With any other character after the '-', the line is still cut there but unit stays
            // empty.
            if (digit >= '0' && digit <= '7')
            {
                const std::string part = mdb_pinfo_unit_designator(digit) + text.substr(i + 2);
                if (part.size() + 1 > unit_size)
                    return MDB_STATUS_LIMIT;
                std::memcpy(unit, part.c_str(), part.size() + 1);
            }
            break;
        }
    }
    std::memset(line, 0, capacity);
    std::memcpy(line, kept.data(), std::min<std::size_t>(kept.size(), capacity - 1));
    return MDB_STATUS_SUCCESS;
}

// Notes where the opening-hours block lies and steps over it without decoding it. Both outputs
// stay gcMdbPinfoNone when the block is absent.
int mdb_read_opening_dtm_offsets(mdb_fbitbuf_tag_type* r, std::uint32_t end, std::uint32_t flags,
                                 std::uint32_t* position, std::uint32_t* phase)
{
    if (!r || !position || !phase)
        return MDB_STATUS_FAILURE;
    *position = *phase = gcMdbPinfoNone;
    if (!(flags >> 25 & 1) || !EpntBytesLeft(r, end))
        return MDB_STATUS_SUCCESS;
    bool present = false;
    int status = EpntFlag(r, &present);
    if (status != MDB_STATUS_SUCCESS || !present)
        return status;
    std::uint32_t size = 0;
    status = mdb_fbitbuf_get_var_sz(r, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The block may begin inside a byte, so place and phase are kept apart: bit 805 is byte 100,
    // phase 5. With size 4 it ends at bit 837, which needs end to be at least 105.
    const std::uint64_t at = EpntBitPos(r);
    const std::uint64_t after = at + std::uint64_t{size} * 8;
    if ((after + 7) / 8 > end)
        return MDB_STATUS_FAILURE;
    *position = static_cast<std::uint32_t>(at / 8);
    *phase = static_cast<std::uint32_t>(at % 8);
    return EpntSeekBits(r, after);
}

// Must follow mdb_read_opening_dtm_offsets on the same reader. It does not check that the value
// ends inside the record; EpntRead does that afterwards.
int mdb_read_pinfo_ext_flags(mdb_fbitbuf_tag_type* r, std::uint32_t end, std::uint32_t flags,
                             std::uint32_t* ext_flags)
{
    if (!ext_flags)
        return MDB_STATUS_FAILURE;
    *ext_flags = 0;
    if (!r)
        return MDB_STATUS_FAILURE;
    if (!(flags >> 26 & 1) || !EpntBytesLeft(r, end))
        return MDB_STATUS_SUCCESS;
    bool present = false;
    int status = EpntFlag(r, &present);
    if (status != MDB_STATUS_SUCCESS || !present)
        return status;
    std::uint32_t n = 0;
    status = EpntBits(r, 2, &n);
    // Two bits give the byte count less one, so a stored 2 reads 24 bits and the largest value
    // fills the 32-bit output.
    return status != MDB_STATUS_SUCCESS ? status : EpntBits(r, 8 * (n + 1), ext_flags);
}

int mdb_get_embedded_epnt_info(MDB_work_area_tag_type* wa, const MDB_upnt_type* point,
                               MDB_upinfo_tag_type* info, std::uint32_t options)
{
    if (!wa || !point || !info)
        return MDB_STATUS_FAILURE;
    // All bits set makes every 32-bit index and position equal gcMdbPinfoNone. Texts, lengths and
    // flags, where zero means empty, are then cleared one by one, so info is usable even when the
    // point has no record.
    std::memset(info, 0xFF, sizeof *info);
    info->label = static_cast<std::uint32_t>(point->label);
    std::memset(info->address, 0, sizeof info->address);
    std::memset(info->number, 0, sizeof info->number);
    std::memset(info->phone_fmt, 0, sizeof info->phone_fmt);
    info->house_len = info->addr_len = info->street_len = 0;
    info->point_class = info->exit_flag = 0;
    info->second_byte = info->second_byte2 = 0;
    info->second_pos = 0;
    info->hours_flag = 0;
    info->ext_pflags = 0;
    // Without class fields the point has no extended record.
    if (point->ext_word == 0)
        return MDB_STATUS_NOTHING;
    mdb_fbitbuf_tag_type reader;
    // ext_word is the byte position of the record in the RGN file, and the record starts on a
    // whole byte.
    int status = mdb_fbitbuf_init(wa->rgn.rgn_file, point->ext_word, 0, &reader);
    if (status == MDB_STATUS_SUCCESS)
        status = EpntRead(wa, info, options, &reader);
    return status;
}
