#include "UNT/MDB/search/mdb_AdrStream.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_AddressNumber.h"

#include <algorithm>
#include <cstdint>

namespace
{
std::int32_t AdrStreamAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// A width and a sign mode of the stream as a field descriptor. A width of 0 reads 0 whatever
// the mode; it is kept as a negated field so that a skip descriptor never reads as "header
// not read yet".
std::uint8_t AdrStreamDescriptor(std::uint32_t width, std::uint32_t mode)
{
    if (width == 0)
        return 0x40;
    if (mode == 1)
        return static_cast<std::uint8_t>(width | 0x40);
    if (mode == 2)
        return static_cast<std::uint8_t>((width + 1) | 0x80);
    return static_cast<std::uint8_t>(width);
}

// Loads whole bytes into the window while it has room and the stream has bytes.
int AdrStreamRefill(mdb_strm_state_type* s, mdb_fbuf_type* reader)
{
    const std::uint32_t room = (64 - s->bits_left) / 8;
    const std::uint32_t n = std::min<std::uint32_t>(room, s->bytes_left);
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    std::uint8_t bytes[8];
    const std::uint8_t* from = bytes;
    if (reader->read_index < reader->capacity &&
        static_cast<std::uint32_t>(reader->capacity - reader->read_index) >= n)
    {
        // The bytes are in the reader's buffer already.
        from = reader->buffer + reader->read_index;
        reader->read_index = static_cast<std::uint8_t>(reader->read_index + n);
    }
    else
    {
        const int status = mdb_fbuf_fetch(reader, bytes, static_cast<std::uint16_t>(n), nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    for (std::uint32_t i = 0; i < n; ++i)
    {
        s->window |= static_cast<std::uint64_t>(from[i]) << s->bits_left;
        s->bits_left = static_cast<std::uint8_t>(s->bits_left + 8);
    }
    s->bytes_left = static_cast<std::uint16_t>(s->bytes_left - n);
    return MDB_STATUS_SUCCESS;
}

bool AdrStreamHasData(const mdb_strm_state_type* s)
{
    return s->bytes_left != 0 || s->bits_left != 0;
}

// The bits when the window holds fewer than asked: refills on the way.
int AdrStreamBitsSlow(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::uint32_t* target,
                      std::uint32_t bit_count)
{
    if (bit_count > 32)
        return MDB_STATUS_FAILURE;
    if (!AdrStreamHasData(s))
        return MDB_STATUS_SUCCESS;
    std::uint32_t value = 0;
    std::uint32_t got = 0;
    while (got < bit_count)
    {
        if (s->bits_left == 0 || s->bits_left < bit_count - got)
        {
            const int status = AdrStreamRefill(s, reader);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            if (s->bits_left == 0)
                break;
        }
        const std::uint32_t n = std::min<std::uint32_t>(bit_count - got, s->bits_left);
        const auto part = static_cast<std::uint32_t>(s->window & ((std::uint64_t{1} << n) - 1));
        value |= part << got;
        s->window >>= n;
        s->bits_left = static_cast<std::uint8_t>(s->bits_left - n);
        got += n;
    }
    *target = value;
    return MDB_STATUS_SUCCESS;
}

// The next bits, from the window in place when it holds them.
inline int AdrStreamBits(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::uint32_t* target,
                         std::uint32_t bit_count)
{
    if (bit_count <= s->bits_left)
    {
        *target = static_cast<std::uint32_t>(s->window & ((std::uint64_t{1} << bit_count) - 1));
        s->window >>= bit_count;
        s->bits_left = static_cast<std::uint8_t>(s->bits_left - bit_count);
        return MDB_STATUS_SUCCESS;
    }
    return AdrStreamBitsSlow(s, reader, target, bit_count);
}

// A field read with a descriptor: its width, then its sign mode.
inline int AdrStreamField(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::int32_t* target,
                          std::uint8_t descriptor)
{
    *target = 0;
    const std::uint32_t width = descriptor & 0x3F;
    if (width > 32)
        return MDB_STATUS_FAILURE;
    std::uint32_t value = 0;
    const int status = AdrStreamBits(s, reader, &value, width);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (descriptor & 0x40)
        value = 0u - value;
    else if ((descriptor & 0x80) && width > 0 && width < 32 && (value >> (width - 1) & 1))
        value |= ~std::uint32_t{0} << width;
    *target = static_cast<std::int32_t>(value);
    return MDB_STATUS_SUCCESS;
}

// The stored end one step past the last number made inclusive, with the parity.
inline void AdrStreamInclusive(std::uint8_t parity, std::int32_t* start, std::int32_t* end)
{
    if (*start < *end)
        --*end;
    else if (*start > *end)
        ++*end;
    std::int32_t* low = *start <= *end ? start : end;
    std::int32_t* high = *start <= *end ? end : start;
    switch (parity)
    {
    case 0:
        *start = *end = 0;
        break;
    // At the ends of the 32-bit range the other bound's step already empties the range
    // (low above high), so the step that would overflow is left out.
    case 1:
        if ((*low & 1) && *low < INT32_MAX)
            ++*low;
        if ((*high & 1) && *high > INT32_MIN)
            --*high;
        break;
    case 2:
        if ((*low & 1) == 0 && *low < INT32_MAX)
            ++*low;
        if ((*high & 1) == 0 && *high > INT32_MIN)
            --*high;
        break;
    default:
        break;
    }
}

// The stream's header: descriptors and the start number of both cursors.
int AdrStreamHeader(MDB_work_area_tag_type* wa, mdb_strm_state_type* s, mdb_fbuf_type* reader,
                    bool point)
{
    std::uint32_t h = 0;
    int status = AdrStreamBits(s, reader, &h, point ? 20 : 17);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t start = 0;
    bool is_long = false;
    std::uint32_t low = 0;
    std::uint32_t width = 0;
    if (point)
    {
        s->skip_desc = AdrStreamDescriptor(h >> 2 & 31, h & 3);
        s->length_desc = AdrStreamDescriptor(h >> 9 & 31, h >> 7 & 3);
        is_long = (h >> 14 & 1) != 0;
        low = h >> 15 & 31;
    }
    else
    {
        s->skip_desc = AdrStreamDescriptor((h >> 2 & 15) + 5, h & 3);
        s->length_desc = AdrStreamDescriptor((h >> 8 & 15) + 2, h >> 6 & 3);
        is_long = (h >> 12 & 1) != 0;
        low = h >> 13 & 15;
    }
    const std::uint32_t low_bits = point ? 5 : 4;
    if (is_long)
    {
        // The map's house-number width less the low bits held in the header.
        const std::uint32_t number_bits = wa ? wa->net.road_index_bits : 0;
        width = number_bits > low_bits ? number_bits - low_bits : 0;
        if (width > 32 - low_bits)
            return MDB_STATUS_FAILURE;
    }
    else
        width = point ? low : low + 5;
    if (width > 0)
    {
        status = AdrStreamBits(s, reader, &start, width);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    if (is_long)
        start = start << low_bits | low;
    s->cursor_a = s->cursor_b = static_cast<std::int32_t>(start);
    return MDB_STATUS_SUCCESS;
}

void AdrStreamNoNumbers(mdb_strm_state_type* s)
{
    s->parity_a = s->parity_b = 0;
    s->start_a = s->start_b = s->end_a = s->end_b = 0;
}

// Sets one side's range from its cursor, skip and length.
void AdrStreamSide(std::int32_t* cursor, std::int32_t* start, std::int32_t* end,
                   std::int32_t* last_length, std::uint8_t* parity, std::uint8_t default_parity,
                   std::int32_t skip, std::int32_t length)
{
    *start = AdrStreamAdd(*cursor, skip);
    *cursor = AdrStreamAdd(*start, length);
    *end = *cursor;
    *last_length = length;
    *parity = default_parity;
}

struct AdrStreamDescs_t
{
    std::uint8_t skip;
    std::uint8_t length;
};

int AdrStreamRange(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::uint32_t q,
                   const AdrStreamDescs_t& d, bool point)
{
    int status = MDB_STATUS_SUCCESS;
    const auto field = [&](std::int32_t* target, std::uint8_t descriptor)
    { return AdrStreamField(s, reader, target, descriptor); };
    if (s->default_parity_a == 0 || s->default_parity_b == 0)
    {
        if (s->default_parity_a == 0)
        {
            s->cursor_a = s->cursor_b;
            s->last_length_a = s->last_length_b;
        }
        else
        {
            s->cursor_b = s->cursor_a;
            s->last_length_b = s->last_length_a;
        }
        std::int32_t skip = 0;
        std::int32_t length = s->last_length_a;
        if ((q & 2) == 0 && (status = field(&skip, d.skip)) != MDB_STATUS_SUCCESS)
            return status;
        if ((q & 4) == 0 && (status = field(&length, d.length)) != MDB_STATUS_SUCCESS)
            return status;
        AdrStreamSide(&s->cursor_a, &s->start_a, &s->end_a, &s->last_length_a, &s->parity_a,
                      s->default_parity_a, skip, length);
        AdrStreamSide(&s->cursor_b, &s->start_b, &s->end_b, &s->last_length_b, &s->parity_b,
                      s->default_parity_b, skip, length);
    }
    else
    {
        std::uint32_t k = q;
        std::uint32_t more = 0;
        if (q & 2)
        {
            if ((status = AdrStreamBits(s, reader, &more, 3)) != MDB_STATUS_SUCCESS)
                return status;
            k = q | more << 3;
        }
        else
        {
            if ((status = AdrStreamBits(s, reader, &more, 2)) != MDB_STATUS_SUCCESS)
                return status;
            k = (q & 3) | (q >> 2 & 1) << 3 | more << 4;
        }
        if (k & 2)
        {
            if (k & 4)
                s->cursor_b = s->cursor_a;
            else
                s->cursor_a = s->cursor_b;
        }
        std::int32_t skip_a = 0;
        std::int32_t length_a = s->last_length_a;
        if ((k & 0x10) == 0 && (status = field(&skip_a, d.skip)) != MDB_STATUS_SUCCESS)
            return status;
        if ((k & 0x20) == 0 && (status = field(&length_a, d.length)) != MDB_STATUS_SUCCESS)
            return status;
        AdrStreamSide(&s->cursor_a, &s->start_a, &s->end_a, &s->last_length_a, &s->parity_a,
                      s->default_parity_a, skip_a, length_a);
        const std::uint32_t g_bits = ((k & 8) ? 0 : 1) + ((k & 2) ? 0 : 1);
        std::uint32_t g = 0;
        if (g_bits > 0 && (status = AdrStreamBits(s, reader, &g, g_bits)) != MDB_STATUS_SUCCESS)
            return status;
        if (k & 2)
            g = 2 * g + 1;
        if (k & 8)
            g |= 2;
        std::int32_t skip_b = 0;
        if (k & 2)
            skip_b = skip_a;
        else if ((g & 1) == 0 && (status = field(&skip_b, d.skip)) != MDB_STATUS_SUCCESS)
            return status;
        std::int32_t length_b = 0;
        if ((g & 2) == 0)
        {
            if ((status = field(&length_b, d.length)) != MDB_STATUS_SUCCESS)
                return status;
        }
        else
            length_b = ((k & 8) && (k & 0x20) == 0) ? length_a : s->last_length_b;
        AdrStreamSide(&s->cursor_b, &s->start_b, &s->end_b, &s->last_length_b, &s->parity_b,
                      s->default_parity_b, skip_b, length_b);
    }
    AdrStreamInclusive(s->parity_a, &s->start_a, &s->end_a);
    AdrStreamInclusive(s->parity_b, &s->start_b, &s->end_b);
    if (point)
    {
        std::uint32_t complete = 0;
        if ((status = AdrStreamBits(s, reader, &complete, 1)) != MDB_STATUS_SUCCESS)
            return status;
        if (complete)
            s->item_complete = 1;
    }
    return MDB_STATUS_SUCCESS;
}

// Reads codes up to the end of one item.
int AdrStreamItem(mdb_strm_state_type* s, mdb_fbuf_type* reader, bool point)
{
    AdrStreamDescs_t d{s->skip_desc, s->length_desc};
    for (;;)
    {
        if (!AdrStreamHasData(s))
        {
            s->end_of_stream = 1;
            AdrStreamNoNumbers(s);
            return MDB_STATUS_SUCCESS;
        }
        std::uint32_t q = 0;
        int status = AdrStreamBits(s, reader, &q, 3);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        if (q & 1)
            return AdrStreamRange(s, reader, q, d, point);
        std::uint32_t more = 0;
        if ((q & 2) == 0)
        {
            // A parity code, and in point streams the formats and the label mask.
            if ((status = AdrStreamBits(s, reader, &more, 3)) != MDB_STATUS_SUCCESS)
                return status;
            const std::uint32_t k = q | more << 3;
            s->default_parity_a = static_cast<std::uint8_t>(k >> 2 & 3);
            s->default_parity_b = static_cast<std::uint8_t>(k >> 4 & 3);
            if (!point)
                continue;
            std::uint32_t f = 0;
            if ((status = AdrStreamBits(s, reader, &f, 3)) != MDB_STATUS_SUCCESS)
                return status;
            std::uint32_t v = 0;
            if ((f & 1) && (status = AdrStreamBits(s, reader, &v, 8)) == MDB_STATUS_SUCCESS)
                s->format_a = static_cast<std::uint8_t>(v);
            if (status == MDB_STATUS_SUCCESS && (f & 2) &&
                (status = AdrStreamBits(s, reader, &v, 8)) == MDB_STATUS_SUCCESS)
                s->format_b = static_cast<std::uint8_t>(v);
            if (status == MDB_STATUS_SUCCESS && (f & 4))
            {
                v = 0;
                if (s->label_count > 0)
                    status =
                        AdrStreamBits(s, reader, &v, std::min<std::uint32_t>(s->label_count, 8));
                s->label_mask = static_cast<std::uint8_t>(v);
            }
            if (status != MDB_STATUS_SUCCESS)
                return status;
        }
        else if ((q & 4) == 0)
        {
            // A width code: new widths for the rest of this call only.
            if ((status = AdrStreamBits(s, reader, &more, point ? 8 : 7)) != MDB_STATUS_SUCCESS)
                return status;
            const std::uint32_t k = q | more << 3;
            const std::uint32_t width = point ? (k >> 6 & 31) : (k >> 6 & 15) + ((k & 8) ? 2 : 5);
            const std::uint8_t descriptor = AdrStreamDescriptor(width, k >> 4 & 3);
            if (k & 8)
                d.length = descriptor;
            else
                d.skip = descriptor;
        }
        else
        {
            // A skip code: this item and the following ones have no numbers.
            if ((status = AdrStreamBits(s, reader, &more, 6)) != MDB_STATUS_SUCCESS)
                return status;
            std::uint32_t k = q | more << 3;
            std::uint32_t value = k >> 4 & 0x1F;
            if ((k >> 1 & 7) == 7)
            {
                std::uint32_t high = 0;
                if ((status = AdrStreamBits(s, reader, &high, 5)) != MDB_STATUS_SUCCESS)
                    return status;
                k |= high << 9;
                value = k >> 4 & 0x3FF;
            }
            s->pending_skips = static_cast<std::uint16_t>(value + 1);
            AdrStreamNoNumbers(s);
            s->item_complete = 1;
            return MDB_STATUS_SUCCESS;
        }
    }
}

bool AdrStreamTrail(std::uint8_t format)
{
    const std::uint8_t c = mdb_adr_fmt_class(format);
    return mdb_adr_fmt_kind(format) == gcMdbAdrKindPoint && c >= 1 && c <= 3;
}

bool AdrStreamTrailMarker(const mdb_strm_state_type* s)
{
    return (s->parity_b != 0 && AdrStreamTrail(s->format_b)) ||
           (s->parity_a != 0 && AdrStreamTrail(s->format_a));
}

bool AdrStreamUnits(std::uint8_t format)
{
    return mdb_adr_fmt_kind(format) == gcMdbAdrKindPoint && mdb_adr_fmt_class(format) == 0;
}
} // namespace

int get_sbits(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::uint32_t* target,
              std::uint32_t bit_count)
{
    return AdrStreamBits(s, reader, target, bit_count);
}

int get_sw_field(mdb_strm_state_type* s, mdb_fbuf_type* reader, std::int32_t* target,
                 std::uint8_t descriptor)
{
    return AdrStreamField(s, reader, target, descriptor);
}

int mdb_get_nxt_anum_rng(MDB_work_area_tag_type* work_area, mdb_strm_state_type* state,
                         mdb_fbuf_type* reader, std::uint8_t point)
{
    const bool points = point != 0;
    state->item_complete = points ? 0 : 1;
    int status = MDB_STATUS_SUCCESS;
    if (AdrStreamHasData(state) && state->skip_desc == 0)
        status = AdrStreamHeader(work_area, state, reader, points);
    if (status == MDB_STATUS_SUCCESS && state->pending_skips == 0)
        status = AdrStreamItem(state, reader, points);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (state->pending_skips != 0)
    {
        --state->pending_skips;
        state->item_complete = 1;
        state->parity_a = state->parity_b = 0;
    }
    if (!AdrStreamHasData(state))
        state->item_complete = 1;
    return MDB_STATUS_SUCCESS;
}

void make_ends_inclusive(std::uint8_t parity, std::int32_t* start, std::int32_t* end)
{
    AdrStreamInclusive(parity, start, end);
}

void mdb_get_point_addr_rng_cnt(std::int32_t a, std::int32_t b, std::uint8_t parity,
                                std::int32_t* count)
{
    const std::int64_t d = a > b ? std::int64_t{a} - b : std::int64_t{b} - a;
    std::int64_t n = 0;
    if (parity == 1 || parity == 2)
        n = d / 2 + 1;
    else if (parity == 3)
        n = d + 1;
    else if (parity != 0)
        return;
    *count = static_cast<std::int32_t>(std::min<std::int64_t>(n, 0x7FFFFFFF));
}

int mdb_get_next_point_addr(MDB_work_area_tag_type* work_area, mdb_fbuf_type* reader,
                            mdb_strm_state_type* state, std::uint8_t* a_has_points,
                            std::uint8_t* b_has_points, std::uint8_t* trail)
{
    *a_has_points = *b_has_points = 0;
    bool marker = false;
    int status = MDB_STATUS_SUCCESS;
    for (;;)
    {
        state->point_index =
            AdrStreamAdd(state->point_index, AdrStreamAdd(state->count_a, state->count_b));
        status = mdb_get_nxt_anum_rng(work_area, state, reader, 1);
        if (status != MDB_STATUS_SUCCESS)
            break;
        mdb_get_point_addr_rng_cnt(state->start_a, state->end_a, state->parity_a, &state->count_a);
        mdb_get_point_addr_rng_cnt(state->start_b, state->end_b, state->parity_b, &state->count_b);
        marker = AdrStreamTrailMarker(state);
        if (marker)
            state->count_a = state->count_b = 0;
        if (marker || state->item_complete || state->end_of_stream)
            break;
    }
    if (!marker)
    {
        *a_has_points = AdrStreamUnits(state->format_a) && state->count_a != 0;
        *b_has_points = AdrStreamUnits(state->format_b) && state->count_b != 0;
    }
    if (trail)
        *trail = marker ? 1 : 0;
    return status;
}

int mdb_get_next_point_addr_trail(MDB_work_area_tag_type* work_area, mdb_fbuf_type* reader,
                                  mdb_strm_state_type* state)
{
    for (;;)
    {
        const int status = mdb_get_nxt_anum_rng(work_area, state, reader, 1);
        if (status != MDB_STATUS_SUCCESS || state->end_of_stream || AdrStreamTrailMarker(state))
            return status;
    }
}
