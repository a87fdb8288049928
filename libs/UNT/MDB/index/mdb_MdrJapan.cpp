#include "UNT/MDB/index/mdb_MdrJapan.h"

#include "UNT/MDB/core/mdb_BinarySearch.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/index/mdb_MdrLabels.h"
#include "UNT/MDB/index/mdb_MdrRead.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr std::uint32_t gcJapanWhole = 0xFFFF;
constexpr std::uint32_t gcJapanNone = 0xFFFFFFFFu;
constexpr std::int32_t gcJapanNoPosition = static_cast<std::int32_t>(0xBFFFFFFF);
constexpr std::uint16_t gcJapanUtf8 = 65001;
// Weights of one character at one level: more than any table gives one character.
constexpr std::uint32_t gcJapanWeightsMax = 8;

// All ones in a field of `width` bits.
std::uint32_t JapanAllOnes(std::uint32_t width)
{
    return width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1;
}

// Bits of the file read least significant first, from bit `bit` after a byte offset.
int JapanBits(const MDB_mdr_work_area_type* wa, std::uint32_t offset, std::uint64_t bit,
              std::uint32_t width, std::uint32_t* value)
{
    if (width > 32)
        return MDB_STATUS_FAILURE;
    mdb_mdr_detail::Bits_t bits;
    const int status = mdb_mdr_detail::ReadBits(wa, offset, bit, width, &bits);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *value = bits.Lsb(width);
    return bits.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// ---- Characters ----

bool JapanIsDigit(const MDB_mdr_japan_addr_sws_type* s, const char* text)
{
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (u[0] >= '0' && u[0] <= '9')
        return true;
    // U+FF10 .. U+FF19: EF BC 90 .. EF BC 99.
    return s->sort_code_page == gcJapanUtf8 && u[0] == 0xEF && u[1] == 0xBC && u[2] >= 0x90 &&
           u[2] <= 0x99;
}

bool JapanIsZero(const MDB_mdr_japan_addr_sws_type* s, const char* text)
{
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    return u[0] == '0' ||
           (s->sort_code_page == gcJapanUtf8 && u[0] == 0xEF && u[1] == 0xBC && u[2] == 0x90);
}

// The ASCII digit of a digit character (convert_dbcs_digit).
char JapanDigitValue(const MDB_mdr_japan_addr_sws_type* s, const char* text)
{
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    if (s->sort_code_page == gcJapanUtf8 && u[0] == 0xEF)
        return static_cast<char>('0' + (u[2] - 0x90));
    return text[0];
}

// The UCA implicit weights of a code point the table does not list.
std::uint32_t JapanImplicit(std::uint32_t cp, std::uint8_t level, std::uint16_t* out)
{
    if (level == 1)
    {
        out[0] = out[1] = 32;
        return 2;
    }
    if (level != 0)
    {
        out[0] = out[1] = 2;
        return 2;
    }
    std::uint32_t base = 0xFBC0;
    if (cp >= 0x4E00 && cp <= 0x9FBB)
        base = 0xFB40;
    else if ((cp >= 0x3400 && cp <= 0x4DBF) || (cp >= 0x20000 && cp <= 0x2A6D6))
        base = 0xFB80;
    out[0] = static_cast<std::uint16_t>(base + (cp >> 15));
    out[1] = static_cast<std::uint16_t>((cp & 0x7FFF) | 0x8000);
    return 2;
}

// get_japan_char_weights: the non-zero weights of the character of `size` bytes at text.
int JapanWeights(const MDB_mdr_japan_addr_sws_type* s, const char* text, std::uint32_t size,
                 std::uint8_t level, std::uint16_t* out, std::uint32_t* count)
{
    const MDB_srt_wa_tag_type* srt = &s->wa->srt_wa;
    const auto* u = reinterpret_cast<const unsigned char*>(text);
    std::uint32_t n = 0;
    const auto from_entry = [&](std::uint32_t index)
    {
        mdb_srt_ndx_tbl_entry_type entry{};
        const int status = mdb_chr_get_ndx_info(srt, &entry, index);
        if (status == MDB_STATUS_SUCCESS)
            out[n++] = mdb_chr_get_lvl_weight(srt, level,
                                              static_cast<std::uint32_t>(entry.weights_offset));
        return status;
    };
    int status = MDB_STATUS_SUCCESS;
    if (s->sort_code_page == gcJapanUtf8)
    {
        std::uint32_t cp = 0;
        std::uint32_t length = 0;
        status = mdb_chr_get_unicode_val(srt, text, &cp, &length);
        if (status != MDB_STATUS_SUCCESS)
            return MDB_STATUS_NOTHING;
        if (cp >= 1 && cp <= 0xFE)
            status = from_entry(cp - 1);
        else
        {
            mdb_srt_ndx_tbl_entry_type entry{};
            bool implicit = false;
            if (mdb_chr_get_ext_ndx_info(srt, &entry, cp, &implicit) == MDB_STATUS_SUCCESS &&
                !implicit && entry.weights_offset != 0)
                out[n++] = mdb_chr_get_lvl_weight(srt, level,
                                                  static_cast<std::uint32_t>(entry.weights_offset));
            else
                n = JapanImplicit(cp, level, out);
        }
    }
    else if (size == 2)
    {
        // Alone, so that no contraction reaches into the next character. A table that does
        // not step double-byte characters weighs the code.
        const char one[3] = {text[0], text[1], '\0'};
        std::uint32_t length = 0;
        status = mdb_chr_get_char_weights(srt, one, level, out, &n, &length);
        if (status == MDB_STATUS_SUCCESS && length != 2)
        {
            n = 0;
            out[n++] = level == 0 ? static_cast<std::uint16_t>(u[0] << 8 | u[1]) : 0;
        }
    }
    else if (u[0] != 0)
        status = from_entry(u[0] - 1u);
    if (status != MDB_STATUS_SUCCESS)
        return MDB_STATUS_NOTHING;
    *count = static_cast<std::uint32_t>(std::remove(out, out + n, 0) - out);
    return MDB_STATUS_SUCCESS;
}

// Compares one character of each side at a level: 0 equal, 1 key first, 2 label first, 3.
int JapanCompareChars(const MDB_mdr_japan_addr_sws_type* s, const char* k, std::uint32_t ks,
                      const char* l, std::uint32_t ls, std::uint8_t level)
{
    std::uint16_t kw[gcJapanWeightsMax];
    std::uint16_t lw[gcJapanWeightsMax];
    std::uint32_t kn = 0;
    std::uint32_t ln = 0;
    if (JapanWeights(s, k, ks, level, kw, &kn) != MDB_STATUS_SUCCESS ||
        JapanWeights(s, l, ls, level, lw, &ln) != MDB_STATUS_SUCCESS)
        return 3;
    for (std::uint32_t i = 0; i < std::min(kn, ln); ++i)
        if (kw[i] != lw[i])
            return kw[i] < lw[i] ? 1 : 2;
    return kn == ln ? 0 : kn < ln ? 1 : 2;
}

// ---- Records ----

int JapanReadDir(MDB_mdr_work_area_type* wa, std::uint32_t n, MDB_mdr_japan_level_type* level)
{
    mdb_mdr_detail::Record_t r;
    const int status = mdb_mdr_detail::ReadPhoneRecord(wa, wa->japan_addr_tbl, n, &r);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r.length = std::min<std::uint32_t>(r.length, 20);
    const std::uint32_t offset = r.Take(4);
    const std::uint32_t size = r.Take(4);
    const std::uint32_t rec_bits = r.Take(4);
    const std::uint32_t a = r.Take(4);
    const std::uint32_t b = r.Take(4);
    *level = {};
    level->offset = offset;
    level->size = size;
    level->rec_bits = rec_bits;
    level->count =
        rec_bits == 0 ? 0 : static_cast<std::uint32_t>(std::uint64_t{size} * 8 / rec_bits);
    level->map_width = a & 0x3F;
    level->label_width = a >> 6 & 0x3F;
    level->coord_width = a >> 12 & 0x3F;
    level->ref_width = a >> 18 & 0x3F;
    level->flags_width = a >> 24 & 0x3F;
    level->label_present = a >> 30 & 1;
    level->second_label_present = a >> 31 & 1;
    level->second_width = b & 0x3F;
    level->type_a_width = b >> 11 & 0x3F;
    level->type_b_width = b >> 17 & 0x3F;
    level->poi_width = b >> 23 & 0x3F;
    return r.bad ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

int JapanRecord(MDB_mdr_japan_addr_sws_type* s, std::uint32_t rnum, std::uint32_t level_number,
                MDB_mdr_japan_addr_type* out, bool position)
{
    *out = {};
    out->label = out->second_label = static_cast<std::int32_t>(gcJapanNone);
    out->lat = out->lon = gcJapanNoPosition;
    out->poi_list = static_cast<std::int32_t>(gcJapanNone);
    if (level_number == 0 || level_number > s->level_count || rnum == 0)
        return MDB_STATUS_NOTHING;
    const MDB_mdr_japan_level_type& l = s->levels[level_number - 1];
    const std::uint64_t start = std::uint64_t{rnum - 1} * l.rec_bits;
    if (l.rec_bits == 0 || start + l.rec_bits > std::uint64_t{l.size} * 8)
        return MDB_STATUS_NOTHING;
    mdb_mdr_detail::Bits_t bits;
    int status = mdb_mdr_detail::ReadBits(s->wa, l.offset, start, l.rec_bits, &bits);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const auto take = [&bits](std::uint32_t width)
    {
        if (width > 32)
        {
            bits.bad = true;
            return 0u;
        }
        return bits.Lsb(width);
    };
    const auto label = [&](bool present)
    {
        if (!present)
            return gcJapanNone;
        const std::uint32_t v = take(l.label_width);
        return v == JapanAllOnes(l.label_width) ? gcJapanNone : v;
    };
    out->map_rnum = static_cast<std::int32_t>(take(l.map_width));
    out->second_label = static_cast<std::int32_t>(label(l.second_label_present != 0));
    out->label = static_cast<std::int32_t>(label(l.label_present != 0));
    out->reference = static_cast<std::int32_t>(take(l.ref_width));
    out->second_number = static_cast<std::int32_t>(take(l.second_width));
    out->flags = static_cast<std::int32_t>(take(l.flags_width));
    const std::uint32_t lat = take(l.coord_width);
    const std::uint32_t lon = take(l.coord_width);
    out->type_a = static_cast<std::uint8_t>(take(l.type_a_width));
    out->type_b = static_cast<std::uint8_t>(take(l.type_b_width));
    const std::uint32_t poi = take(l.poi_width);
    if (bits.bad)
        return MDB_STATUS_FAILURE;
    if (l.poi_width != 0 && poi != JapanAllOnes(l.poi_width))
        out->poi_list = static_cast<std::int32_t>(poi + s->wa->japan_addr_to_poi.offset);
    if (l.coord_width == 0 || !position)
        return MDB_STATUS_SUCCESS;
    // The map's coordinate bits at its most detailed level place the position.
    status = mdb_mdr_borrow_map(s->wa, static_cast<std::uint32_t>(out->map_rnum));
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_work_area_tag_type* map = s->wa->map_wa;
    const std::uint32_t coord_bits = map->tre.level_bits[map->tre.min_level % gcMdbLevelCount];
    mdb_mdr_release_map(s->wa);
    const std::uint32_t shift = coord_bits >= 32 ? 0 : 32 - coord_bits;
    out->lat = static_cast<std::int32_t>(shift >= 32 ? 0 : lat << shift);
    out->lon = static_cast<std::int32_t>(shift >= 32 ? 0 : lon << shift);
    return MDB_STATUS_SUCCESS;
}

bool JapanValidHa(const MDB_mdr_japan_addr_sws_type* s, const MDB_mdr_japan_addr_type& r)
{
    if (!(r.flags & gcMdrJapanHousingArea))
        return true;
    if (!s->allow_housing_areas)
        return false;
    if (s->type_count == 0 || !s->types)
        return true;
    const std::uint8_t* end = s->types + s->type_count;
    return std::find(s->types, end, r.type_a) != end || std::find(s->types, end, r.type_b) != end;
}

// The binary search of the current level's range by the key.
struct JapanSearch_t
{
    MDB_mdr_japan_addr_sws_type* s;
    bool natural;
    int status;
};

mdb_bscf_rslt_type JapanCompare(void* context, std::int32_t index)
{
    auto* j = static_cast<JapanSearch_t*>(context);
    const auto stop = static_cast<mdb_bscf_rslt_type>(3);
    char label[gcMdrLabelBuffer];
    j->status = get_japan_addr_lbl(j->s, static_cast<std::uint32_t>(index), label, sizeof label);
    if (j->status != MDB_STATUS_SUCCESS)
        return stop;
    const int c = j->natural ? japan_addr_compare_natural(j->s, j->s->key, label)
                             : japan_addr_compare(j->s, j->s->key, label);
    if (c == 3)
    {
        j->status = MDB_STATUS_NOTHING;
        return stop;
    }
    return static_cast<mdb_bscf_rslt_type>(c);
}

int JapanStep(MDB_mdr_japan_addr_sws_type* s, int direction)
{
    if (!s || !s->wa)
        return MDB_STATUS_FAILURE;
    std::int64_t c = s->current;
    for (;;)
    {
        c += direction;
        if (c < s->range_first || c > s->range_last || c < 1)
            return MDB_STATUS_NOTHING;
        MDB_mdr_japan_addr_type r;
        const int status = JapanRecord(s, static_cast<std::uint32_t>(c), s->level, &r, false);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (!(r.flags & gcMdrJapanHidden))
        {
            s->current = static_cast<std::uint32_t>(c);
            return MDB_STATUS_SUCCESS;
        }
    }
}
} // namespace

std::uint32_t sizeof_first_char(std::uint16_t code_page, const char* text)
{
    const auto b = static_cast<unsigned char>(text[0]);
    switch (code_page)
    {
    case 932:
        return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) && text[1] != '\0' ? 2 : 1;
    case 936:
    case 949:
    case 950:
        return b > 0x80 && b != 0xFF && text[1] != '\0' ? 2 : 1;
    case gcJapanUtf8:
    {
        const std::uint32_t n = b < 0x80             ? 1
                                : (b & 0xE0) == 0xC0 ? 2
                                : (b & 0xF0) == 0xE0 ? 3
                                : (b & 0xF8) == 0xF0 ? 4
                                                     : 1;
        for (std::uint32_t i = 1; i < n; ++i)
            if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
                return 1;
        return n;
    }
    default:
        return 1;
    }
}

int japan_addr_compare(const MDB_mdr_japan_addr_sws_type* s, const char* key, const char* label)
{
    const int c = mdb_chr_strncmp_lvls(&s->wa->srt_wa, key, label, gcJapanWhole, 0);
    return c == 0 ? 0 : c < 0 ? 1 : 2;
}

int japan_addr_compare_natural(const MDB_mdr_japan_addr_sws_type* s, const char* key,
                               const char* label)
{
    const char* k = key;
    const char* l = label;
    const std::uint16_t cp = s->sort_code_page;
    for (;;)
    {
        if (*k == '\0')
            return 0;
        if (*l == '\0')
            return 2;
        const bool kd = JapanIsDigit(s, k);
        const bool ld = JapanIsDigit(s, l);
        if (kd && ld)
        {
            while (JapanIsDigit(s, k) && JapanIsZero(s, k))
                k += sizeof_first_char(cp, k);
            while (JapanIsDigit(s, l) && JapanIsZero(s, l))
                l += sizeof_first_char(cp, l);
            int first_difference = 0;
            while (JapanIsDigit(s, k) && JapanIsDigit(s, l))
            {
                const char a = JapanDigitValue(s, k);
                const char b = JapanDigitValue(s, l);
                if (first_difference == 0 && a != b)
                    first_difference = a < b ? 1 : 2;
                k += sizeof_first_char(cp, k);
                l += sizeof_first_char(cp, l);
            }
            if (JapanIsDigit(s, k))
                return 2;
            if (JapanIsDigit(s, l))
                return 1;
            if (first_difference != 0)
                return first_difference;
            continue;
        }
        if (kd != ld)
            return kd ? 1 : 2;
        const std::uint32_t ks = sizeof_first_char(cp, k);
        const std::uint32_t ls = sizeof_first_char(cp, l);
        int c = JapanCompareChars(s, k, ks, l, ls, 0);
        if (c == 0)
            c = JapanCompareChars(s, k, ks, l, ls, 1);
        if (c != 0)
            return c;
        k += ks;
        l += ls;
    }
}

int get_japan_addr_lbl(MDB_mdr_japan_addr_sws_type* s, std::uint32_t rnum, char* text,
                       std::uint16_t size)
{
    if (!s || !s->wa || !text || size == 0)
        return MDB_STATUS_FAILURE;
    text[0] = '\0';
    MDB_mdr_japan_addr_type r;
    const int status = JapanRecord(s, rnum, s->level, &r, false);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t id = static_cast<std::uint32_t>(
        r.second_label != static_cast<std::int32_t>(gcJapanNone) ? r.second_label : r.label);
    if (id == gcJapanNone)
        return MDB_STATUS_NOTHING;
    const MDB_mdr_omap_lbl_info_type label{static_cast<std::uint32_t>(r.map_rnum), id};
    return MDB_mdr_get_lbl(s->wa, &label, MDB_MDR_LBL_OMAP, text, size,
                           MDB_MDR_LBL_INDEX_CODE_PAGE);
}

int MDB_mdr_init_japan_addr_sws(MDB_mdr_work_area_type* wa, MDB_mdr_japan_addr_sws_type* s)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    const std::uint32_t count = wa->japan_addr_tbl.count;
    // The state holds twelve levels; an index that claims more is refused.
    if (count > gcMdrJapanLevels)
        return MDB_STATUS_FAILURE;
    s->wa = wa;
    s->level_count = count;
    s->current = 0;
    s->match_count = 0;
    s->sort_code_page = wa->srt_wa.code_page;
    s->sort_value = 0;
    if (wa->srt_wa.srt_file)
    {
        mdb_srt_info_type info{};
        std::uint32_t n = 0;
        if (mdb_get_srt_file_info(wa->srt_wa.srt_file, &info, 1, &n) != MDB_STATUS_SUCCESS)
            return MDB_STATUS_FAILURE;
        s->sort_value = info.sort_version;
    }
    if (count == 0)
        return MDB_STATUS_NOTHING;
    int status = MDB_STATUS_SUCCESS;
    for (std::uint32_t n = 1; n <= count; ++n)
        status = JapanReadDir(wa, n, &s->levels[n - 1]);
    return status;
}

int MDB_mdr_get_japan_addr_rec(MDB_mdr_japan_addr_sws_type* s, std::uint32_t rnum,
                               std::uint32_t level, MDB_mdr_japan_addr_type* record)
{
    if (!s || !s->wa || !record)
        return MDB_STATUS_FAILURE;
    return JapanRecord(s, rnum, level, record, true);
}

int MDB_mdr_find_nrst_japan_addr(MDB_mdr_japan_addr_sws_type* s)
{
    if (!s || !s->wa || !s->key)
        return MDB_STATUS_FAILURE;
    if (s->level == 0 || s->level > s->level_count)
        return MDB_STATUS_NOTHING;
    const std::uint32_t ordering = s->wa->japan_addr_tbl.flags & 7;
    if (ordering > 1 || (ordering == 1 && !mdb_srt_is_open(&s->wa->srt_wa)))
        return MDB_STATUS_FAILURE;
    const std::int32_t last = std::min<std::int32_t>(
        s->range_last, static_cast<std::int32_t>(s->levels[s->level - 1].count));
    const std::int32_t first = std::max<std::int32_t>(s->range_first, 1);
    if (last < first)
        return MDB_STATUS_NOTHING;
    JapanSearch_t j{s, ordering == 1, MDB_STATUS_SUCCESS};
    std::int32_t p = 0;
    s->match_count = mdb_binary_search(JapanCompare, &j, first, last, &p);
    if (j.status != MDB_STATUS_SUCCESS)
        return j.status;
    p = std::min(p, last);
    MDB_mdr_japan_addr_type r;
    int status = JapanRecord(s, static_cast<std::uint32_t>(p), s->level, &r, false);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if ((r.flags & gcMdrJapanHousingArea) && !s->no_type_filter)
    {
        // The housing-area filter: a valid one leads to the record it refers to, else the
        // first valid record after it in the range.
        while (!JapanValidHa(s, r))
        {
            if (++p > last)
                return MDB_STATUS_NOTHING;
            status = JapanRecord(s, static_cast<std::uint32_t>(p), s->level, &r, false);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        if ((r.flags & gcMdrJapanHousingArea) && r.reference >= first)
            p = std::min(r.reference, last);
    }
    s->current = static_cast<std::uint32_t>(p);
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_find_nxt_japan_addr(MDB_mdr_japan_addr_sws_type* s)
{
    return JapanStep(s, 1);
}

int MDB_mdr_find_prev_japan_addr(MDB_mdr_japan_addr_sws_type* s)
{
    return JapanStep(s, -1);
}

int MDB_mdr_get_japan_addr_to_poi_count(MDB_mdr_japan_addr_sws_type* s, std::uint32_t offset,
                                        std::uint32_t* count)
{
    if (!s || !s->wa || !count || offset == gcJapanNone)
        return MDB_STATUS_FAILURE;
    const std::uint32_t width = s->wa->japan_addr_tbl.flags >> 3 & 0x3F;
    if (width == 0)
        return MDB_STATUS_NOTHING;
    std::uint32_t stored = 0;
    const int status = JapanBits(s->wa, offset, 0, width, &stored);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *count = stored + 1;
    return MDB_STATUS_SUCCESS;
}

int MDB_mdr_get_japan_addr_to_poi_id(MDB_mdr_japan_addr_sws_type* s, std::uint32_t offset,
                                     std::uint32_t index, std::uint32_t* id)
{
    if (!s || !s->wa || !id || offset == gcJapanNone)
        return MDB_STATUS_FAILURE;
    const std::uint32_t flags = s->wa->japan_addr_tbl.flags;
    const std::uint32_t count_width = flags >> 3 & 0x3F;
    const std::uint32_t id_width = flags >> 9 & 0x3F;
    if (count_width == 0 || id_width == 0)
        return MDB_STATUS_NOTHING;
    std::uint32_t count = 0;
    int status = MDB_mdr_get_japan_addr_to_poi_count(s, offset, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (count == 0 || index == 0)
        return MDB_STATUS_FAILURE;
    if (index > count)
        return MDB_STATUS_NOTHING;
    std::uint32_t v = 0;
    status =
        JapanBits(s->wa, offset, count_width + std::uint64_t{id_width} * (index - 1), id_width, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *id = ((v >> 12) << 16) | (v & 0xFFF) | ((v >> 16) & 0x8000);
    return MDB_STATUS_SUCCESS;
}

std::uint32_t MDB_prefecture_addr_get_next_level(std::uint32_t value)
{
    const std::uint32_t high = value >> 6 & 7;
    return high != 0 ? high + 6 : value & 7;
}
