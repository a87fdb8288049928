#include "UNT/MDB/tile/mdb_DeltaStream.h"

#include "UNT/MDB/core/mdb_Status.h"

#include <cstdlib>

namespace
{
// Base widths by the nibbles of a stream's first byte.
constexpr std::uint8_t gcDeltaBaseWidths[16] = {2,  3,  4,  5,  6,  7,  8,  9,
                                                10, 11, 13, 15, 17, 19, 21, 23};
constexpr std::uint32_t gcDeltaFixedSign = 0x40;
constexpr std::uint32_t gcDeltaNegative = 0x80;
constexpr std::uint8_t gcDeltaPresenceBits = 0x04;

bool DeltaStart(MDB_dlt_reader_type* reader, MDB_file_hndl_type file, std::int32_t bytes)
{
    *reader = {};
    reader->file = file;
    if (!file || bytes <= 0)
        return false;
    const std::uint32_t position = mdb_ftell(file);
    const std::uint8_t* data = nullptr;
    const std::uint32_t n = mdb_get_fbuf(file, &data, nullptr);
    if (n == 0 || !data)
        return false;
    reader->bytes_left = bytes;
    reader->cursor = data;
    reader->page_left = n;
    reader->next_page_offset = static_cast<std::int32_t>(position + n);
    return true;
}

// Moves bytes of the stream into the bit store while it has room for a whole byte.
void DeltaRefill(MDB_dlt_reader_type* reader)
{
    while (reader->bits_available <= 56 && reader->bytes_left > 0)
    {
        if (reader->page_left == 0)
        {
            const auto offset = static_cast<std::uint32_t>(reader->next_page_offset);
            const std::uint8_t* data = nullptr;
            const std::uint32_t n = mdb_fseek(reader->file, reader->next_page_offset, 0) == offset
                                        ? mdb_get_fbuf(reader->file, &data, nullptr)
                                        : 0;
            if (n == 0 || !data)
            {
                reader->bytes_left = 0;
                return;
            }
            reader->cursor = data;
            reader->page_left = n;
            reader->next_page_offset = static_cast<std::int32_t>(offset + n);
        }
        reader->store |= static_cast<std::uint64_t>(*reader->cursor++) << reader->bits_available;
        --reader->page_left;
        --reader->bytes_left;
        reader->bits_available = static_cast<std::uint8_t>(reader->bits_available + 8);
    }
}

std::uint32_t DeltaTakeBits(MDB_dlt_reader_type* reader, std::uint32_t n)
{
    const auto value = static_cast<std::uint32_t>(reader->store & ((std::uint64_t{1} << n) - 1));
    reader->store >>= n;
    reader->bits_available = static_cast<std::uint8_t>(reader->bits_available - n);
    return value;
}

// The next n (1-32) bits, right-aligned; false when the bits left, rounded down to whole
// bytes, do not hold them.
bool DeltaTake(MDB_dlt_reader_type* reader, std::uint32_t n, std::uint32_t* value)
{
    DeltaRefill(reader);
    if ((reader->bits_available & ~7u) < n)
        return false;
    *value = DeltaTakeBits(reader, n);
    return true;
}

std::int32_t DeltaSignExtend(std::uint32_t value, std::uint32_t n)
{
    if (n >= 32)
        return static_cast<std::int32_t>(value);
    return static_cast<std::int32_t>(value << (32 - n)) >> (32 - n);
}

std::uint32_t DeltaShift(std::uint8_t bits)
{
    return bits == 0 || bits >= 32 ? 0 : 32u - bits;
}

std::uint32_t DeltaDescriptor(MDB_dlt_reader_type* reader, std::uint8_t base)
{
    std::uint32_t descriptor = static_cast<std::uint32_t>(-(std::int32_t{1} << base)) << 8;
    std::uint32_t fixed = 0;
    std::uint32_t negative = 0;
    if (DeltaTake(reader, 1, &fixed) && fixed)
    {
        descriptor |= gcDeltaFixedSign | base;
        if (DeltaTake(reader, 1, &negative) && negative)
            descriptor |= gcDeltaNegative;
    }
    else
        descriptor |= base + 1u;
    return descriptor;
}

// Widens a refinement box by a position; 0x80000000 in longitude always counts as eastmost.
void DeltaWidenBox(std::int32_t box[4], const scposn_type& p, bool first)
{
    constexpr std::int32_t kWest180 = INT32_MIN;
    if (first)
    {
        box[0] = box[2] = p.lat;
        box[1] = p.lon;
        box[3] = p.lon == kWest180 ? INT32_MAX : p.lon;
        return;
    }
    if (p.lat > box[0])
        box[0] = p.lat;
    if (p.lat < box[2])
        box[2] = p.lat;
    if (p.lon == kWest180)
    {
        box[1] = kWest180;
        return;
    }
    if (box[1] != kWest180 && p.lon > box[1])
        box[1] = p.lon;
    if (p.lon < box[3])
        box[3] = p.lon;
}

std::int32_t DeltaAdd(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// -a modulo 2^32 (-2^31 stays itself).
std::int32_t DeltaNegate(std::int32_t a)
{
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(a));
}

// A point's extra bits (with its presence bit); false at the end of the stream.
bool DeltaExtraBits(MDB_unpck_dlts_ws_type* ws, std::uint32_t* extra)
{
    *extra = 0;
    const std::uint32_t n = ws->extra_ctrl >> 4;
    std::uint32_t present = 1;
    if ((ws->extra_ctrl & gcDeltaPresenceBits) && !DeltaTake(&ws->reader, 1, &present))
        return false;
    return !present || DeltaTake(&ws->reader, n, extra);
}
} // namespace

int mdb_posn_list_append(MDB_posn_list_type* list, scposn_type position)
{
    if (list->count == list->capacity)
    {
        const std::uint32_t capacity = list->capacity ? list->capacity * 2 : 64;
        if (capacity <= list->capacity)
            return MDB_STATUS_LIMIT;
        void* grown = std::realloc(list->items, sizeof(scposn_type) * capacity);
        if (!grown)
            return MDB_STATUS_LIMIT;
        list->items = static_cast<scposn_type*>(grown);
        list->capacity = capacity;
    }
    list->items[list->count++] = position;
    return MDB_STATUS_SUCCESS;
}

void mdb_posn_list_free(MDB_posn_list_type* list)
{
    std::free(list->items);
    *list = {};
}

std::uint32_t get_stream_bits(MDB_dlt_reader_type* reader, std::uint32_t n)
{
    if (n == 0 || n > 32)
        return 0;
    DeltaRefill(reader);
    const std::uint32_t taken = n < reader->bits_available ? n : reader->bits_available;
    const std::uint32_t value = DeltaTakeBits(reader, taken);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) << (32 - n));
}

std::uint32_t get_stream_bits_more(MDB_dlt_reader_type* reader, std::uint32_t n)
{
    std::uint32_t value = 0;
    if (n == 0 || n > 32 || !DeltaTake(reader, n, &value))
        return 1;
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) << (32 - n));
}

bool get_dlt(MDB_unpck_dlts_ws_type* ws, std::uint32_t descriptor, std::int32_t* delta)
{
    const std::uint32_t width = descriptor & 0x1F;
    std::uint32_t raw = 0;
    std::int64_t value = 0;
    if (descriptor & gcDeltaFixedSign)
    {
        if (!DeltaTake(&ws->reader, width, &raw))
            return false;
        value = descriptor & gcDeltaNegative ? -static_cast<std::int64_t>(raw) : raw;
    }
    else
    {
        // Each escape adds 2^base - 1 to the magnitude, in the direction of the final value.
        const std::int32_t escape = static_cast<std::int32_t>(descriptor) >> 8;
        std::int64_t escaped = 0;
        for (;;)
        {
            if (!DeltaTake(&ws->reader, width, &raw))
                return false;
            value = DeltaSignExtend(raw, width);
            if (value != escape)
                break;
            escaped += -static_cast<std::int64_t>(escape) - 1;
        }
        value += value < 0 ? -escaped : escaped;
    }
    *delta = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << DeltaShift(ws->bits));
    return true;
}

std::uint32_t mdb_unpck_dlts(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                             std::uint16_t count, std::uint8_t refine)
{
    ws->adj_start_lat = ws->start_lat;
    ws->adj_start_lon = ws->start_lon;
    ws->extra_flag = 0;
    if (!refine)
    {
        ws->north = ws->south = ws->start_lat;
        ws->east = ws->west = 0;
    }
    ws->extra_ctrl = ws->flags & gcMdbDltExtraInLat ? 0x08 : 0;
    MDB_dlt_reader_type* reader = &ws->reader;
    if (!ws->work_area || !DeltaStart(reader, ws->work_area->rgn.rgn_file, ws->bytes_left))
        return 0;
    std::uint32_t first = 0;
    if (!DeltaTake(reader, 8, &first))
        return 0;
    ws->lon_desc = DeltaDescriptor(reader, gcDeltaBaseWidths[first & 0x0F]);
    ws->lat_desc = DeltaDescriptor(reader, gcDeltaBaseWidths[first >> 4]);

    std::uint32_t descriptor_bit = 0;
    std::uint32_t v = 0;
    if (ws->flags & gcMdbDltExtraDescriptor)
    {
        if (DeltaTake(reader, 1, &descriptor_bit) && descriptor_bit && DeltaTake(reader, 4, &v))
        {
            ws->extra_ctrl |= static_cast<std::uint8_t>(((v >> 1) + 1) << 4);
            if (v & 1)
                ws->extra_ctrl |= gcDeltaPresenceBits;
            ws->extra_flag = 1;
        }
    }
    else if (ws->flags & gcMdbDltExtraBit)
    {
        ws->extra_ctrl |= 0x10;
        ws->extra_flag = 1;
    }
    std::uint32_t extra = 0;
    if ((ws->extra_ctrl >> 4) && DeltaExtraBits(ws, &extra) && (ws->flags & gcMdbDltExtraInLat))
        ws->adj_start_lat = DeltaAdd(ws->adj_start_lat, static_cast<std::int32_t>(extra));

    return refine ? mdb_unpck_dlt_er_dlts_pl(ws, list, count) : mdb_unpck_more_dlts_pl(ws, list, 1);
}

std::uint32_t mdb_unpck_more_dlts_pl(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                                     std::uint16_t store)
{
    scposn_type point = {ws->adj_start_lat, ws->adj_start_lon};
    std::uint32_t stored = 0;
    const bool with_extra = (ws->extra_ctrl >> 4) != 0;
    for (;;)
    {
        if (store && list)
        {
            if (mdb_posn_list_append(list, point) != MDB_STATUS_SUCCESS)
                break;
            ++stored;
        }
        std::int32_t dlon = 0;
        std::int32_t dlat = 0;
        if (!get_dlt(ws, ws->lon_desc, &dlon) || !get_dlt(ws, ws->lat_desc, &dlat))
            break;
        point.lon = DeltaAdd(point.lon, dlon);
        point.lat = DeltaAdd(point.lat, dlat);
        std::uint32_t extra = 0;
        if (with_extra)
        {
            point.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(point.lat) & ~0xFFu);
            if (!DeltaExtraBits(ws, &extra))
                break;
        }
        if (point.lat > ws->north)
            ws->north = point.lat;
        if (point.lat < ws->south)
            ws->south = point.lat;
        const std::int32_t relative = DeltaAdd(point.lon, DeltaNegate(ws->start_lon));
        if (relative > ws->east)
            ws->east = relative;
        if (relative < ws->west)
            ws->west = relative;
        if (ws->flags & gcMdbDltExtraInLat)
            point.lat = static_cast<std::int32_t>(static_cast<std::uint32_t>(point.lat) | extra);
    }
    ws->east = DeltaAdd(ws->east, ws->start_lon);
    ws->west = DeltaAdd(ws->west, ws->start_lon);
    return stored;
}

std::uint32_t mdb_unpck_dlt_er_dlts_pl(MDB_unpck_dlts_ws_type* ws, MDB_posn_list_type* list,
                                       std::uint16_t count)
{
    std::int32_t box[4] = {};
    std::uint32_t refined = 0;
    const std::uint32_t n = list ? (count < list->count ? count : list->count) : 0;
    for (; refined < n; ++refined)
    {
        std::int32_t dlon = 0;
        std::int32_t dlat = 0;
        if (!get_dlt(ws, ws->lon_desc, &dlon) || !get_dlt(ws, ws->lat_desc, &dlat))
            break;
        scposn_type& p = list->items[refined];
        p.lon = DeltaAdd(p.lon, dlon);
        p.lat = DeltaAdd(p.lat, dlat);
        DeltaWidenBox(box, p, refined == 0);
    }
    if (refined > 0)
    {
        ws->north = box[0];
        ws->east = box[1];
        ws->south = box[2];
        ws->west = box[3];
    }
    return refined;
}

bool get_er_dlt(MDB_unpck_er_dlts_ws_type* ws, std::int32_t* delta)
{
    const std::uint32_t width = ws->bits + 1u;
    std::uint32_t raw = 0;
    if (width > 32 || !DeltaTake(&ws->reader, width, &raw))
        return false;
    const std::int32_t value = DeltaSignExtend(raw, width);
    if (static_cast<std::int64_t>(value) == -(std::int64_t{1} << ws->bits))
        return false;
    *delta = ws->bits <= 8
                 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << (8 - ws->bits))
                 : value >> (ws->bits - 8);
    return true;
}

std::uint32_t mdb_unpck_nbit_er_dlts(MDB_unpck_er_dlts_ws_type* ws, MDB_posn_list_type* list)
{
    if (!list || !ws->work_area ||
        !DeltaStart(&ws->reader, ws->work_area->rgn.rgn_file,
                    static_cast<std::int32_t>(ws->bytes_left & 0x7FFFFFFFu)))
        return 0;
    std::int32_t box[4] = {};
    std::uint32_t refined = 0;
    for (; refined < list->count; ++refined)
    {
        std::int32_t dlon = 0;
        std::int32_t dlat = 0;
        if (!get_er_dlt(ws, &dlon))
            break;
        scposn_type& p = list->items[refined];
        p.lon = DeltaAdd(p.lon, dlon);
        if (!get_er_dlt(ws, &dlat))
            break;
        p.lat = DeltaAdd(p.lat, dlat);
        DeltaWidenBox(box, p, refined == 0);
    }
    if (refined > 0)
    {
        ws->north = box[0];
        ws->east = box[1];
        ws->south = box[2];
        ws->west = box[3];
    }
    list->count = refined;
    return refined;
}
