/*
 * Turns index records into label text, and turns map, state, country and city references into the
 * values that name them. Each label is read either from the index's own string table or from a
 * member map, with table flags usually deciding which. The lower helpers leave text in its stored
 * code page and report that page, so the public getters can convert it once at the end. Member
 * maps are borrowed through the shared work area, and each successful borrow is paired with a
 * release before returning. State, country and map lookups are binary searches over record numbers
 * counted from 1, so they rely on those tables being sorted.
 */
#include "UNT/MDB/index/mdb_MdrLabels.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_CodePage.h"
#include "UNT/MDB/core/mdb_Huffman.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrRead.h"
#include "UNT/MDB/tile/mdb_Csc.h"
#include "UNT/MDB/tile/mdb_Label.h"
#include "UNT/MDB/tile/mdb_LabelChoice.h"
#include "UNT/MDB/tile/mdb_PostcodeFinder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace
{
// Coded bytes read for one huffman string at most.
constexpr std::uint32_t gcMdrLblCodedMax = 151;
// Keeps the low 22 bits of a map label field, dropping what is stored above them: 0xC01234 becomes
// 0x001234.
constexpr std::uint32_t gcMdrLblLabelId = 0x3FFFFF;

// Text in the code page it was stored in: where it came from decides the conversion.
int MdrLblToSystem(char* text, std::uint16_t length, std::uint32_t options, std::uint16_t code_page)
{
    // With the index code page option set, the text is left exactly as stored. Otherwise it is
    // converted in place within the same length.
    if (!(options & MDB_MDR_LBL_INDEX_CODE_PAGE))
        mdb_cnvt_str_to_sys_frmt(text, length, code_page);
    return MDB_STATUS_SUCCESS;
}

// The string table text without the conversion to system text.
int MdrLblIndexText(MDB_mdr_work_area_type* wa, std::uint32_t o, char* text, std::uint16_t length,
                    std::uint32_t options)
{
    // The offset counts from the start of the string table, not of the file. Once the arguments
    // are accepted the text is emptied, so a record with no string gives an empty text along with
    // its status.
    if (!wa || !text || length == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    if (o == gcMdrNone)
        return MDB_STATUS_NOTHING;
    const MDB_mdr_str_tbl_type& t = wa->str_tbl;
    if (o >= t.size)
        return MDB_STATUS_FAILURE;
    std::uint32_t l = length;
    if (t.encoding == 1)
    {
        // Encoding 1 is Huffman coded and cannot be decoded before the work area has its code
        // table loaded.
        if (!wa->huff.buffer)
            return MDB_STATUS_FAILURE;
        // The coded length is not known beforehand, so the read takes the smallest of the caller's
        // length, the bytes left in the table and the size of the local buffer. At offset 950 of a
        // 1000 byte table with a 256 byte text, that is 50 bytes.
        const std::uint32_t n = std::min({l, t.size - o, gcMdrLblCodedMax});
        std::uint8_t coded[gcMdrLblCodedMax];
        const int status = mdb_mdr_read(wa, wa->mdr_file, t.offset + o, coded, n);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Zeroing the whole text first means that whatever the decoder leaves unwritten already
        // reads as a terminator.
        std::memset(text, 0, l);
        mdb_unpack_huffman(reinterpret_cast<std::uint8_t*>(text), -static_cast<std::int32_t>(l),
                           &wa->huff, coded, n, nullptr, nullptr, nullptr);
    }
    else if (t.encoding == 0)
    {
        // The sum is taken in 64 bits so that a large offset cannot wrap past the check. With a
        // table of 100 bytes, offset 90 and length 64, the read shrinks to 10 bytes.
        if (std::uint64_t{o} + l > t.size)
            l = t.size - o;
        const int status = mdb_mdr_read(wa, wa->mdr_file, t.offset + o, text, l);
        if (status != MDB_STATUS_SUCCESS)
        {
            text[0] = '\0';
            return status;
        }
    }
    else
        return MDB_STATUS_FAILURE;
    // The read fetches a fixed span, not one string, so the last byte is forced to zero in case no
    // terminator lies within it. From here on l, not length, bounds the valid bytes.
    text[l - 1] = '\0';
    const std::uint32_t bytes = mdb_chr_strbytes(&wa->srt_wa, text, l);
    // Control bytes 0x08 to 0x1A and 0x7F become blanks. Bytes 0x1B to 0x1F are kept on purpose:
    // MdrLblStreetText later looks for 0x1B and 0x1E to find where a street's leading part ends.
    for (std::uint32_t i = 0; i < bytes && i < l; ++i)
    {
        const auto b = static_cast<std::uint8_t>(text[i]);
        if ((b >= 0x08 && b <= 0x1A) || b == 0x7F)
            text[i] = ' ';
    }
    // Base characters are substituted one byte for one byte, so the length stays the same. This is
    // done only with an open sort table whose 0x1C flag bits are all clear.
    if ((options & MDB_MDR_LBL_BASE_CHARS) && mdb_srt_is_open(&wa->srt_wa) &&
        (wa->srt_wa.flags & 0x1C) == 0)
        for (std::uint32_t i = 0; i < l && text[i] != '\0'; ++i)
            text[i] = static_cast<char>(
                MDB_chr_get_base_char(&wa->srt_wa, static_cast<std::uint8_t>(text[i])));
    return mdb_lbl_apply_options(&wa->srt_wa, text, length, options);
}

// A member map's label without the conversion; its code page in *code_page.
int MdrLblMapText(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum, std::uint32_t label,
                  char* text, std::uint16_t length, std::uint32_t options, bool by_offset,
                  std::uint16_t* code_page)
{
    // The map stays borrowed only while the label is copied into the caller's buffer. The code
    // page is taken during the borrow as well, because it belongs to the map and may differ from
    // the index's.
    if (!wa || !text || length == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    int status = mdb_mdr_borrow_map(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    MDB_work_area_tag_type* map = wa->map_wa;
    *code_page = map->lbl.code_page;
    // Adding the index code page option keeps the label in its stored form, so that the caller's
    // MdrLblToSystem makes the only conversion.
    const std::uint32_t keep = options | MDB_MDR_LBL_INDEX_CODE_PAGE;
    // A label with its top bit set is always looked up by offset and passed on whole, so
    // 0x80001234 keeps its top bit. Other labels are masked to 22 bits first, and by_offset tells
    // whether the result is an offset or a label id.
    if ((label & 0x80000000u) || by_offset)
    {
        const std::uint32_t id = (label & 0x80000000u) ? label : label & gcMdrLblLabelId;
        status = mdb_get_lbl_offset(map, id, text, length, keep, nullptr, nullptr);
    }
    else
    {
        std::uint32_t id = label & gcMdrLblLabelId;
        status = MDB_get_lbl_id_ex(map, &id, MDB_LBL_KIND_LABEL, text, length, keep, nullptr);
    }
    // Runs whether or not the label was found. Only a failed borrow, which returned above, skips
    // it.
    mdb_mdr_release_map(wa);
    return status;
}

// The street label in its stored code page, cut as the options ask.
int MdrLblStreetText(MDB_mdr_work_area_type* wa, const MDB_mdr_ustreet_type* street, char* text,
                     std::uint16_t length, std::uint32_t options, bool remove_leading,
                     std::uint16_t* code_page)
{
    const std::uint32_t keep = options | MDB_MDR_LBL_INDEX_CODE_PAGE;
    int status = MDB_STATUS_SUCCESS;
    *code_page = wa->code_page;
    // Flag 1 of the street table means the names are in the index string table. Otherwise the name
    // comes from the member map, and the code page preset above is replaced by that map's.
    if (wa->street_tbl.flags & 1)
        status = MdrLblIndexText(wa, street->str_offset, text, length, keep);
    else
        status = MdrLblMapText(wa, street->map_rnum, street->map_lbl, text, length, keep, false,
                               code_page);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t s = street->name_start;
    // Drops the first s bytes, those before the name proper. For "N Main" with s = 2, five bytes
    // move down, the terminator among them, leaving "Main". A start at or beyond the end of the
    // text leaves it empty. This branch returns at once, so it wins over the leading-only option
    // when both are set.
    if (remove_leading && (options & MDB_MDR_LBL_REMOVE_LEADING) && s != 0)
    {
        if (s > length)
            return MDB_STATUS_FAILURE;
        const std::size_t bytes = strnlen(text, length);
        if (s >= bytes)
            text[0] = '\0';
        else
            std::memmove(text, text + s, bytes - s + 1);
        return MDB_STATUS_SUCCESS;
    }
    if (!(options & MDB_MDR_LBL_LEADING_ONLY))
        return MDB_STATUS_SUCCESS;
    if (s > length)
        return MDB_STATUS_FAILURE;
    // Finds the end of the leading part at the first 0x1E or 0x1B, whichever comes first. If
    // neither occurs, end stays 0.
    std::uint32_t end = 0;
    for (std::uint32_t i = 0; i < length && text[i] != '\0'; ++i)
    {
        // 0x1E counts as a visible separator: it turns into a blank and stays in the result, so
        // "N", 0x1E, "Main" gives "N " with end = 2.
        if (text[i] == 0x1E)
        {
            text[i] = ' ';
            end = i + 1;
            break;
        }
        // 0x1B has no visible form, so it is squeezed out and the cut falls where it stood: "N",
        // 0x1B, "Main" gives "N" with end = 1. The tail is moved down because the cut may still be
        // shifted right below, and the marker must not show up in the text then.
        if (text[i] == 0x1B)
        {
            std::memmove(text + i, text + i + 1, strnlen(text + i + 1, length - i - 1) + 1);
            end = i;
            break;
        }
    }
    // With remove_leading set, this point is reached only when the removal option is off or s is
    // 0. The cut then moves s bytes to the right, and the check below keeps the terminator inside
    // the buffer.
    if (remove_leading)
        end += s;
    if (end >= length)
        return MDB_STATUS_FAILURE;
    text[end] = '\0';
    return MDB_STATUS_SUCCESS;
}

// Context handed through the binary search to MdrLblAreaCompare: the wanted (map, index) pair,
// which table to probe, and the status of the latest record read.
struct MdrLblAreaSearch_t
{
    MDB_mdr_work_area_type* wa;
    bool state;
    std::uint32_t map_rnum;
    std::uint32_t index;
    int status;
};

// Compares the wanted pair with record number at, by map first and by index only when the maps are
// equal. BEFORE means the wanted pair sorts lower: wanting (5, 3) while looking at (5, 7) gives
// BEFORE.
mdb_bscf_rslt_type MdrLblAreaCompare(void* context, std::int32_t at)
{
    auto* s = static_cast<MdrLblAreaSearch_t*>(context);
    std::uint32_t map = 0, index = 0;
    const auto n = static_cast<std::uint32_t>(at);
    if (s->state)
    {
        MDB_mdr_ustate_type r;
        s->status = MDB_mdr_get_state(s->wa, &r, n);
        map = r.map_rnum;
        // The low 16 bits hold the state index and the high 16 bits its country: 0x00020007 is
        // state 7 of country 2.
        index = r.state_cntry_ndx & 0xFFFF;
    }
    else
    {
        MDB_mdr_ucountry_type r;
        s->status = MDB_mdr_get_country(s->wa, &r, n);
        map = r.map_rnum;
        index = r.cntry_ndx;
    }
    // A failed read yields a value that is none of the three orderings. The reason stays in the
    // context, where MdrLblAreaFind looks before it trusts the search result.
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    if (s->map_rnum != map)
        return s->map_rnum < map ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
    return s->index == index ? MDB_BSCF_MATCH : s->index < index ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}

// Record number of (map, index) in the state or country table (sorted by map, then index); 3
// when absent, and 3 when a record cannot be read, whose status then goes to *read if given.
int MdrLblAreaFind(MDB_mdr_work_area_type* wa, bool state, std::uint32_t map_rnum,
                   std::uint32_t index, std::uint32_t* found, int* read = nullptr)
{
    const std::uint32_t count = state ? wa->state_tbl.count : wa->cntry_tbl.count;
    // The search counts in signed 32-bit numbers, so a larger count would turn negative in the
    // cast below.
    if (count > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    MdrLblAreaSearch_t search{wa, state, map_rnum, index, MDB_STATUS_SUCCESS};
    std::int32_t at = 0;
    const std::uint32_t n =
        mdb_binary_search(MdrLblAreaCompare, &search, 1, static_cast<std::int32_t>(count), &at);
    // Must come before the test of n, so that a read error is not taken for a plain miss by a
    // caller that passed read. A caller that did not pass it sees 3 in both cases.
    if (search.status != MDB_STATUS_SUCCESS)
    {
        if (read)
            *read = search.status;
        return MDB_STATUS_NOTHING;
    }
    if (n == 0)
        return MDB_STATUS_NOTHING;
    *found = static_cast<std::uint32_t>(at);
    return MDB_STATUS_SUCCESS;
}

struct MdrLblMapIdSearch_t
{
    MDB_mdr_work_area_type* wa;
    std::uint32_t id;
    int status;
};

// Compares the wanted map id with the id of record number at. This needs ids to rise with the
// record number in the map table.
mdb_bscf_rslt_type MdrLblMapIdCompare(void* context, std::int32_t at)
{
    auto* s = static_cast<MdrLblMapIdSearch_t*>(context);
    std::uint32_t id = 0;
    s->status = MDB_mdr_map_rnum_to_id(s->wa, static_cast<std::uint32_t>(at), &id);
    if (s->status != MDB_STATUS_SUCCESS)
        return static_cast<mdb_bscf_rslt_type>(3);
    return s->id == id ? MDB_BSCF_MATCH : s->id < id ? MDB_BSCF_BEFORE : MDB_BSCF_AFTER;
}
} // namespace

// The offset is into the index string table, so the stored code page is the index's own.
int get_mdr_lbl(MDB_mdr_work_area_type* wa, std::uint32_t offset, char* text, std::uint16_t length,
                std::uint32_t options)
{
    const int status = MdrLblIndexText(wa, offset, text, length, options);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MdrLblToSystem(text, length, options, wa->code_page);
}

// Always treats the label as an id unless its top bit is set, and converts from the code page of
// the map it came from.
int get_omap_lbl(MDB_mdr_work_area_type* wa, const MDB_mdr_omap_lbl_info_type* label, char* text,
                 std::uint16_t length, std::uint32_t options)
{
    if (!label)
        return MDB_STATUS_FAILURE;
    std::uint16_t code_page = 0;
    const int status = MdrLblMapText(wa, label->map_rnum, label->map_lbl, text, length, options,
                                     false, &code_page);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MdrLblToSystem(text, length, options, code_page);
}

int get_street_lbl(MDB_mdr_work_area_type* wa, const MDB_mdr_ustreet_type* street, char* text,
                   std::uint16_t length, std::uint32_t options, bool remove_leading)
{
    // The stored code page depends on which source MdrLblStreetText used, so it is returned from
    // there and not assumed here.
    if (!wa || !street || !text || length == 0)
        return MDB_STATUS_FAILURE;
    std::uint16_t code_page = 0;
    const int status =
        MdrLblStreetText(wa, street, text, length, options, remove_leading, &code_page);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return MdrLblToSystem(text, length, options, code_page);
}

// The kind decides what record points to, and nothing checks that the two agree. For features it
// is a record number and for plain strings a string table offset, both 32-bit; the other kinds
// take an already unpacked record of the matching type. An unknown kind fails and leaves the text
// empty.
int MDB_mdr_get_lbl(MDB_mdr_work_area_type* wa, const void* record, std::uint8_t kind, char* text,
                    std::uint16_t length, std::uint32_t options)
{
    if (!wa || !record || !text || length == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    switch (kind)
    {
    case MDB_MDR_LBL_FEAT:
    {
        MDB_mdr_ufeat_type feat;
        int status = MDB_mdr_get_feat(wa, &feat, *static_cast<const std::uint32_t*>(record));
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The feature table in fbn, when there is one, takes the place of the index's own, and its
        // flags must then decide where the label is.
        const MDB_mdr_tbl_type& t = wa->fbn ? wa->fbn->feat_tbl : wa->feat_tbl;
        if (t.flags & 0x2)
            return get_mdr_lbl(wa, feat.str_offset, text, length, options);
        std::uint16_t code_page = 0;
        // Unlike the other map labels here, a feature's is passed as an offset, hence the true
        // argument.
        status =
            MdrLblMapText(wa, feat.map_rnum, feat.map_lbl, text, length, options, true, &code_page);
        return status == MDB_STATUS_SUCCESS ? MdrLblToSystem(text, length, options, code_page)
                                            : status;
    }
    case MDB_MDR_LBL_CITY:
    {
        const auto* city = static_cast<const MDB_mdr_ucity_type*>(record);
        if (wa->city_tbl.flags & 0x8)
            return get_mdr_lbl(wa, city->str_offset, text, length, options);
        const MDB_mdr_omap_lbl_info_type label{city->map_rnum, city->map_lbl};
        return get_omap_lbl(wa, &label, text, length, options);
    }
    case MDB_MDR_LBL_STREET:
    case MDB_MDR_LBL_STREET_BODY:
        return get_street_lbl(wa, static_cast<const MDB_mdr_ustreet_type*>(record), text, length,
                              options, kind == MDB_MDR_LBL_STREET_BODY);
    case MDB_MDR_LBL_PCODE:
    {
        const auto* pcode = static_cast<const MDB_mdr_upcode_type*>(record);
        if (wa->pcode_tbl.flags & 0x4)
            return get_mdr_lbl(wa, pcode->str_offset, text, length, options);
        int status = mdb_mdr_borrow_map(wa, pcode->map_rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // The record holds the postcode's index within the map, which is first turned into a label
        // id. The caller's options go through unchanged and no conversion follows, unlike the path
        // through MdrLblMapText. Both lookups share one borrow, released on success and failure
        // alike.
        std::uint32_t label = 0;
        status = mdb_pcode2lbl_id(wa->map_wa, pcode->pcode_ndx, &label);
        if (status == MDB_STATUS_SUCCESS)
            status = MDB_get_lbl_id_ex(wa->map_wa, &label, MDB_LBL_KIND_LABEL, text, length,
                                       options, nullptr);
        mdb_mdr_release_map(wa);
        return status;
    }
    case MDB_MDR_LBL_STATE:
    case MDB_MDR_LBL_CNTRY:
    {
        // State and country names are taken only from the string table here. With no table there
        // is no member map to fall back on, so the call fails.
        if (wa->str_tbl.size == 0)
            return MDB_STATUS_FAILURE;
        const std::uint32_t offset =
            kind == MDB_MDR_LBL_STATE
                ? static_cast<const MDB_mdr_ustate_type*>(record)->str_offset
                : static_cast<const MDB_mdr_ucountry_type*>(record)->str_offset;
        return get_mdr_lbl(wa, offset, text, length, options);
    }
    case MDB_MDR_LBL_STRING:
        return get_mdr_lbl(wa, *static_cast<const std::uint32_t*>(record), text, length, options);
    case MDB_MDR_LBL_OMAP:
        return get_omap_lbl(wa, static_cast<const MDB_mdr_omap_lbl_info_type*>(record), text,
                            length, options);
    case MDB_MDR_LBL_STATE_SPELL:
    {
        const auto* spell = static_cast<const MDB_mdr_ustate_alpha_spl_type*>(record);
        if (wa->state_spell_tbl.flags & 0x1)
            return get_mdr_lbl(wa, spell->str_offset, text, length, options);
        // A spelling without its own string borrows the map label of the first alphabetical record
        // it refers to. Country spellings below do the same.
        MDB_mdr_ustate_alpha_type alpha;
        const int status = MDB_mdr_get_state_alpha(wa, &alpha, spell->first_alpha);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const MDB_mdr_omap_lbl_info_type label{alpha.map_rnum, alpha.map_lbl};
        return get_omap_lbl(wa, &label, text, length, options);
    }
    case MDB_MDR_LBL_CNTRY_SPELL:
    {
        const auto* spell = static_cast<const MDB_mdr_ucntry_alpha_spl_type*>(record);
        if (wa->cntry_spell_tbl.flags & 0x1)
            return get_mdr_lbl(wa, spell->str_offset, text, length, options);
        MDB_mdr_ucntry_alpha_type alpha;
        const int status = MDB_mdr_get_cntry_alpha(wa, &alpha, spell->first_alpha);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const MDB_mdr_omap_lbl_info_type label{alpha.map_rnum, alpha.map_lbl};
        return get_omap_lbl(wa, &label, text, length, options);
    }
    case MDB_MDR_LBL_PCODE_FNDR:
    {
        const auto* finder = static_cast<const MDB_mdr_upcode_fndr_type*>(record);
        if (wa->pcode_fndr_tbl.flags & 0x1)
            return get_mdr_lbl(wa, finder->str_offset, text, length, options);
        int status = mdb_mdr_borrow_map(wa, finder->map_rnum);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        std::uint32_t postcode = 0;
        std::uint8_t flag = 0;
        status = MDB_get_pcode_fndr_info(wa->map_wa, finder->fndr_ndx, finder->key_byte, nullptr,
                                         &postcode, &flag, text, length, options, nullptr);
        mdb_mdr_release_map(wa);
        return status;
    }
    default:
        return MDB_STATUS_FAILURE;
    }
}

int MDB_mdr_get_delims(MDB_mdr_work_area_type* wa, char* text, std::uint16_t length)
{
    if (!wa || !text || length == 0)
        return MDB_STATUS_FAILURE;
    if (wa->delims_offset == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t o = wa->delims_offset;
    // Reads no further than the end of the file, and an offset at or beyond the end gives a count
    // of 0. The stored string's length is unknown, so its terminator is searched for afterwards.
    const std::uint32_t n = static_cast<std::uint32_t>(
        std::min<std::uint64_t>(length, o < wa->file_size ? wa->file_size - o : 0));
    const int status = mdb_mdr_read(wa, wa->mdr_file, o, text, n);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (std::memchr(text, 0, n) != nullptr)
        return MDB_STATUS_SUCCESS;
    // With length 16 and 40 bytes left in the file, 16 bytes without a zero give the limit status,
    // and a larger buffer may help. With only 10 bytes left the count differs from the length, so
    // it is a failure.
    text[length - 1] = '\0';
    // No terminator in the buffer: too small, or the file ended first.
    return n == length ? MDB_STATUS_LIMIT : MDB_STATUS_FAILURE;
}

// What comes back in label depends on the source: a string table offset when the index has both
// strings and a country table, otherwise the label from the member map. Once the index tables are
// present, a country missing from them is reported as such and the map is not tried.
int cntry2lbl_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum, std::uint32_t country,
                 std::uint32_t* label, std::uint8_t option)
{
    if (!wa || !label)
        return MDB_STATUS_FAILURE;
    *label = 0;
    if (wa->str_tbl.size != 0 && wa->cntry_tbl.count != 0)
    {
        std::uint32_t at = 0;
        int status = MdrLblAreaFind(wa, false, map_rnum, country, &at);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_mdr_ucountry_type record;
        status = MDB_mdr_get_country(wa, &record, at);
        *label = record.str_offset;
        return status;
    }
    int status = mdb_mdr_borrow_map(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t region = 0;
    // Bit 0x4000 marks the reference as a country rather than a state. The region output is
    // required by the call but not used.
    status = mdb_get_st_cntry_ex(wa->map_wa, country | 0x4000, label, &region, option != 0);
    mdb_mdr_release_map(wa);
    return status;
}

// Fills both labels from the same source choice as cntry2lbl_id, with the state table deciding
// here. A state's country is resolved by passing its index on to that function, so the country
// label may come from the map even when the state label came from the index.
int state2lbl_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum, std::uint32_t state,
                 std::uint32_t* state_label, std::uint32_t* country_label, std::uint8_t option)
{
    if (!wa || !state_label || !country_label)
        return MDB_STATUS_FAILURE;
    *state_label = *country_label = 0;
    if (wa->str_tbl.size != 0 && wa->state_tbl.count != 0)
    {
        std::uint32_t at = 0;
        int status = MdrLblAreaFind(wa, true, map_rnum, state, &at);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        MDB_mdr_ustate_type record;
        status = MDB_mdr_get_state(wa, &record, at);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        *state_label = record.str_offset;
        // The high half is the country index, and 0 means none is recorded: the call then succeeds
        // with a country label of 0.
        const std::uint32_t country = record.state_cntry_ndx >> 16;
        return country == 0 ? MDB_STATUS_SUCCESS
                            : cntry2lbl_id(wa, map_rnum, country, country_label, option);
    }
    int status = mdb_mdr_borrow_map(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The country label comes before the state label in this call, the reverse of this function's
    // own parameter order.
    status = mdb_get_st_cntry_ex(wa->map_wa, state, country_label, state_label, option != 0);
    mdb_mdr_release_map(wa);
    return status;
}

int mdb_mdr_get_state_cntry(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum, std::uint32_t state,
                            std::uint32_t* country)
{
    if (!wa || !country)
        return MDB_STATUS_FAILURE;
    std::uint32_t at = 0;
    int read = MDB_STATUS_SUCCESS;
    const int status = MdrLblAreaFind(wa, true, map_rnum, state, &at, &read);
    // Prefers the read error over the general 3, so a caller can tell an unreadable table from a
    // state that is absent. The country is written only on success.
    if (status != MDB_STATUS_SUCCESS)
        return read != MDB_STATUS_SUCCESS ? read : status;
    MDB_mdr_ustate_type record;
    const int got = MDB_mdr_get_state(wa, &record, at);
    if (got == MDB_STATUS_SUCCESS)
        *country = record.state_cntry_ndx >> 16;
    return got;
}

int MDB_mdr_get_city_st_cntry(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                              std::uint32_t reference, std::uint32_t* city, std::uint32_t* state,
                              std::uint32_t* country, bool is_city)
{
    return MDB_mdr_get_city_st_cntry_ex(wa, map_rnum, reference, city, state, country, is_city, 0);
}

// Resolves a reference to city, state and country labels, which are zeroed first, so a part that
// does not apply reads as 0. The reference is a city when is_city is set; otherwise it is a
// feature's packed field, which may name a city, a state or a country. Index records are used
// where they hold enough, and the member map answers the rest.
int MDB_mdr_get_city_st_cntry_ex(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                                 std::uint32_t reference, std::uint32_t* city, std::uint32_t* state,
                                 std::uint32_t* country, bool is_city, std::uint8_t option)
{
    if (!wa || !city || !state || !country)
        return MDB_STATUS_FAILURE;
    *city = *state = *country = 0;
    std::uint32_t r = reference;
    if (!is_city)
    {
        // The field is 2 to 5 bytes wide and its highest bit marks a city. With 2 bytes that bit
        // is 0x8000: 0x8005 is city 5, 0x4002 is country 2, 0x0007 is state 7, and 0 names nothing
        // and succeeds with all labels 0.
        const std::uint32_t width = ((wa->feat_tbl.flags >> 2) & 3) + 2;
        // A 5-byte field's flag lies beyond the 32 bits of the reference.
        const std::uint32_t top = width > 4 ? 0 : 1u << (8 * width - 1);
        if (!(r & top))
        {
            if (r & 0x4000)
                return cntry2lbl_id(wa, map_rnum, r & 0x3FFF, country, option);
            if (r != 0)
                return state2lbl_id(wa, map_rnum, r, state, country, option);
            return MDB_STATUS_SUCCESS;
        }
        r &= ~top;
    }
    MDB_mdr_ucity_type record{};
    // The number is an index city record when the caller says so or when feature flag 0x10 is set.
    // Otherwise it is already the map's own city number and goes straight to the map.
    const bool read_city = is_city || (wa->feat_tbl.flags & 0x10) != 0;
    if (read_city)
    {
        int status = MDB_mdr_get_city(wa, &record, r);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        // Only with both bits set does the record supply both the name's string offset and the
        // region, so no map is needed for the city itself. The region uses the same 0x4000 country
        // bit as above, and a region of 0 leaves just the city filled.
        if ((wa->city_tbl.flags & 0xC) == 0xC)
        {
            *city = record.str_offset;
            const std::uint32_t region = record.region_ref;
            if (region == 0)
                return MDB_STATUS_SUCCESS;
            if (region & 0x4000)
                return cntry2lbl_id(wa, record.map_rnum, region & 0x3FFF, country, option);
            return state2lbl_id(wa, record.map_rnum, region, state, country, option);
        }
        // From here on r is the city's number inside its map, no longer an index record number.
        r = record.city_ndx;
    }
    int status = mdb_mdr_borrow_map(wa, map_rnum);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (read_city && record.mark)
    {
        *city = record.map_lbl & gcMdrLblLabelId;
        if (!(wa->city_tbl.flags & 0x400) || record.spell_rnum == 0)
            status = MDB_STATUS_FAILURE;
        else if (wa->state_spell_tbl.count != 0)
        {
            // Item starts as "none", so finding no state for this map is not an error: the city
            // label stands and the other two stay 0.
            std::uint32_t first = 0, count = 0, item = gcMdrNone;
            status = mdb_mdr_get_state_spell_range(wa, record.spell_rnum, &first, &count);
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_mdr_get_omap_id_for_map(wa, record.map_rnum, first, count, &item,
                                                     MDB_MDR_OMAP_STATE, nullptr, nullptr, nullptr);
            if (status == MDB_STATUS_SUCCESS && item != gcMdrNone)
                status = state2lbl_id(wa, record.map_rnum, item, state, country, option);
        }
        else
        {
            MDB_mdr_ucntry_alpha_type* list = nullptr;
            std::uint32_t count = 0, first = 0, last = 0;
            status = mdb_mdr_get_cntry_alpha_range(wa, record.spell_rnum, &list, &count);
            // An empty range becomes an error here, which keeps list[first] below from being read
            // when there is no entry.
            if (status == MDB_STATUS_SUCCESS && count == 0)
                status = MDB_STATUS_LIMIT;
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_mdr_get_omap_cntry_ids_for_maps(wa, record.map_rnum, list, count,
                                                             &first, &last);
            if (status == MDB_STATUS_SUCCESS)
                status = cntry2lbl_id(wa, record.map_rnum, list[first].cntry_ndx, country, option);
            // The list belongs to this function and is freed whatever the status. It starts as
            // null, which free accepts, in case the range call never set it.
            std::free(list);
        }
    }
    else if (wa->map_wa)
    {
        MDB_ucity_type info{};
        info.city = r;
        status = MDB_get_city_info(wa->map_wa, &info, option != 0);
        *city = info.label;
        *state = info.region_label;
        *country = info.country_label;
    }
    mdb_mdr_release_map(wa);
    return status;
}

int MDB_mdr_map_rnum_to_id(MDB_mdr_work_area_type* wa, std::uint32_t map_rnum,
                           std::uint32_t* map_id)
{
    if (!wa || !map_id)
        return MDB_STATUS_FAILURE;
    *map_id = 0;
    mdb_mdr_detail::Record_t r;
    const int status = mdb_mdr_detail::ReadRecord(wa, wa->mdr_file, wa->map_tbl, map_rnum, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *map_id = r.Take(4);
    // The record reader notes trouble in r.bad instead of returning it, so it has to be checked
    // after the value is taken.
    return r.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// The inverse of MDB_mdr_map_rnum_to_id, found by searching the map table through that function.
// The result stays gcMdrNone unless a match is found, and a read error is returned as it is, not
// folded into the absent status.
int MDB_mdr_map_id_to_rnum(MDB_mdr_work_area_type* wa, std::uint32_t map_id,
                           std::uint32_t* map_rnum)
{
    if (!wa || !map_rnum)
        return MDB_STATUS_FAILURE;
    *map_rnum = gcMdrNone;
    const std::uint32_t count = wa->map_tbl.count;
    if (count > 0x7FFFFFFF)
        return MDB_STATUS_FAILURE;
    MdrLblMapIdSearch_t search{wa, map_id, MDB_STATUS_SUCCESS};
    std::int32_t at = 0;
    const std::uint32_t n =
        mdb_binary_search(MdrLblMapIdCompare, &search, 1, static_cast<std::int32_t>(count), &at);
    if (search.status != MDB_STATUS_SUCCESS)
        return search.status;
    if (n == 0)
        return MDB_STATUS_NOTHING;
    *map_rnum = static_cast<std::uint32_t>(at);
    return MDB_STATUS_SUCCESS;
}
