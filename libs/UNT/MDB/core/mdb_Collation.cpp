// Collation over a sort table: stepping through characters (double-byte, UTF-8 and
// contractions), weighing them level by level, and the comparisons, searches, base characters
// and weight strings built on that.
#include "UNT/MDB/core/mdb_SrtRead.h"

#include "UNT/MDB/core/mdb_Srt.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>

namespace
{
constexpr unsigned gcCollMaxWeights = 8;

enum class CollKind_t
{
    Records, // consecutive weight records of `table`
    Code,    // one element weighing `value` at every level
    Han,     // two computed elements of code point `value`
};

// One character as it collates: its bytes, its elements and where their weights come from.
struct CollChar_t
{
    std::uint32_t length = 1;
    std::uint32_t elements = 1;
    CollKind_t kind = CollKind_t::Code;
    const MDB_srt_wa_tag_type* table = nullptr;
    std::uint64_t offset = 0;
    std::uint32_t stride = 0;
    std::uint32_t value = 0;
    // The single element's record as read with the entry (size 0 when not read).
    mdb_srt_record_copy_type record{};
};

std::uint32_t CollMode(const MDB_srt_wa_tag_type* srt)
{
    return srt->flags >> 10 & 7;
}

bool CollHasContractions(const MDB_srt_wa_tag_type* srt)
{
    return srt->contraction_size != 0;
}

bool CollHasExpansions(const MDB_srt_wa_tag_type* srt)
{
    return srt->expansion_count != 0;
}

std::uint32_t CollLevels(const MDB_srt_wa_tag_type* srt)
{
    return (srt->flags & 7) + 1;
}

bool CollBackward(const MDB_srt_wa_tag_type* srt, std::uint8_t level)
{
    return level < 5 && (srt->flags & 8u << level) != 0;
}

bool CollDoubleByteCodePage(std::uint16_t code_page)
{
    return code_page == 932 || code_page == 936 || code_page == 949 || code_page == 950;
}

// Whether p begins a double-byte character; a lead byte before the terminator stands alone.
bool CollIsLead(const MDB_srt_wa_tag_type* srt, const std::uint8_t* p)
{
    const std::uint32_t mode = CollMode(srt);
    if (mode != 1 && mode != 2)
        return false;
    bool lead = false;
    if (srt->code_page == 932)
        lead = (p[0] >= 0x81 && p[0] <= 0x9F) || (p[0] >= 0xE0 && p[0] <= 0xFC);
    else if (CollDoubleByteCodePage(srt->code_page))
        lead = p[0] >= 0x81 && p[0] <= 0xFE;
    return lead && p[1] != 0;
}

// The sub-table of a lead byte whose entry has bit 7 (index in its level-0 field).
int CollOpenSubTable(const MDB_srt_wa_tag_type* srt, const mdb_srt_ndx_tbl_entry_type& lead,
                     MDB_srt_wa_tag_type* sub)
{
    std::uint16_t index = 0;
    const int status =
        mdb_srt_lvl_weight(srt, 0, static_cast<std::uint32_t>(lead.weights_offset), &index);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *sub = {};
    sub->srt_file = srt->srt_file;
    return mdb_open_srt_wa_by_ndx(sub, index, 1);
}

// The weights of an entry: its own record, or its run of expansion records (located only when
// weights are wanted: a step needs the element count alone).
int CollFromEntry(const MDB_srt_wa_tag_type* table, const mdb_srt_ndx_tbl_entry_type& entry,
                  CollChar_t* c, const mdb_srt_record_copy_type* record = nullptr,
                  bool weights = true)
{
    c->elements = (entry.flags >> 4 & 7) + 1u;
    c->kind = CollKind_t::Records;
    c->table = table;
    if (c->elements == 1 || !weights)
    {
        c->offset = static_cast<std::uint32_t>(entry.weights_offset);
        if (record)
            c->record = *record;
        return MDB_STATUS_SUCCESS;
    }
    std::uint16_t first = 0;
    if (!record || !mdb_srt_copy_weight(table, 0, *record, &first))
    {
        const int status =
            mdb_srt_lvl_weight(table, 0, static_cast<std::uint32_t>(entry.weights_offset), &first);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (first == 0 || first - 1u + c->elements > table->expansion_count)
        return MDB_STATUS_FAILURE;
    c->offset =
        table->expansion_table + static_cast<std::uint64_t>(first - 1u) * table->weight_size;
    c->stride = table->weight_size;
    return MDB_STATUS_SUCCESS;
}

// Whether the character after the first `length` bytes of p may end a contraction.
bool CollMaySecond(const MDB_srt_wa_tag_type* srt, const std::uint8_t* next)
{
    mdb_srt_ndx_tbl_entry_type entry{};
    if (CollIsLead(srt, next))
    {
        if (CollMode(srt) != 2)
            return false;
        if (mdb_chr_get_ndx_info(srt, &entry, next[0] - 1u) != MDB_STATUS_SUCCESS)
            return true;
        if (!(entry.flags & 0x80))
            return false;
        MDB_srt_wa_tag_type sub;
        if (CollOpenSubTable(srt, entry, &sub) != MDB_STATUS_SUCCESS ||
            mdb_chr_get_ndx_info(&sub, &entry, next[1] - 1u) != MDB_STATUS_SUCCESS)
            return true;
        return (entry.flags & 0x08) != 0;
    }
    if (mdb_chr_get_ndx_info(srt, &entry, next[0] - 1u) != MDB_STATUS_SUCCESS)
        return true;
    return (entry.flags & 0x08) != 0;
}

// Matches the contraction run of the character at p (length 1 or 2 bytes) held in `table`:
// 0 with c filled, 3 when none matches, 1 when a record runs past the contraction table.
int CollMatchContraction(const MDB_srt_wa_tag_type* srt, const MDB_srt_wa_tag_type* table,
                         const mdb_srt_ndx_tbl_entry_type& entry, const std::uint8_t* p,
                         std::uint32_t length, CollChar_t* c)
{
    const std::uint8_t* next = p + length;
    if (next[0] == 0 || !CollMaySecond(srt, next))
        return MDB_STATUS_NOTHING;
    std::uint64_t at = static_cast<std::uint32_t>(entry.contraction_offset);
    const std::uint64_t end =
        static_cast<std::uint64_t>(table->contraction_table) + table->contraction_size;
    while (at < end)
    {
        std::uint8_t record[10];
        int status = mdb_srt_read(table, at, record, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t bytes = (record[0] >> 3 & 7) + 2u;
        const std::uint32_t elements = (record[0] & 7) + 1u;
        const std::uint64_t size =
            1 + bytes + static_cast<std::uint64_t>(elements) * table->weight_size;
        if (at + size > end)
            return MDB_STATUS_FAILURE;
        status = mdb_srt_read(table, at + 1, record + 1, bytes);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (record[1] != p[0] || (length == 2 && record[2] != p[1]))
            return MDB_STATUS_NOTHING;
        std::uint32_t same = 0;
        while (same < bytes && p[same] != 0 && p[same] == record[1 + same])
            ++same;
        if (same == bytes)
        {
            c->length = bytes;
            c->elements = elements;
            c->kind = CollKind_t::Records;
            c->table = table;
            c->offset = at + 1 + bytes;
            c->stride = table->weight_size;
            return MDB_STATUS_SUCCESS;
        }
        at += size;
    }
    return MDB_STATUS_NOTHING;
}

// A character entry with its contraction run tried first.
int CollFromEntryOrContraction(const MDB_srt_wa_tag_type* srt, const MDB_srt_wa_tag_type* table,
                               const mdb_srt_ndx_tbl_entry_type& entry,
                               const mdb_srt_record_copy_type& record, const std::uint8_t* p,
                               std::uint32_t length, bool weights, CollChar_t* c)
{
    if (entry.contraction_offset != 0)
    {
        const int status = CollMatchContraction(srt, table, entry, p, length, c);
        if (status != MDB_STATUS_NOTHING)
            return status;
    }
    c->length = length;
    return CollFromEntry(table, entry, c, &record, weights);
}

// Classifies the character at p (not the terminator). With weights false a table without
// contractions and expansions steps single bytes without looking them up. On failure c keeps
// a step of at least one byte that stays before the terminator, and one element.
int CollClassify(const MDB_srt_wa_tag_type* srt, const std::uint8_t* p, bool weights,
                 MDB_srt_wa_tag_type* sub, CollChar_t* c)
{
    // Field by field: a whole-record copy here stalls on its own fresh stores.
    c->length = 1;
    c->elements = 1;
    c->kind = CollKind_t::Code;
    c->table = nullptr;
    c->offset = 0;
    c->stride = 0;
    c->record.size = 0;
    c->value = p[0];
    const std::uint32_t mode = CollMode(srt);
    mdb_srt_ndx_tbl_entry_type entry{};
    mdb_srt_record_copy_type record{};
    if (mode == 3)
    {
        std::uint32_t code_point = 0;
        int status =
            mdb_chr_get_unicode_val(srt, reinterpret_cast<const char*>(p), &code_point, &c->length);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (code_point <= 254)
            status = mdb_srt_get_entry(srt, code_point - 1, &entry, &record);
        else
        {
            bool implicit = false;
            status = mdb_chr_get_ext_ndx_info(srt, &entry, code_point, &implicit);
            if (status == MDB_STATUS_SUCCESS && implicit)
            {
                c->elements = 2;
                c->kind = CollKind_t::Han;
                c->value = code_point;
                return MDB_STATUS_SUCCESS;
            }
        }
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t length = c->length;
        status = CollFromEntry(srt, entry, c, &record, weights);
        c->length = length;
        return status;
    }
    if (CollIsLead(srt, p))
    {
        c->length = 2;
        c->value = p[0] * 256u + p[1];
        if (mode == 1)
            return MDB_STATUS_SUCCESS;
        int status = mdb_chr_get_ndx_info(srt, &entry, p[0] - 1u);
        if (status != MDB_STATUS_SUCCESS || !(entry.flags & 0x80))
            return status;
        status = CollOpenSubTable(srt, entry, sub);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_srt_get_entry(sub, p[1] - 1u, &entry, &record);
        if (status == MDB_STATUS_SUCCESS)
            status = CollFromEntryOrContraction(srt, sub, entry, record, p, 2, weights, c);
        if (status != MDB_STATUS_SUCCESS)
        {
            c->length = 2;
            c->elements = 1;
        }
        return status;
    }
    if (!weights && !CollHasContractions(srt) && !CollHasExpansions(srt))
        return MDB_STATUS_SUCCESS;
    int status = mdb_srt_get_entry(srt, p[0] - 1u, &entry, &record);
    if (status == MDB_STATUS_SUCCESS)
        status = CollFromEntryOrContraction(srt, srt, entry, record, p, 1, weights, c);
    if (status != MDB_STATUS_SUCCESS)
    {
        c->length = 1;
        c->elements = 1;
    }
    return status;
}

// The non-zero weights of a classified character at level (at most 8).
int CollWeights(const CollChar_t& c, std::uint8_t level, std::uint16_t out[gcCollMaxWeights],
                std::uint32_t* count)
{
    *count = 0;
    std::uint16_t w[gcCollMaxWeights];
    std::uint32_t n = 0;
    switch (c.kind)
    {
    case CollKind_t::Code:
        w[n++] = static_cast<std::uint16_t>(c.value);
        break;
    case CollKind_t::Han:
        if (level == 0)
        {
            const bool main = c.value >= 0x4E00 && c.value <= 0x9FBB;
            w[n++] = static_cast<std::uint16_t>((main ? 0xFB40u : 0xFB80u) + (c.value >> 15));
            w[n++] = static_cast<std::uint16_t>((c.value & 0x7FFF) | 0x8000);
        }
        else
        {
            const std::uint16_t weight = level == 1 ? 0x20 : 2;
            w[n++] = weight;
            w[n++] = weight;
        }
        break;
    case CollKind_t::Records:
        if (c.record.size > 0 && mdb_srt_copy_weight(c.table, level, c.record, &w[0]))
        {
            n = 1;
            break;
        }
        for (std::uint32_t e = 0; e < c.elements && e < gcCollMaxWeights; ++e)
        {
            const int status = mdb_srt_lvl_weight(
                c.table, level, c.offset + static_cast<std::uint64_t>(e) * c.stride, &w[n]);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            ++n;
        }
        break;
    }
    for (std::uint32_t i = 0; i < n; ++i)
        if (w[i] != 0)
            out[(*count)++] = w[i];
    return MDB_STATUS_SUCCESS;
}

// Steps over the character at p (not the terminator); *elements gets its element count.
const std::uint8_t* CollNext(const MDB_srt_wa_tag_type* srt, const std::uint8_t* p,
                             std::uint32_t* elements)
{
    MDB_srt_wa_tag_type sub;
    CollChar_t c;
    const int status = CollClassify(srt, p, false, &sub, &c);
    if (elements)
        *elements = status == MDB_STATUS_SUCCESS ? c.elements : 1;
    return p + c.length;
}

const std::uint8_t* CollBytes(const char* text)
{
    return reinterpret_cast<const std::uint8_t*>(text);
}

// The state of one string in a level comparison.
struct CollSide_t
{
    const std::uint8_t* start;
    const std::uint8_t* position;
    std::uint32_t index;
    std::uint32_t count;
    std::uint16_t weights[gcCollMaxWeights];
};

bool CollEnded(const CollSide_t& s, bool backward)
{
    return s.count == 0 && (backward ? s.position == s.start : s.position[0] == 0);
}

// The weights at level of every byte of a single-byte table without contractions, by byte
// value, decoded on the first request; null for other tables (and when they cannot be held).
const mdb_srt_byte_weight_type* CollByteWeights(const MDB_srt_wa_tag_type* srt, std::uint8_t level)
{
    mdb_srt_byte_weights_type* const cache = srt->byte_weights.get();
    if (!cache || level >= 5 || CollMode(srt) != 0 || CollHasContractions(srt))
        return nullptr;
    std::call_once(cache->decoded[level],
                   [srt, level, cache]
                   {
                       std::unique_ptr<mdb_srt_byte_weight_type[]> bytes(
                           new (std::nothrow) mdb_srt_byte_weight_type[256]);
                       if (!bytes)
                           return;
                       for (unsigned b = 1; b < 256; ++b)
                       {
                           // Such a table weighs a byte whatever follows it.
                           const std::uint8_t text[2] = {static_cast<std::uint8_t>(b), 0};
                           MDB_srt_wa_tag_type sub;
                           CollChar_t c;
                           mdb_srt_byte_weight_type& entry = bytes[b];
                           entry.count = 0;
                           entry.status = CollClassify(srt, text, true, &sub, &c);
                           if (entry.status == MDB_STATUS_SUCCESS)
                               entry.status = CollWeights(c, level, entry.weights, &entry.count);
                       }
                       cache->levels[level] = std::move(bytes);
                   });
    return cache->levels[level].get();
}

// The next group of non-zero weights of a string; its end yields one weight 0. bytes: the
// table's byte weights at the level, or null.
int CollFetch(const MDB_srt_wa_tag_type* srt, CollSide_t* s, std::uint8_t level, bool backward,
              const mdb_srt_byte_weight_type* bytes)
{
    for (;;)
    {
        if (backward ? s->position == s->start : s->position[0] == 0)
        {
            s->weights[0] = 0;
            s->count = 1;
            s->index = 0;
            return MDB_STATUS_SUCCESS;
        }
        const std::uint8_t* at = s->position;
        if (backward)
            at = CollBytes(mdb_move_prev_char(srt, reinterpret_cast<const char*>(s->position),
                                              reinterpret_cast<const char*>(s->start)));
        std::uint32_t length = 1;
        if (bytes)
        {
            const mdb_srt_byte_weight_type& b = bytes[at[0]];
            if (b.status != MDB_STATUS_SUCCESS)
                return b.status;
            std::copy(b.weights, b.weights + b.count, s->weights);
            s->count = b.count;
        }
        else
        {
            MDB_srt_wa_tag_type sub;
            CollChar_t c;
            int status = CollClassify(srt, at, true, &sub, &c);
            if (status == MDB_STATUS_SUCCESS)
                status = CollWeights(c, level, s->weights, &s->count);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            length = c.length;
        }
        s->position = backward ? at : at + length;
        s->index = 0;
        if (s->count > 0)
            return MDB_STATUS_SUCCESS;
    }
}

int CollCompareLevel(const MDB_srt_wa_tag_type* srt, const char* left, const char* right,
                     std::uint32_t n, std::uint8_t level)
{
    const bool backward = CollBackward(srt, level);
    const mdb_srt_byte_weight_type* const bytes = CollByteWeights(srt, level);
    CollSide_t sides[2] = {};
    const char* texts[2] = {left, right};
    for (unsigned i = 0; i < 2; ++i)
    {
        sides[i].start = CollBytes(texts[i]);
        sides[i].position = backward ? CollBytes(mdb_skip_chars(srt, texts[i], n)) : sides[i].start;
    }
    for (std::uint32_t step = 0; step < n; ++step)
    {
        const bool left_ended = CollEnded(sides[0], backward);
        const bool right_ended = CollEnded(sides[1], backward);
        if (left_ended || right_ended)
            return left_ended && right_ended ? 0 : left_ended ? -1 : 1;
        for (CollSide_t& s : sides)
            if (s.count == 0 && CollFetch(srt, &s, level, backward, bytes) != MDB_STATUS_SUCCESS)
                return 0;
        const std::uint16_t a = sides[0].weights[sides[0].index];
        const std::uint16_t b = sides[1].weights[sides[1].index];
        if (a != b)
            return a < b ? -1 : 1;
        for (CollSide_t& s : sides)
            if (++s.index >= s.count)
                s.index = s.count = 0;
    }
    return 0;
}

int CollByteCompare(const char* left, const char* right, std::uint32_t n)
{
    const int r = std::strncmp(left, right, n);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// The smallest byte from 1 up to `byte` (skipping 30 and 31) whose entry's level-0 field is
// `weight`; `byte` itself when none is, 0 when a lookup fails.
std::uint8_t CollSmallestWithPrimary(const MDB_srt_wa_tag_type* srt, std::uint8_t byte,
                                     std::uint16_t weight)
{
    for (std::uint32_t c = 1; c <= byte; ++c)
    {
        if (c == 30 || c == 31)
            continue;
        mdb_srt_ndx_tbl_entry_type entry{};
        std::uint16_t w = 0;
        if (mdb_chr_get_ndx_info(srt, &entry, c - 1) != MDB_STATUS_SUCCESS ||
            mdb_srt_lvl_weight(srt, 0, static_cast<std::uint32_t>(entry.weights_offset), &w) !=
                MDB_STATUS_SUCCESS)
            return 0;
        if (w == weight)
            return static_cast<std::uint8_t>(c);
    }
    return byte;
}
} // namespace

const mdb_srt_byte_weight_type* mdb_srt_primary_byte_weights(const MDB_srt_wa_tag_type* srt)
{
    if (!mdb_srt_is_open(srt) || CollBackward(srt, 0))
        return nullptr;
    return CollByteWeights(srt, 0);
}

std::uint32_t mdb_chr_strlen(const MDB_srt_wa_tag_type* srt, const char* text,
                             std::uint32_t* elements)
{
    std::uint32_t characters = 0;
    std::uint32_t total = 0;
    if (text)
    {
        if (mdb_srt_is_open(srt) &&
            (CollHasContractions(srt) || CollHasExpansions(srt) || CollMode(srt) != 0))
        {
            for (const std::uint8_t* p = CollBytes(text); *p != 0; ++characters)
            {
                std::uint32_t e = 0;
                p = CollNext(srt, p, &e);
                total += e;
            }
        }
        else
            total = characters = static_cast<std::uint32_t>(std::strlen(text));
    }
    if (elements)
        *elements = total;
    return characters;
}

std::uint32_t MDB_chr_coll_elem_cnt(const MDB_srt_wa_tag_type* srt, const char* text)
{
    std::uint32_t elements = 0;
    mdb_chr_strlen(srt, text, &elements);
    return elements;
}

const char* mdb_skip_chars(const MDB_srt_wa_tag_type* srt, const char* text, std::uint32_t n)
{
    if (!text)
        return text;
    const std::uint8_t* p = CollBytes(text);
    const bool walk = mdb_srt_is_open(srt) && (CollHasContractions(srt) || CollMode(srt) != 0);
    for (std::uint32_t i = 0; i < n && *p != 0; ++i)
        p = walk ? CollNext(srt, p, nullptr) : p + 1;
    return reinterpret_cast<const char*>(p);
}

std::uint32_t mdb_chr_strbytes(const MDB_srt_wa_tag_type* srt, const char* text, std::uint32_t n)
{
    return static_cast<std::uint32_t>(mdb_skip_chars(srt, text, n) - text);
}

const char* mdb_move_prev_char(const MDB_srt_wa_tag_type* srt, const char* position,
                               const char* start)
{
    if (position <= start || !mdb_srt_is_open(srt) ||
        (!CollHasContractions(srt) && !CollHasExpansions(srt) && CollMode(srt) == 0))
        return position - 1;
    const std::uint8_t* p = CollBytes(start);
    const std::uint8_t* last = p;
    while (*p != 0 && p < CollBytes(position))
    {
        last = p;
        p = CollNext(srt, p, nullptr);
    }
    return reinterpret_cast<const char*>(last);
}

int mdb_chr_strncmp_lvls(const MDB_srt_wa_tag_type* srt, const char* left, const char* right,
                         std::uint32_t n, std::uint8_t highest_level)
{
    if (!left)
        left = "";
    if (!right)
        right = "";
    if (!mdb_srt_is_open(srt))
        return CollByteCompare(left, right, n);
    const std::uint32_t levels = CollLevels(srt);
    for (std::uint32_t level = 0; level <= highest_level && level < levels; ++level)
    {
        const int r = CollCompareLevel(srt, left, right, n, static_cast<std::uint8_t>(level));
        if (r != 0)
            return r;
    }
    return highest_level < levels ? 0 : CollByteCompare(left, right, n);
}

const char* mdb_chr_strstr(const MDB_srt_wa_tag_type* srt, const char* text, const char* pattern,
                           std::uint32_t* position, std::uint32_t* length)
{
    if (position)
        *position = 0;
    if (length)
        *length = 0;
    if (!text || !pattern)
        return nullptr;
    if (!mdb_srt_is_open(srt))
    {
        const char* found = std::strstr(text, pattern);
        if (found && position)
            *position = static_cast<std::uint32_t>(found - text);
        if (found && length)
            *length = static_cast<std::uint32_t>(std::strlen(pattern));
        return found;
    }
    const std::uint32_t p = MDB_chr_coll_elem_cnt(srt, pattern);
    const std::uint32_t s = MDB_chr_coll_elem_cnt(srt, text);
    if (s < p)
        return nullptr;
    const std::uint8_t* at = CollBytes(text);
    for (std::uint32_t i = 0; i <= s - p; ++i)
    {
        const char* here = reinterpret_cast<const char*>(at);
        if (mdb_chr_strncmp_lvls(srt, here, pattern, p, 0) == 0)
        {
            if (position)
                *position = i;
            if (length)
            {
                std::uint32_t characters = p;
                if (CollHasContractions(srt) || CollHasExpansions(srt))
                {
                    characters = 0;
                    std::uint32_t sum = 0;
                    for (const std::uint8_t* q = at; sum < p && *q != 0; ++characters)
                    {
                        std::uint32_t e = 0;
                        q = CollNext(srt, q, &e);
                        sum += e;
                    }
                }
                *length = characters;
            }
            return here;
        }
        if (*at == 0)
            break;
        at = CollNext(srt, at, nullptr);
    }
    return nullptr;
}

int mdb_chr_strncmp_cp(const MDB_srt_wa_tag_type* srt, const char* text1, std::uint16_t code_page1,
                       const char* text2, std::uint16_t code_page2, std::uint32_t count)
{
    if (code_page1 != code_page2)
        return -1;
    return mdb_chr_strncmp_lvls(srt, text1, text2, count, 1);
}

void mdb_move_chrs(const MDB_srt_wa_tag_type* srt, char* buffer, std::uint32_t target,
                   std::uint32_t source, std::uint32_t count, std::uint16_t code_page)
{
    if (!buffer || target >= source)
        return;
    if (mdb_srt_is_open(srt) && srt->code_page == code_page)
    {
        char* to = const_cast<char*>(mdb_skip_chars(srt, buffer, target));
        const char* from = mdb_skip_chars(srt, buffer, source);
        const char* end = mdb_skip_chars(srt, from, count);
        // The byte after the characters moves with them (the terminator at the text's end).
        std::memmove(to, from, static_cast<std::size_t>(end - from) + 1);
        return;
    }
    std::memmove(buffer + target, buffer + source, count);
}

std::uint8_t MDB_chr_get_base_char(const MDB_srt_wa_tag_type* srt, std::uint8_t byte)
{
    if (!mdb_srt_is_open(srt) || byte < 0x20 || CollMode(srt) != 0 ||
        (srt->code_page == 1252 && byte <= 0x5A))
        return byte;
    mdb_srt_ndx_tbl_entry_type entry{};
    std::uint16_t weight = 0;
    if (mdb_chr_get_ndx_info(srt, &entry, byte - 1u) != MDB_STATUS_SUCCESS ||
        (entry.flags >> 4 & 7) != 0 ||
        mdb_srt_lvl_weight(srt, 0, static_cast<std::uint32_t>(entry.weights_offset), &weight) !=
            MDB_STATUS_SUCCESS)
        return byte;
    const std::uint8_t base = CollSmallestWithPrimary(srt, byte, weight);
    return base == 0 ? byte : base;
}

char* MDB_chr_get_base_str(const MDB_srt_wa_tag_type* srt, const char* source, char* destination,
                           std::uint32_t size)
{
    if (!destination || size == 0)
        return destination;
    std::memset(destination, 0, size);
    if (!source)
        return destination;
    if (!mdb_srt_is_open(srt) || CollMode(srt) != 0)
    {
        std::uint32_t bytes = mdb_chr_strbytes(srt, source, size);
        if (bytes > size - 1)
            bytes = size - 1;
        std::memcpy(destination, source, bytes);
        return destination;
    }
    std::uint32_t out = 0;
    for (const std::uint8_t* p = CollBytes(source); *p != 0 && out < size - 1; ++p)
    {
        mdb_srt_ndx_tbl_entry_type entry{};
        CollChar_t c;
        if (mdb_chr_get_ndx_info(srt, &entry, *p - 1u) != MDB_STATUS_SUCCESS ||
            (entry.flags >> 4 & 7) == 0 || CollFromEntry(srt, entry, &c) != MDB_STATUS_SUCCESS)
        {
            destination[out++] = static_cast<char>(MDB_chr_get_base_char(srt, *p));
            continue;
        }
        for (std::uint32_t e = 0; e < c.elements && out < size - 1; ++e)
        {
            std::uint16_t weight = 0;
            std::uint8_t base = *p;
            if (mdb_srt_lvl_weight(srt, 0, c.offset + static_cast<std::uint64_t>(e) * c.stride,
                                   &weight) == MDB_STATUS_SUCCESS)
                base = CollSmallestWithPrimary(srt, *p, weight);
            destination[out++] = static_cast<char>(base == 0 ? *p : base);
        }
    }
    return destination;
}

int mdb_chr_get_char_weights(const MDB_srt_wa_tag_type* srt, const char* text, std::uint8_t level,
                             std::uint16_t weights[8], std::uint32_t* count, std::uint32_t* length)
{
    if (!text || !weights || !count || !length || !mdb_srt_is_open(srt) || text[0] == 0)
        return MDB_STATUS_FAILURE;
    MDB_srt_wa_tag_type sub;
    CollChar_t c;
    int status = CollClassify(srt, CollBytes(text), true, &sub, &c);
    if (status == MDB_STATUS_SUCCESS)
        status = CollWeights(c, level, weights, count);
    *length = c.length;
    return status;
}

int MDB_chr_weights_init(MDB_chr_weights_str_type* weights, std::uint32_t capacity)
{
    if (!weights)
        return MDB_STATUS_FAILURE;
    *weights = {};
    if (capacity == 0)
        return MDB_STATUS_SUCCESS;
    if (capacity > 0x55555555u)
        return MDB_STATUS_LIMIT;
    weights->buffer = std::malloc(static_cast<std::size_t>(capacity) * 3);
    if (!weights->buffer)
        return MDB_STATUS_LIMIT;
    weights->capacity = capacity;
    weights->weights = static_cast<std::uint16_t*>(weights->buffer);
    weights->char_index = static_cast<std::uint8_t*>(weights->buffer) + 2 * capacity;
    return MDB_STATUS_SUCCESS;
}

void MDB_chr_weights_destroy(MDB_chr_weights_str_type* weights)
{
    if (!weights)
        return;
    std::free(weights->buffer);
    *weights = {};
}

int MDB_chr_weights_fetch(const MDB_srt_wa_tag_type* srt, const char* text, std::uint8_t level,
                          MDB_chr_weights_str_type* weights)
{
    if (!weights || !text)
        return MDB_STATUS_FAILURE;
    const bool open = mdb_srt_is_open(srt);
    const std::uint32_t elements = MDB_chr_coll_elem_cnt(srt, text);
    if (weights->capacity < elements)
    {
        MDB_chr_weights_destroy(weights);
        const int status = MDB_chr_weights_init(weights, elements);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    weights->count = 0;
    weights->reversed = open && CollBackward(srt, level) ? 1 : 0;
    std::uint32_t character = 0;
    for (const std::uint8_t* p = CollBytes(text); *p != 0; ++character)
    {
        std::uint16_t group[gcCollMaxWeights];
        std::uint32_t n = 1;
        group[0] = *p;
        std::uint32_t length = 1;
        if (open)
        {
            MDB_srt_wa_tag_type sub;
            CollChar_t c;
            int status = CollClassify(srt, p, true, &sub, &c);
            if (status == MDB_STATUS_SUCCESS)
                status = CollWeights(c, level, group, &n);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            length = c.length;
        }
        if (n > weights->capacity - weights->count)
            return MDB_STATUS_LIMIT;
        for (std::uint32_t i = 0; i < n; ++i)
        {
            weights->weights[weights->count] = group[weights->reversed ? n - 1 - i : i];
            weights->char_index[weights->count] = static_cast<std::uint8_t>(character);
            ++weights->count;
        }
        p += length;
    }
    return MDB_STATUS_SUCCESS;
}
