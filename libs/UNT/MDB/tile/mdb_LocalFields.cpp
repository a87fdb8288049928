#include "UNT/MDB/tile/mdb_LocalFields.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"
#include "UNT/MDB/tile/mdb_Label.h"

#include <bit>
#include <cstdlib>
#include <cstring>

namespace
{
constexpr std::uint32_t gcLclMaxOffset = 0x7FFFFFFF;

// Whether field number n (1-29) is kept for the kind.
bool LclKept(std::uint8_t kind, unsigned n, const MDB_work_area_tag_type* wa)
{
    if (n > gcMdbLclKept)
        return false;
    switch (kind)
    {
    case gcMdbLclArea:
        return n != 9 && n != 14 && n != 15;
    case gcMdbLclLine:
        return n <= 8;
    default:
        return n != 5 && (n != 13 || (wa->rgn.ext_values48[4] & 1) != 0);
    }
}

// A variable-size field at offset: the span of its data.
int LclOpenVariable(MDB_work_area_tag_type* wa, std::int32_t offset, mdb_aux_span_type* span)
{
    mdb_aux_span_init(span, wa, static_cast<std::uint32_t>(offset), gcLclMaxOffset);
    std::uint32_t size = 0;
    const int status = mdb_aux_span_var_size(span, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (size > gcLclMaxOffset - span->pos)
        return MDB_STATUS_FAILURE;
    span->end = span->pos + size;
    return MDB_STATUS_SUCCESS;
}

// The same for a field whose data is required: an absent (0 or -1) or empty field gives 1.
int LclOpenRequired(MDB_work_area_tag_type* wa, std::int32_t offset, mdb_aux_span_type* span)
{
    if (offset <= 0)
        return MDB_STATUS_FAILURE;
    const int status = LclOpenVariable(wa, offset, span);
    if (status == MDB_STATUS_SUCCESS && span->pos == span->end)
        return MDB_STATUS_FAILURE;
    return status;
}

int LclByte(mdb_aux_span_type* span, std::uint8_t* value)
{
    return mdb_aux_span_bytes(span, value, 1);
}

// The 4-byte alias entry at info->next, moving info->next on (-1 after the last).
int LclNextAlias(MDB_work_area_tag_type* wa, mdb_lcl_alias_info_type* info,
                 mdb_lcl_alias_type* alias)
{
    if (info->next < 0 || info->next >= info->end)
        return MDB_STATUS_NOTHING;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(info->next),
                      static_cast<std::uint32_t>(info->end));
    std::uint32_t entry = 0;
    const int status = mdb_aux_span_le(&span, 4, &entry);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    alias->label = entry & 0x3FFFFF;
    alias->variant = static_cast<std::uint8_t>(entry >> 22 & 3);
    alias->lang = static_cast<std::uint8_t>(entry >> 24 & 0x3F);
    alias->ha = entry >> 30 & 1 ? 0xFF : 0;
    info->next = entry >> 31 ? -1 : info->next + 4;
    return MDB_STATUS_SUCCESS;
}

// Alias number (0 the own label) in walking order; 3 beyond the list.
int LclAliasAt(MDB_work_area_tag_type* wa, mdb_lcl_alias_info_type* info, std::uint32_t number,
               mdb_lcl_alias_type* alias)
{
    *alias = {info->lang, 0, info->own_label, 0};
    for (std::uint32_t i = 0; i < number; ++i)
    {
        const int status = LclNextAlias(wa, info, alias);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    return MDB_STATUS_SUCCESS;
}

struct LclOverrideRange_t
{
    std::uint16_t first, last;
};

constexpr LclOverrideRange_t gcLclOverrides[] = {
    {0x0035, 0x0037}, {0x0041, 0x0043}, {0x0135, 0x0137}, {0x013E, 0x013E}, {0x0141, 0x0142},
    {0x0235, 0x0237}, {0x023E, 0x023E}, {0x0242, 0x0242}, {0x0335, 0x0337}, {0x033E, 0x033E},
    {0x0342, 0x0342}, {0x0435, 0x0437}, {0x043E, 0x043E}, {0x050C, 0x050C}, {0x0535, 0x0537},
    {0x060C, 0x060C}, {0x0635, 0x0637}, {0x070C, 0x070C}, {0x0735, 0x0737}, {0x080C, 0x080C},
    {0x0835, 0x0837}, {0x090C, 0x090C}, {0x0911, 0x0911}, {0x0935, 0x0937}, {0x0A0C, 0x0A0C},
    {0x0A11, 0x0A11}, {0x0A35, 0x0A37}, {0x0B0C, 0x0B0C}, {0x0B11, 0x0B11}, {0x0B35, 0x0B37},
    {0x0C0C, 0x0C0C}, {0x0C0E, 0x0C0F}, {0x0C11, 0x0C11}, {0x0C35, 0x0C37}, {0x0D0D, 0x0D0F},
    {0x0D14, 0x0D14}, {0x0D35, 0x0D37}, {0x0E0D, 0x0E0F}, {0x0E35, 0x0E37}, {0x0F0D, 0x0F0F},
    {0x0F35, 0x0F37}, {0x100D, 0x100F}, {0x1035, 0x1037}, {0x110D, 0x110F}, {0x1135, 0x1137},
    {0x120D, 0x120F}, {0x1235, 0x1237}, {0x130B, 0x130B}, {0x130D, 0x130F}, {0x1335, 0x1337},
    {0x140B, 0x140B}, {0x140D, 0x140F}, {0x1435, 0x1435}, {0x150B, 0x150B}, {0x150D, 0x150F},
    {0x1535, 0x1535}, {0x1537, 0x1537}, {0x160B, 0x160B}, {0x160D, 0x160F}, {0x1635, 0x1635},
    {0x1637, 0x1637}, {0x170B, 0x170B}, {0x170D, 0x170F}, {0x1735, 0x1735}, {0x1737, 0x1737},
    {0x180B, 0x180B}, {0x180E, 0x1810}, {0x1835, 0x1835}, {0x1837, 0x1837}, {0x190B, 0x190B},
    {0x190F, 0x1910}, {0x1935, 0x1935}, {0x1937, 0x1937}, {0x1A0B, 0x1A0B}, {0x1A0F, 0x1A10},
    {0x1A35, 0x1A35}, {0x1A37, 0x1A37},
};

// Low bytes of the codes of every high byte 0x1B-0x1F.
constexpr std::uint8_t gcLclOverrideTail[] = {0x0B, 0x0D, 0x0F, 0x10, 0x35, 0x37};
} // namespace

std::int32_t mdb_lcl_aliases(const MDB_lcl_field_type* f)
{
    return f->field[(f->kind == gcMdbLclPoint ? 1 : f->kind == gcMdbLclLine ? 3 : 4) - 1];
}

std::int32_t mdb_lcl_hgtdepth(const MDB_lcl_field_type* f)
{
    return f->kind == gcMdbLclArea ? f->field[2] : f->kind == gcMdbLclLine ? f->field[3] : -1;
}

std::int32_t mdb_lcl_external_info(const MDB_lcl_field_type* f)
{
    return f->kind == gcMdbLclLine ? -1 : f->field[10];
}

void mdb_init_lcl_flds(MDB_lcl_field_type* f, std::uint8_t kind)
{
    if (kind != gcMdbLclArea && kind != gcMdbLclLine && kind != gcMdbLclPoint)
        std::abort();
    f->kind = kind;
    for (std::int32_t& position : f->field)
        position = -1;
    f->area7_value = -1;
    f->area13_value = 0;
    f->type_override = 0;
}

std::uint32_t mdb_lcl_defined_mask(const MDB_aux_table_type* table)
{
    return table->words[1];
}

std::uint8_t mdb_lcl_size_code(const MDB_aux_table_type* table, unsigned index)
{
    const std::uint32_t word = index < 16 ? table->words[2] : table->words[4];
    return static_cast<std::uint8_t>(word >> 2 * (index % 16) & 3);
}

std::uint8_t mdb_lcl_field_size_code(const MDB_aux_table_type* table, unsigned n)
{
    const std::uint32_t mask = mdb_lcl_defined_mask(table) & 0x1FFFFFFF;
    if (n == 0 || n > 29 || !(mask >> (n - 1) & 1))
        return 0xFF;
    unsigned index = 0;
    for (unsigned k = 1; k < n; ++k)
        index += mask >> (k - 1) & 1;
    return mdb_lcl_size_code(table, index);
}

int mdb_get_lcl_flds(MDB_work_area_tag_type* wa, const MDB_aux_table_type* table,
                     std::uint32_t* offset, MDB_lcl_field_type* f)
{
    if (!wa || !table || !offset || *offset > gcLclMaxOffset)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, *offset, gcLclMaxOffset);
    const std::uint32_t mask = mdb_lcl_defined_mask(table);
    std::uint32_t presence = 0xFFFFFFFF;
    int status = MDB_STATUS_SUCCESS;
    if (mask >> 29 & 1)
    {
        std::uint8_t b = 0;
        status = LclByte(&span, &b);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t bytes = b & 1 ? 1 : b & 2 ? 2 : b & 4 ? 3 : 4;
        std::uint32_t rest = 0;
        status = mdb_aux_span_le(&span, bytes - 1, &rest);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t value = b | rest << 8;
        presence = b & 1 ? value >> 1 : b & 2 ? value >> 2 : value >> 3;
    }
    unsigned index = 0;
    for (std::uint32_t defined = mask & 0x1FFFFFFF; defined != 0; defined &= defined - 1)
    {
        const unsigned n = static_cast<unsigned>(std::countr_zero(defined)) + 1;
        const std::uint8_t code = mdb_lcl_size_code(table, index++);
        if (!(presence & 1))
        {
            presence >>= 1;
            continue;
        }
        presence >>= 1;
        const std::uint32_t at = span.pos;
        std::uint32_t length = code + 1u;
        if (code == 3)
        {
            status = mdb_aux_span_var_size(&span, &length);
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        const std::uint32_t data = span.pos;
        if (f && LclKept(f->kind, n, wa))
        {
            f->field[n - 1] = static_cast<std::int32_t>(at);
            if (f->kind == gcMdbLclArea && n == 7)
            {
                std::uint32_t value = 0;
                std::uint32_t bytes = code < 3 ? code + 1u : 0;
                if (code == 3 && wa->lbl.tbl446.size != 0)
                {
                    const std::uint32_t size = wa->lbl.tbl446.size;
                    bytes = size < 0x100 ? 1 : size < 0x10000 ? 2 : size < 0x1000000 ? 3 : 4;
                    if (bytes > length)
                        bytes = length;
                }
                if (bytes != 0)
                {
                    status = mdb_aux_span_le(&span, bytes, &value);
                    if (status != MDB_STATUS_SUCCESS)
                        return status;
                    f->area7_value = static_cast<std::int32_t>(value);
                }
            }
            else if (f->kind == gcMdbLclArea && n == 13 && length != 0)
            {
                status = LclByte(&span, &f->area13_value);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
            }
            else if (f->kind == gcMdbLclPoint && n == 6 && code == 1)
            {
                std::uint32_t value = 0;
                status = mdb_aux_span_le(&span, 2, &value);
                if (status != MDB_STATUS_SUCCESS)
                    return status;
                f->type_override =
                    value == 0 || mdb_is_type_override_known(static_cast<std::uint16_t>(value))
                        ? static_cast<std::uint16_t>(value)
                        : 0xFFFF;
            }
        }
        span.pos = data;
        status = mdb_aux_span_skip(&span, length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    *offset = span.pos;
    return MDB_STATUS_SUCCESS;
}

bool mdb_is_type_override_known(std::uint16_t code)
{
    const unsigned high = code >> 8;
    if (high >= 0x1B && high <= 0x1F)
    {
        for (const std::uint8_t low : gcLclOverrideTail)
            if ((code & 0xFF) == low)
                return true;
        return false;
    }
    for (const LclOverrideRange_t& range : gcLclOverrides)
        if (code >= range.first && code <= range.last)
            return true;
    return false;
}

int mdb_get_lcl_alias_info(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint32_t own_label,
                           mdb_lcl_alias_info_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {0, own_label, -1, 0, 0};
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    if (offset < 0)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    int status = LclOpenVariable(wa, offset, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->end = static_cast<std::int32_t>(span.end);
    if (span.pos == span.end)
        return MDB_STATUS_SUCCESS;
    std::uint8_t b = 0;
    status = LclByte(&span, &b);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->lang = b & 0x3F;
    if (b & 0x40)
        info->next = static_cast<std::int32_t>(span.pos);
    return MDB_STATUS_SUCCESS;
}

int mdb_get_lcl_aliases(MDB_work_area_tag_type* wa, mdb_lcl_alias_info_type* info,
                        mdb_lcl_alias_type* aliases, std::uint32_t count, std::uint32_t* read)
{
    if (!wa || !info || (!aliases && count != 0) || !read)
        return MDB_STATUS_FAILURE;
    *read = 0;
    if (count != 0)
        std::memset(static_cast<void*>(aliases), 0xFF, sizeof *aliases * count);
    while (*read < count)
    {
        mdb_lcl_alias_type& alias = aliases[*read];
        if (!info->own_returned)
        {
            alias = {info->lang, 0, info->own_label, 0};
            info->own_returned = 1;
        }
        else
        {
            const int status = LclNextAlias(wa, info, &alias);
            if (status == MDB_STATUS_NOTHING)
                break;
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        ++*read;
    }
    return *read == 0 ? MDB_STATUS_NOTHING : MDB_STATUS_SUCCESS;
}

int MDB_get_alias_id(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint32_t own_label,
                     std::uint32_t* label, std::uint32_t number)
{
    if (!label)
        return MDB_STATUS_FAILURE;
    *label = 0xFFFFFFFF;
    mdb_lcl_alias_info_type info;
    int status = mdb_get_lcl_alias_info(wa, offset, own_label, &info);
    mdb_lcl_alias_type alias;
    if (status == MDB_STATUS_SUCCESS)
        status = LclAliasAt(wa, &info, number, &alias);
    if (status == MDB_STATUS_SUCCESS)
        *label = alias.label;
    return status;
}

int mdb_get_alias_lang_idx(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint32_t own_label,
                           std::uint32_t* label, std::uint32_t* number)
{
    if (!label || !number)
        return MDB_STATUS_FAILURE;
    *label = own_label;
    *number = 0;
    mdb_lcl_alias_info_type info;
    int status = mdb_get_lcl_alias_info(wa, offset, own_label, &info);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t language = MDB_get_language();
    mdb_lcl_alias_type alias = {info.lang, 0, own_label, 0};
    for (std::uint32_t n = 0;; ++n)
    {
        if (n != 0)
        {
            status = LclNextAlias(wa, &info, &alias);
            if (status == MDB_STATUS_NOTHING)
                return MDB_STATUS_SUCCESS;
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        if (alias.lang == language && alias.variant <= 1)
        {
            *label = alias.label;
            *number = n;
            return MDB_STATUS_SUCCESS;
        }
    }
}

std::uint32_t mdb_get_alias_idx(MDB_work_area_tag_type* wa, std::int32_t offset,
                                std::uint32_t own_label, std::uint32_t sought)
{
    mdb_lcl_alias_info_type info;
    if (mdb_get_lcl_alias_info(wa, offset, own_label, &info) != MDB_STATUS_SUCCESS)
        return 0;
    // First pass: the alias whose label id is the sought one.
    const mdb_lcl_alias_info_type first = info;
    mdb_lcl_alias_type alias = {info.lang, 0, own_label, 0};
    for (std::uint32_t n = 0;; ++n)
    {
        if (n != 0 && LclNextAlias(wa, &info, &alias) != MDB_STATUS_SUCCESS)
            break;
        if (alias.label == sought)
            return n;
    }
    // Second pass: the alias whose text equals the sought label's at the primary and secondary
    // levels. A label that cannot be decoded equals none.
    constexpr std::uint32_t text_size = 151;
    char wanted[text_size];
    if (mdb_get_lbl_offset(wa, sought, wanted, text_size, MDB_LBL_MAP_CODE_PAGE, nullptr,
                           nullptr) != MDB_STATUS_SUCCESS ||
        wanted[0] == '\0')
        return 0;
    const std::uint16_t code_page = wa->lbl.code_page;
    info = first;
    alias = {info.lang, 0, own_label, 0};
    for (std::uint32_t n = 0;; ++n)
    {
        if (n != 0 && LclNextAlias(wa, &info, &alias) != MDB_STATUS_SUCCESS)
            return 0;
        char text[text_size];
        if (mdb_get_lbl_offset(wa, alias.label, text, text_size, MDB_LBL_MAP_CODE_PAGE, nullptr,
                               nullptr) == MDB_STATUS_SUCCESS &&
            mdb_chr_strncmp_cp(&wa->srt_wa, wanted, code_page, text, code_page, text_size) == 0)
            return n;
    }
}

int mdb_get_lcl_type_info(MDB_work_area_tag_type* wa, std::int32_t offset,
                          mdb_lcl_ha_type_info_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {-1, -1};
    if (offset < 0)
        return offset == -1 ? MDB_STATUS_SUCCESS : MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    const int status = LclOpenVariable(wa, offset, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *info = {static_cast<std::int32_t>(span.pos), static_cast<std::int32_t>(span.end)};
    return MDB_STATUS_SUCCESS;
}

int mdb_get_lcl_ha_types(MDB_work_area_tag_type* wa, mdb_lcl_alias_type* alias,
                         const mdb_lcl_ha_type_info_type* info)
{
    if (!wa || !alias || !info)
        return MDB_STATUS_FAILURE;
    if (alias->ha != 0xFF)
        return MDB_STATUS_SUCCESS;
    alias->ha = static_cast<std::uint8_t>(wa->rgn.aux_points.words[0]);
    if (info->start >= 0 && info->start < info->end)
    {
        mdb_aux_span_type span;
        mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(info->start),
                          static_cast<std::uint32_t>(info->end));
        return LclByte(&span, &alias->ha);
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_color_style(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint8_t* first,
                            std::uint8_t* second)
{
    if (!wa || !first || !second)
        return MDB_STATUS_FAILURE;
    *first = *second = 0;
    if (offset <= 0 || mdb_lcl_size_code(&wa->rgn.aux_lines, 0) != 1)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(offset),
                      static_cast<std::uint32_t>(offset) + 2);
    std::uint32_t v = 0;
    const int status = mdb_aux_span_le(&span, 2, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = v & 0x3F;
    *second = v >> 6 & 0xF;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_fill_style(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint8_t* first,
                           std::uint8_t* second, std::uint8_t* third)
{
    if (!wa || !first || !second || !third)
        return MDB_STATUS_FAILURE;
    *first = *second = *third = 0;
    if (offset <= 0 || mdb_lcl_size_code(&wa->rgn.aux_areas, 0) == 0)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(offset),
                      static_cast<std::uint32_t>(offset) + 2);
    std::uint32_t v = 0;
    const int status = mdb_aux_span_le(&span, 2, &v);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *first = static_cast<std::uint8_t>(v >> 10 & 0x3F);
    *second = v & 0x3F;
    *third = v >> 6 & 0xF;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_clear_info(MDB_work_area_tag_type* wa, std::int32_t offset,
                           MDB_lcl_clear_info_tag_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclOpenRequired(wa, offset, &span);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_le(&span, 4, &r->flags);
    const unsigned shifts[4] = {1, 4, 7, 10};
    for (unsigned i = 0; i < 4 && status == MDB_STATUS_SUCCESS; ++i)
        status = mdb_aux_span_le(&span, r->flags >> shifts[i] & 3, &r->values[i]);
    return status;
}

int MDB_get_lcl_txtfnt(MDB_work_area_tag_type* wa, std::int32_t offset, MDB_lcl_txtfnt_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    r->font = 8;
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclOpenRequired(wa, offset, &span);
    std::uint8_t f = 0;
    std::uint8_t d = 0;
    std::uint8_t colour = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = LclByte(&span, &f);
    if (status == MDB_STATUS_SUCCESS)
        status = LclByte(&span, &d);
    if (status == MDB_STATUS_SUCCESS && (f & 4))
        status = LclByte(&span, &colour);
    if (status == MDB_STATUS_SUCCESS && (f & 0x20))
    {
        status = LclByte(&span, &r->extra);
        r->present |= 2;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->flag0 = f & 1;
    if (f & 2)
    {
        r->present |= 1;
        r->font = d & 0xF;
        r->second = d >> 4 & 3;
        r->third = d >> 6 & 3;
        r->colour = static_cast<std::uint16_t>(colour + (f & 8 ? 256 : 0));
        r->flag4 = f >> 4 & 1;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_hgtdepth(MDB_work_area_tag_type* wa, std::int32_t offset, MDB_lcl_hgtdepth_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclOpenRequired(wa, offset, &span);
    std::uint8_t flags = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = LclByte(&span, &flags);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_le(&span, (flags >> 3 & 3) + 1u, &r->value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->height = flags & 1;
    r->unit = flags >> 1 & 3;
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_airptdat(MDB_work_area_tag_type* wa, std::int32_t offset, MDB_lcl_airptdat_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclOpenRequired(wa, offset, &span);
    std::uint8_t flags = 0;
    std::uint8_t second = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = LclByte(&span, &flags);
    if (status == MDB_STATUS_SUCCESS && (flags & 2))
        status = LclByte(&span, &second);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->flags = static_cast<std::uint16_t>(flags | second << 8);
    // Values wider than the record keep their first 4 bytes.
    const std::uint32_t n = (flags >> 4 & 7) + 1u;
    status = mdb_aux_span_bytes(&span, r->value, n < 4 ? n : 4);
    if (status == MDB_STATUS_SUCCESS && n > 4)
        status = mdb_aux_span_skip(&span, n - 4);
    return status;
}

int MDB_get_lcl_group_info(MDB_work_area_tag_type* wa, std::int32_t offset,
                           MDB_lcl_group_info_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclOpenRequired(wa, offset, &span);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_le(&span, 4, &r->id);
    return status;
}

int MDB_get_lcl_group_id(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint32_t* id)
{
    if (!id)
        return MDB_STATUS_FAILURE;
    MDB_lcl_group_info_type r = {};
    const int status = MDB_get_lcl_group_info(wa, offset, &r);
    *id = r.id;
    return status;
}

int MDB_get_lcl_landmark_info(MDB_work_area_tag_type* wa, std::int32_t offset,
                              MDB_lcl_landmark_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    if (offset == -1)
        return MDB_STATUS_NOTHING;
    if (offset < 0)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type bits;
    int status = mdb_fbitbuf_init(wa->rgn.rgn_file, static_cast<std::uint32_t>(offset), 0, &bits);
    std::uint32_t prefix = 0;
    std::uint32_t value = 0;
    const std::uint32_t w = wa->rgn.ext_value44;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_get_var_sz(&bits, &prefix);
    if (status == MDB_STATUS_SUCCESS && (w == 0 || w > 32))
        status = MDB_STATUS_FAILURE;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_fbitbuf_get_bits(&bits, &value, w);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->id = value + wa->rgn.ext_values32[2];
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_pnt_symbol(MDB_work_area_tag_type* wa, std::int32_t offset, std::uint32_t* symbol)
{
    if (!wa || !symbol)
        return MDB_STATUS_FAILURE;
    *symbol = 0;
    if (offset == -1)
        return MDB_STATUS_NOTHING;
    const std::uint8_t code = mdb_lcl_field_size_code(&wa->rgn.aux_points, 4);
    if (offset < 0 || code > 1)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(offset),
                      static_cast<std::uint32_t>(offset) + code + 1);
    return mdb_aux_span_le(&span, code + 1u, symbol);
}
