/*
 * Decodes the variable-size records that points refer to, reading bytes through a span and packed
 * values through a bit reader. Records given by a signed offset are opened by LclPntOpen, which
 * fixes where the record ends; the relation list instead starts at a base from the work area plus
 * an offset and is bounded by the file size. Results, widths and resume positions live in
 * structures the caller owns, and each later call sets up a fresh reader from them. So the init,
 * open or info call must succeed before texts, relations or external records are read, and an aid
 * must be read before its lights, and a light before its sectors.
 */
#include "UNT/MDB/tile/mdb_LocalFieldsPoints.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_AuxSpan.h"

namespace
{
// Positions are also stored as std::int32_t with -1 for none, so they have to fit in 31 bits.
constexpr std::uint32_t gcLclPntMaxOffset = 0x7FFFFFFF;

// The data of the variable-size field at offset; an absent or empty field gives 1.
int LclPntOpen(MDB_work_area_tag_type* wa, std::int32_t offset, mdb_aux_span_type* span)
{
    // Both 0 and -1 mean no field. The test must come before the cast, which would turn -1 into
    // 4294967295.
    if (offset <= 0)
        return MDB_STATUS_FAILURE;
    // This end is provisional: the field's real end is known only once its size has been read.
    mdb_aux_span_init(span, wa, static_cast<std::uint32_t>(offset), gcLclPntMaxOffset);
    std::uint32_t size = 0;
    const int status = mdb_aux_span_var_size(span, &size);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Compared by subtraction because pos + size could wrap around in 32 bits and look small.
    if (size == 0 || size > gcLclPntMaxOffset - span->pos)
        return MDB_STATUS_FAILURE;
    // From here the span covers just this field, and callers take their own end positions from it.
    span->end = span->pos + size;
    return MDB_STATUS_SUCCESS;
}

// Widths are stored less one, so a mask of 0x1F gives 1 to 32 and a width of 0 cannot occur. For
// word 0x60, shift 5 and mask 0x1F the stored 3 gives 4.
std::uint8_t LclPntWidth(std::uint32_t word, unsigned shift, std::uint32_t mask)
{
    return static_cast<std::uint8_t>((word >> shift & mask) + 1);
}

// Bits p to m - 1.
std::uint32_t LclPntRange(std::uint32_t p, std::uint32_t m)
{
    // Shifting a 32-bit value by 32 is undefined, so bit 32 gives 0 explicitly; this lets m = 32
    // mean "through bit 31". For p = 3 and m = 6 the result is 0xFFFFFFF8 & 0x3F = 0x38.
    const auto from = [](std::uint32_t bit) { return bit >= 32 ? 0u : 0xFFFFFFFFu << bit; };
    return m <= p ? 0u : from(p) & ~from(m);
}

// Puts a reader on the first text, at the position MDB_get_lcl_pnt_yellow_pages_init stored. The
// state is not changed, so every pass over the texts starts again from there.
int LclPntYellowTexts(MDB_work_area_tag_type* wa, const MDB_lcl_yellow_pages_wa_type* s,
                      mdb_aux_bits_type* bits)
{
    return mdb_aux_bits_init(bits, wa, s->text_byte, s->end, s->text_bit);
}

// Takes one text, the id before the language. Texts are packed without padding, so the reader is
// left exactly on the next one. The text is written even when a take fails, so the status decides
// whether it may be used.
int LclPntYellowText(mdb_aux_bits_type* bits, const MDB_lcl_yellow_pages_wa_type* s,
                     MDB_lcl_yellow_pages_desc_text_type* text)
{
    std::uint32_t id = 0;
    std::uint32_t lang = 0;
    int status = mdb_aux_bits_take(bits, s->widths[0], &id);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(bits, s->widths[1], &lang);
    text->text = id;
    text->lang = static_cast<std::uint8_t>(lang);
    return status;
}

// One sector at span's position.
int LclPntSector(mdb_aux_span_type* span, const MDB_lcl_navaid_light_type* light,
                 MDB_lcl_navaid_light_sector_type* sector)
{
    *sector = {};
    std::uint8_t b = 0;
    int status = mdb_aux_span_bytes(span, &b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The low 6 bits are the colour and the top 2 the number of value bytes that follow: 0x45 is
    // colour 5 with a 1-byte value.
    sector->colour = b & 0x3F;
    std::uint32_t value = 0;
    // A 3-byte value keeps its low 16 bits.
    status = mdb_aux_span_le(span, b >> 6, &value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    sector->value = static_cast<std::uint16_t>(value);
    // A light with one sector stores no angle; start stays 0 and the caller sets the full circle.
    if (light->sector_count > 1)
    {
        std::uint32_t angle = 0;
        status = mdb_aux_span_le(span, 2, &angle);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sector->start = angle & 0xFFF;
    }
    if (light->sector_ext)
    {
        std::uint8_t c = 0;
        status = mdb_aux_span_bytes(span, &c, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        sector->code = c & 0x3F;
        // With both top bits clear no value follows, and code_value stays 0.
        if (c & 0xC0)
        {
            std::uint32_t v = 0;
            // Bit 7 means one byte follows and bit 6 is the value's ninth bit; bit 6 alone means
            // two bytes. So 0xC5 followed by 0x10 gives code 5 and value 0x110.
            status = mdb_aux_span_le(span, c & 0x80 ? 1 : 2, &v);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            sector->code_value = static_cast<std::uint16_t>(c & 0x80 ? v | (c >> 6 & 1u) << 8 : v);
        }
    }
    return MDB_STATUS_SUCCESS;
}
} // namespace

// Reads the flags word, which also holds the record count, and leaves the records themselves to
// the two iteration functions, which work from first and length.
int MDB_get_lcl_pnt_extrnal_info(MDB_work_area_tag_type* wa, std::int32_t offset,
                                 MDB_lcl_external_id_info_type* info)
{
    if (!wa || !info)
        return MDB_STATUS_FAILURE;
    *info = {};
    mdb_aux_span_type span;
    int status = LclPntOpen(wa, offset, &span);
    std::uint8_t b = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_bytes(&span, &b, 1);
    std::uint32_t flags = b;
    if (status == MDB_STATUS_SUCCESS && (b & 0xC0))
    {
        // The byte just read is also the low byte of the flags, so the span steps back and reads
        // the whole word. The top 2 bits give its size less one: 0x40 means 2 bytes, 0xC0 means 4.
        span.pos -= 1;
        status = mdb_aux_span_le(&span, (b >> 6 & 3u) + 1, &flags);
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    info->flags = flags;
    // The count less one is split: bits 0-2 hold its low part and bits 8-19 the rest, moved down
    // to bits 3-14. Flags 0x0242 give 0x10 | 2 = 18, so 19 records. The largest result, 32768,
    // still fits in 16 bits.
    info->count = static_cast<std::uint16_t>(((flags >> 5 & 0x7FF8) | (flags & 7)) + 1);
    info->first = span.pos;
    info->length = span.end - span.pos;
    return MDB_STATUS_SUCCESS;
}

// Rewinds the state to the first record and reads it. The caller must have filled s->info with
// MDB_get_lcl_pnt_extrnal_info; calling this again restarts the iteration.
int MDB_get_1st_external_record(MDB_work_area_tag_type* wa, MDB_external_info_sws_type* s)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    s->remaining = s->info.count;
    s->byte_offset = s->info.first;
    s->bit_offset = 0;
    s->kind = 255;
    s->value = 0;
    return MDB_get_nxt_external_record(wa, s);
}

// Resumes at the stored byte and bit. The state changes only after a record has been read
// completely, so after a failure it still points to the same record.
int MDB_get_nxt_external_record(MDB_work_area_tag_type* wa, MDB_external_info_sws_type* s)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    if (s->remaining == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t end = s->info.first + s->info.length;
    mdb_aux_bits_type bits;
    int status = mdb_aux_bits_init(&bits, wa, s->byte_offset, end, s->bit_offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t kind_bits = s->info.flags & 8 ? 8 : 4;
    std::uint32_t kind = 0;
    std::uint32_t value = 0;
    // Flag 0x10 marks records that carry their own byte size. Just the kind is decoded from these;
    // value is reported as 0, and the size leads to the next record.
    if (s->info.flags & 0x10)
    {
        std::uint32_t length = 0;
        status = mdb_aux_bits_var_size(&bits, &length);
        std::uint8_t bit = 0;
        std::uint32_t start = 0;
        mdb_aux_bits_tell(&bits, &start, &bit);
        // The record must end inside the field and be long enough for its kind, which also rejects
        // a size of 0.
        if (status == MDB_STATUS_SUCCESS && (length > end - start || length * 8 < kind_bits))
            status = MDB_STATUS_FAILURE;
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_aux_bits_take(&bits, kind_bits, &kind);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        s->byte_offset = start + length;
        s->bit_offset = 0;
    }
    else
    {
        // Records without a size are a kind and a 32-bit value, packed end to end. With a 4-bit
        // kind each takes 36 bits, so the second starts at byte 4, bit 4; that is why the bit
        // offset is kept too.
        status = mdb_aux_bits_take(&bits, kind_bits, &kind);
        if (status == MDB_STATUS_SUCCESS)
            status = mdb_aux_bits_take(&bits, 32, &value);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        mdb_aux_bits_tell(&bits, &s->byte_offset, &s->bit_offset);
    }
    s->kind = static_cast<std::uint8_t>(kind);
    s->value = value;
    --s->remaining;
    return MDB_STATUS_SUCCESS;
}

// Prepares a listing for the other yellow-pages functions. The field holds a category, a flag bit,
// an 8-bit text count and then the texts; the widths come from the region header, 5 bits each at
// bits 0, 5 and 10.
int MDB_get_lcl_pnt_yellow_pages_init(MDB_work_area_tag_type* wa, MDB_lcl_yellow_pages_wa_type* s,
                                      std::int32_t offset)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    *s = {};
    const std::uint32_t widths = wa->rgn.ext_values48[0];
    for (unsigned i = 0; i < 3; ++i)
        s->widths[i] = LclPntWidth(widths, 5 * i, 0x1F);
    mdb_aux_span_type span;
    int status = LclPntOpen(wa, offset, &span);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    s->data = span.pos;
    s->end = span.end;
    mdb_aux_bits_type bits;
    std::uint32_t skipped = 0;
    std::uint32_t count = 0;
    status = mdb_aux_bits_init(&bits, wa, s->data, s->end, 0);
    // The category and its flag are passed over as one take to reach the count;
    // MDB_get_lcl_pnt_yellow_pages_info reads them again from data.
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, s->widths[2] + 1u, &skipped);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, 8, &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_aux_bits_tell(&bits, &s->text_byte, &s->text_bit);
    // Every text must lie inside the field.
    const std::uint64_t needed =
        std::uint64_t{s->text_byte} * 8 + s->text_bit + count * (s->widths[0] + s->widths[1]);
    // Compared in bits, since texts may end inside a byte. With texts from byte 102, bit 4, and
    // three of 10 + 6 bits, 816 + 4 + 48 = 868 bits are needed, so the end must be 109 or more.
    if (needed > std::uint64_t{s->end} * 8)
        return MDB_STATUS_FAILURE;
    // Stored last, so a failed init leaves a count of 0 and the text functions find nothing to
    // read.
    s->text_count = static_cast<std::uint16_t>(count);
    return MDB_STATUS_SUCCESS;
}

int MDB_get_lcl_pnt_yellow_pages_info(MDB_work_area_tag_type* wa,
                                      const MDB_lcl_yellow_pages_wa_type* s,
                                      MDB_lcl_yellow_pages_poi_type* poi)
{
    if (!wa || !s || !poi)
        return MDB_STATUS_FAILURE;
    *poi = {};
    mdb_aux_bits_type bits;
    std::uint32_t category = 0;
    std::uint32_t flag = 0;
    int status = mdb_aux_bits_init(&bits, wa, s->data, s->end, 0);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, s->widths[2], &category);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, 1, &flag);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // The field stores the category relative to a base held in the region header.
    poi->category = category + wa->rgn.ext_values48[1];
    poi->flag = static_cast<std::uint8_t>(flag);
    return MDB_STATUS_SUCCESS;
}

// Fills texts in stored order; null is accepted when the count is 0. If a read fails midway, the
// entries before it have already been written.
int mdb_get_lcl_pnt_yellow_pages_desc_text_list(MDB_work_area_tag_type* wa,
                                                const MDB_lcl_yellow_pages_wa_type* s,
                                                MDB_lcl_yellow_pages_desc_text_type* texts)
{
    if (!wa || !s || (!texts && s->text_count != 0))
        return MDB_STATUS_FAILURE;
    if (s->text_count == 0)
        return MDB_STATUS_SUCCESS;
    mdb_aux_bits_type bits;
    int status = LclPntYellowTexts(wa, s, &bits);
    for (std::uint16_t i = 0; i < s->text_count && status == MDB_STATUS_SUCCESS; ++i)
        status = LclPntYellowText(&bits, s, &texts[i]);
    return status;
}

std::uint16_t mdb_get_lcl_pnt_yellow_pages_desc_text_count(const MDB_lcl_yellow_pages_wa_type* s)
{
    return s ? s->text_count : 0;
}

// Texts have no index, so they are read in order until the language matches.
int MDB_get_lcl_pnt_yellow_text_info(MDB_work_area_tag_type* wa,
                                     const MDB_lcl_yellow_pages_wa_type* s, std::uint8_t lang,
                                     MDB_lcl_yellow_pages_desc_text_type* text)
{
    if (!wa || !s || !text)
        return MDB_STATUS_FAILURE;
    *text = {};
    if (s->text_count == 0)
        return MDB_STATUS_NOTHING;
    mdb_aux_bits_type bits;
    int status = LclPntYellowTexts(wa, s, &bits);
    MDB_lcl_yellow_pages_desc_text_type t = {};
    for (std::uint16_t i = 0; i < s->text_count && status == MDB_STATUS_SUCCESS; ++i)
    {
        status = LclPntYellowText(&bits, s, &t);
        if (status != MDB_STATUS_SUCCESS)
            break;
        // The first text is the fallback and is replaced if a match comes later. A read that fails
        // before a match still returns its error, even though text then holds the fallback.
        if (i == 0)
            *text = t;
        if (t.lang == lang)
        {
            *text = t;
            break;
        }
    }
    return status;
}

// Leaves a count of 0, with which MDB_get_lcl_pnt_poi_to_poi_info succeeds without reading. The
// pointer must not be null.
void MDB_get_lcl_pnt_poi_to_poi_init_wa(MDB_lcl_poi_to_poi_wa_type* s)
{
    *s = {};
}

int MDB_get_lcl_pnt_poi_to_poi_open_wa(MDB_work_area_tag_type* wa, MDB_lcl_poi_to_poi_wa_type* s,
                                       std::uint32_t offset)
{
    if (!wa || !s)
        return MDB_STATUS_FAILURE;
    *s = {};
    const std::uint32_t w = wa->rgn.ext_values48[2];
    for (unsigned i = 0; i < 3; ++i)
        s->widths[i] = LclPntWidth(w, 5 * i, 0x1F);
    // This is the width of the relation count itself. It has 4 bits, so the count takes 1 to 16
    // bits and fits in std::uint16_t.
    s->widths[3] = LclPntWidth(w, 15, 0xF);
    // Added in 64 bits so that a large offset cannot wrap round to a valid position.
    const std::uint64_t at = std::uint64_t{wa->rgn.ext_values48[3]} + offset;
    const std::uint32_t size = mdb_aux_rgn_size(wa);
    // The list has no size field of its own, so the end of the file is its limit.
    if (at >= size || size > gcLclPntMaxOffset)
        return MDB_STATUS_FAILURE;
    mdb_aux_bits_type bits;
    std::uint32_t count = 0;
    int status = mdb_aux_bits_init(&bits, wa, static_cast<std::uint32_t>(at), size, 0);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_bits_take(&bits, s->widths[3], &count);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    mdb_aux_bits_tell(&bits, &s->byte, &s->bit);
    // Every relation must lie inside the file.
    const std::uint64_t needed = std::uint64_t{s->byte} * 8 + s->bit +
                                 std::uint64_t{count} * (29u + s->widths[2] + s->widths[1]);
    // A relation takes 12 + 16 + 1 = 29 fixed bits plus two widths from the header. With widths of
    // 8 and 7 that is 44 bits, so 10 relations need 440 bits after the count.
    if (needed > std::uint64_t{size} * 8)
        return MDB_STATUS_FAILURE;
    s->count = static_cast<std::uint16_t>(count);
    return MDB_STATUS_SUCCESS;
}

// Marks a relation as unset. MDB_get_lcl_pnt_poi_to_poi_info leaves bits 12-14 of point clear, so
// no relation it reads can equal 0xFFFFFFFF.
void MDB_lcl_poi_to_poi_rel_type_init(MDB_lcl_poi_to_poi_rel_type* r)
{
    *r = {0xFFFFFFFF, 0, 0};
}

int MDB_get_lcl_pnt_poi_to_poi_info(MDB_work_area_tag_type* wa, const MDB_lcl_poi_to_poi_wa_type* s,
                                    MDB_lcl_poi_to_poi_rel_type* relations)
{
    if (!wa || !s || (!relations && s->count != 0))
        return MDB_STATUS_FAILURE;
    if (s->count == 0)
        return MDB_STATUS_SUCCESS;
    const std::uint32_t size = mdb_aux_rgn_size(wa);
    mdb_aux_bits_type bits;
    int status = mdb_aux_bits_init(&bits, wa, s->byte, size, s->bit);
    for (std::uint16_t i = 0; i < s->count && status == MDB_STATUS_SUCCESS; ++i)
    {
        std::uint32_t v[5] = {};
        // The widths in stream order; widths[2] comes before widths[1].
        const std::uint32_t widths[5] = {12, 16, 1, s->widths[2], s->widths[1]};
        for (unsigned k = 0; k < 5 && status == MDB_STATUS_SUCCESS; ++k)
            status = mdb_aux_bits_take(&bits, widths[k], &v[k]);
        // Written only when all five parts were read. Parts 5, 0x12 and 1 pack to 0x00128005: the
        // second part goes above bit 16 and the third into bit 15.
        if (status == MDB_STATUS_SUCCESS)
            relations[i] = {v[1] << 16 | v[2] << 15 | v[0], v[3], v[4]};
    }
    return status;
}

// Builds a 32-bit mask from either a one-byte form or a list of one-byte entries that are applied
// in order.
int MDB_get_lcl_resodisp(MDB_work_area_tag_type* wa, std::int32_t offset, MDB_lcl_resodisp_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    // Here -1 is a valid "no record" with mask 0, whereas an offset of 0 is still refused by
    // LclPntOpen.
    if (offset == -1)
        return MDB_STATUS_SUCCESS;
    mdb_aux_span_type span;
    int status = LclPntOpen(wa, offset, &span);
    std::uint8_t b = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_bytes(&span, &b, 1);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Without bit 7 these 5 bits are a bit number; with it they are the number of entry bytes that
    // follow.
    const std::uint32_t n = b & 0x1F;
    if (!(b & 0x80))
    {
        switch (b >> 5 & 3)
        {
        case 0:
            r->mask = ~(1u << n);
            break;
        case 1:
            r->mask = 1u << n;
            break;
        case 2:
            // The shift count wraps modulo 32: n = 5 gives 0xF, n = 0 gives 0x7FFFFFFF, and n = 1
            // shifts the 2 out and gives all 32 bits.
            r->mask = (2u << ((n + 30) & 31)) - 1;
            break;
        default:
            r->mask = 0xFFFFFFFFu << n;
            break;
        }
        return MDB_STATUS_SUCCESS;
    }
    if (n < 2)
        return MDB_STATUS_FAILURE;
    // Entries depend on those before them: p is the previous entry's bit number, where a range
    // begins, and after_open_range tells that the previous entry was a range entry with bit number
    // 0.
    std::uint32_t mask = 0;
    std::uint32_t p = 0;
    bool after_open_range = false;
    for (std::uint32_t i = 0; i < n; ++i)
    {
        std::uint8_t c = 0;
        status = mdb_aux_span_bytes(&span, &c, 1);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        const std::uint32_t mode = c >> 5 & 3;
        const std::uint32_t m = c & 0x1F;
        switch (mode)
        {
        case 0:
            // Removing a bit from an empty mask starts from all bits, so the entries 0x03 and 0x05
            // give 0xFFFFFFD7.
            if (mask == 0)
                mask = 0xFFFFFFFF;
            mask &= ~(1u << m);
            break;
        case 1:
            mask |= 1u << m;
            break;
        case 2:
            // A range runs from the previous entry's bit up to, but not including, m: 0x23 then
            // 0x46 give 0x38. After a range entry with number 0, p is 0, so bits below m are
            // cleared and m to 31 set: 0x40 then 0x44 give 0xFFFFFFF0.
            if (after_open_range)
                mask = (mask & ~LclPntRange(p, m)) | LclPntRange(m, 32);
            else
                mask |= LclPntRange(p, m);
            break;
        default:
            // As the last entry this opens a range up to bit 31. Earlier in the list it adds
            // nothing itself and just supplies p: 0x63 then 0x48 give bits 3-7, 0xF8.
            if (i + 1 == n)
                mask |= LclPntRange(m, 32);
            break;
        }
        // Updated after the switch, because the switch needs the values of the entry before.
        after_open_range = mode == 2 && m == 0;
        p = m;
    }
    r->mask = mask;
    return MDB_STATUS_SUCCESS;
}

// Reads the fixed part of an aid and prepares its light iteration. The flags word says which
// optional fields are present; they follow in a fixed order, so each must be consumed for the next
// to be found.
int MDB_get_lcl_navaid(MDB_work_area_tag_type* wa, std::int32_t offset, MDB_lcl_navaid_type* r)
{
    if (!wa || !r)
        return MDB_STATUS_FAILURE;
    *r = {};
    // Stored values have 3 bytes and cannot be negative, so -1 clearly marks an absent one.
    r->values[0] = r->values[1] = r->values[2] = -1;
    r->first_light = r->next_light = -1;
    mdb_aux_span_type span;
    int status = LclPntOpen(wa, offset, &span);
    if (status == MDB_STATUS_SUCCESS)
        status = mdb_aux_span_le(&span, 4, &r->flags);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t f = r->flags;
    std::uint8_t* bytes[3] = {&r->colour, &r->byte2, &r->byte3};
    const std::uint8_t masks[3] = {0x7F, 0x3F, 0xFF};
    for (unsigned i = 0; i < 3 && status == MDB_STATUS_SUCCESS; ++i)
        if (f >> i & 1)
        {
            status = mdb_aux_span_bytes(&span, bytes[i], 1);
            *bytes[i] &= masks[i];
        }
    for (unsigned i = 0; i < 3 && status == MDB_STATUS_SUCCESS; ++i)
        if (f >> (3 + i) & 1)
        {
            std::uint32_t v = 0;
            status = mdb_aux_span_le(&span, 3, &v);
            r->values[i] = static_cast<std::int32_t>(v);
        }
    if (status == MDB_STATUS_SUCCESS && (f >> 9 & 1))
    {
        // A 7-bit text: each byte's bit 7 says that another follows; three characters kept.
        unsigned n = 0;
        // Starting c at 0x80 lets the first byte be read. Characters past the third are still
        // consumed, so that the span reaches the next field; text[3] stays 0 as the terminator.
        for (std::uint8_t c = 0x80; (c & 0x80) && status == MDB_STATUS_SUCCESS;)
        {
            status = mdb_aux_span_bytes(&span, &c, 1);
            if (n < 3)
                r->text[n++] = static_cast<char>(c & 0x7F);
        }
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    r->bits11 = f >> 11 & 3;
    r->flag10 = f >> 10 & 1;
    r->light_count = f >> 6 & 7;
    r->end = span.end;
    if (r->light_count != 0)
    {
        r->first_light = r->next_light = static_cast<std::int32_t>(span.pos);
        // The lights are only stepped over by their sizes here, because the extra value lies
        // behind them. MDB_get_nxt_lcl_navaid_light decodes them later from next_light.
        for (unsigned i = 0; i < r->light_count && status == MDB_STATUS_SUCCESS; ++i)
        {
            std::uint32_t size = 0;
            status = mdb_aux_span_var_size(&span, &size);
            if (status == MDB_STATUS_SUCCESS)
                status = mdb_aux_span_skip(&span, size);
        }
    }
    if (status == MDB_STATUS_SUCCESS && (f >> 13 & 1))
    {
        std::uint32_t v = 0;
        status = mdb_aux_span_le(&span, 2, &v);
        r->extra = static_cast<std::uint16_t>(v);
    }
    return status;
}

// Decodes the light at s->next_light and sets up its sector iteration in light. Running out of
// lights gives 1, the same status as a read error, so callers compare lights_read with light_count
// to tell them apart.
int MDB_get_nxt_lcl_navaid_light(MDB_work_area_tag_type* wa, MDB_lcl_navaid_type* s,
                                 MDB_lcl_navaid_light_type* light)
{
    if (!wa || !s || !light)
        return MDB_STATUS_FAILURE;
    *light = {};
    light->first_sector = light->next_sector = -1;
    if (s->lights_read >= s->light_count || s->next_light < 0)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(s->next_light), s->end);
    std::uint32_t size = 0;
    int status = mdb_aux_span_var_size(&span, &size);
    if (status == MDB_STATUS_SUCCESS && size > s->end - span.pos)
        status = MDB_STATUS_FAILURE;
    if (status != MDB_STATUS_SUCCESS)
        return status;
    span.end = span.pos + size;
    // The aid moves on before the light is decoded, so if the contents fail to read, the next call
    // continues with the following light.
    s->next_light = static_cast<std::int32_t>(span.end);
    ++s->lights_read;
    std::uint32_t l = 0;
    status = mdb_aux_span_le(&span, 4, &l);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    light->flags = l;
    light->sector_count = l & 0x1F;
    light->code = l >> 5 & 0x3F;
    light->flag = l >> 11 & 1;
    light->sector_ext = l >> 19 & 1;
    status = mdb_aux_span_le(&span, l >> 17 & 3, &light->value);
    std::uint32_t v = 0;
    // Bit 13 means one byte with bit 12 as the ninth bit; bit 12 alone means two bytes. With both
    // set, a byte of 0x2C gives 0x12C = 300.
    if (status == MDB_STATUS_SUCCESS && (l >> 13 & 1))
    {
        status = mdb_aux_span_le(&span, 1, &v);
        light->value9 = static_cast<std::uint16_t>(v | (l >> 12 & 1) << 8);
    }
    else if (status == MDB_STATUS_SUCCESS && (l >> 12 & 1))
    {
        status = mdb_aux_span_le(&span, 2, &v);
        light->value9 = static_cast<std::uint16_t>(v);
    }
    if (status == MDB_STATUS_SUCCESS && (l >> 20 & 1))
    {
        status = mdb_aux_span_le(&span, 1, &v);
        light->codes[0] = v & 0xF;
        light->codes[1] = v >> 4 & 7;
        // Bit 7 of the first code byte says that a second one follows with the third code.
        if (status == MDB_STATUS_SUCCESS && (v & 0x80))
        {
            status = mdb_aux_span_le(&span, 1, &v);
            light->codes[2] = v & 7;
        }
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    light->end = span.end;
    // Sectors start right after the optional fields, so the position is known only now. A light
    // without sectors keeps -1.
    if (light->sector_count != 0)
        light->first_sector = light->next_sector = static_cast<std::int32_t>(span.pos);
    return MDB_STATUS_SUCCESS;
}

// Returns one sector with both its angles. Only starts are stored, so the end comes from the
// following sector, or from the first one for the last.
int MDB_get_nxt_lcl_navaid_light_sector(MDB_work_area_tag_type* wa, MDB_lcl_navaid_light_type* s,
                                        MDB_lcl_navaid_light_sector_type* sector)
{
    if (!wa || !s || !sector)
        return MDB_STATUS_FAILURE;
    *sector = {};
    if (s->sectors_read >= s->sector_count || s->next_sector < 0)
        return MDB_STATUS_FAILURE;
    mdb_aux_span_type span;
    mdb_aux_span_init(&span, wa, static_cast<std::uint32_t>(s->next_sector), s->end);
    int status = LclPntSector(&span, s, sector);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    // Saved before the read-ahead, so the next call decodes the following sector again. If that
    // read-ahead fails, the state has already moved past this sector.
    s->next_sector = static_cast<std::int32_t>(span.pos);
    // Kept so that the last sector can close the circle.
    if (s->sectors_read++ == 0)
        s->first_angle = sector->start;
    if (s->sector_count == 1)
    {
        sector->start = 0;
        sector->end = 3600;
        return MDB_STATUS_SUCCESS;
    }
    if (s->sectors_read == s->sector_count)
    {
        // Starts of 0, 900 and 2700 make the last sector 2700-3600, since an end of 0 is given as
        // 3600. If the first start is 300, the last sector ends at 300, below its own start.
        sector->end = s->first_angle == 0 ? 3600 : s->first_angle;
        return MDB_STATUS_SUCCESS;
    }
    // The end is the next sector's start, read ahead without moving on.
    MDB_lcl_navaid_light_sector_type next;
    status = LclPntSector(&span, s, &next);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    sector->end = next.start;
    return MDB_STATUS_SUCCESS;
}
