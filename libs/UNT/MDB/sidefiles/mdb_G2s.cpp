#include "UNT/MDB/sidefiles/mdb_G2s.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_LittleEndian.h"
#include "UNT/MDB/core/mdb_Status.h"

#include <cstring>

namespace
{
constexpr char gcG2sSignature[10] = {'O', 'R', 'V', 'E', 'L', 'T', ' ', 'G', '2', 'S'};
constexpr std::uint32_t gcG2sHeaderMax = 109;
constexpr std::uint32_t gcG2sBlockHeaderMax = 28;
constexpr std::uint32_t gcG2sRoadHeaderSize = 20;
constexpr std::uint32_t gcG2sRegionHeaderSize = 30;
constexpr std::uint32_t gcG2sMaxOffset = 0x7FFFFFFFu;
constexpr std::uint64_t gcG2sIdMask = 0x7FFFFFFFFFFFFFFFull;
constexpr std::uint64_t gcG2sDirection = 0x8000000000000000ull;

// A bit reader at a bit position of the file, refilled 16 bytes at a time.
struct G2sReader_t
{
    mdb_fbitbuf_tag_type bits;
    mdb_mbitbuf_multi_read_user_type user;
};

int rebuffer_bitbuf(mdb_fbitbuf_tag_type* reader)
{
    return mdb_fbitbuf_in_mem_mutli_read_rebuf(reader);
}

int G2sStart(const MDB_g2s_wa_type* w, std::uint64_t bit, G2sReader_t* r)
{
    if (bit / 8 >= w->file_size)
        return MDB_STATUS_FAILURE;
    r->user = {};
    r->user.file = w->file;
    r->user.file_length = w->file_size;
    return mdb_fbitbuf_init_custom(w->file, static_cast<std::uint32_t>(bit / 8),
                                   static_cast<std::uint32_t>(bit % 8), rebuffer_bitbuf, &r->user,
                                   &r->bits);
}

// n bits (0-64), the low 32 first.
int G2sTake(G2sReader_t* r, std::uint32_t n, std::uint64_t* value)
{
    *value = 0;
    if (n == 0)
        return MDB_STATUS_SUCCESS;
    if (n > 64)
        return MDB_STATUS_FAILURE;
    std::uint32_t low = 0, high = 0;
    int status = mdb_fbitbuf_fetch(&r->bits, &low, n < 32 ? n : 32);
    if (status == MDB_STATUS_SUCCESS && n > 32)
        status = mdb_fbitbuf_fetch(&r->bits, &high, n - 32);
    *value = low | std::uint64_t{high} << 32;
    return status;
}

// One value of n bits at a bit position.
int G2sValueAt(const MDB_g2s_wa_type* w, std::uint64_t bit, std::uint32_t n, std::uint64_t* value)
{
    G2sReader_t r;
    int status = G2sStart(w, bit, &r);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sTake(&r, n, value);
    return status;
}

// A file offset held in a value: it must lie inside the file.
int G2sOffset(const MDB_g2s_wa_type* w, std::uint64_t value, std::uint32_t* offset)
{
    if (value >= w->file_size)
        return MDB_STATUS_FAILURE;
    *offset = static_cast<std::uint32_t>(value);
    return MDB_STATUS_SUCCESS;
}

// count bytes at offset into a zeroed buffer of at least count bytes.
int G2sBytes(const MDB_g2s_wa_type* w, std::uint32_t offset, std::uint8_t* bytes,
             std::uint32_t count)
{
    if (offset > w->file_size || count > w->file_size - offset)
        return MDB_STATUS_FAILURE;
    return mdb_fread(w->file, static_cast<std::int32_t>(offset), bytes, count, nullptr);
}

// The info base and mask of a header word; the mask may not be wider than the info.
int G2sInfo(std::uint32_t word, MDB_g2s_list_fmt_type* fmt)
{
    fmt->info_base = word & 0xFFFFFF;
    fmt->info_mask_bits = static_cast<std::uint8_t>(word >> 24 & 0x1F);
    return fmt->info_mask_bits > fmt->info_bits ? MDB_STATUS_FAILURE : MDB_STATUS_SUCCESS;
}

// An offset relative to a header, made absolute.
int G2sRelative(const MDB_g2s_wa_type* w, std::uint32_t header, std::uint32_t relative,
                std::uint32_t* offset)
{
    return G2sOffset(w, std::uint64_t{header} + relative, offset);
}

template <typename Entry_t>
Entry_t* G2sMruFind(Entry_t* entries, std::uint8_t count, const Entry_t& key,
                    bool (*same)(const Entry_t&, const Entry_t&))
{
    for (std::uint8_t i = 0; i < count; ++i)
        if (same(entries[i], key))
        {
            const Entry_t hit = entries[i];
            std::memmove(entries + 1, entries, i * sizeof(Entry_t));
            entries[0] = hit;
            return entries;
        }
    return nullptr;
}

// Puts a new entry in front, dropping the least recently used when the cache is full.
template <typename Entry_t>
void G2sMruInsert(Entry_t* entries, std::uint8_t* count, const Entry_t& entry)
{
    const std::uint8_t kept = *count < gcMdbG2sCacheSize ? *count : gcMdbG2sCacheSize - 1;
    std::memmove(entries + 1, entries, kept * sizeof(Entry_t));
    entries[0] = entry;
    *count = static_cast<std::uint8_t>(kept + 1);
}

bool G2sSameBlock(const MDB_g2s_node_block_type& a, const MDB_g2s_node_block_type& b)
{
    return a.map_id == b.map_id && a.block_id == b.block_id;
}

bool G2sSameMap(const MDB_g2s_map_type& a, const MDB_g2s_map_type& b)
{
    return a.map_id == b.map_id;
}

bool G2sSameRegion(const MDB_g2s_region_type& a, const MDB_g2s_region_type& b)
{
    return a.map_id == b.map_id && a.region == b.region;
}

int open_wa_for_map_id_node_block_id(MDB_g2s_wa_type* w, std::uint32_t map_id,
                                     std::uint32_t block_id)
{
    MDB_g2s_node_block_type b{};
    b.map_id = map_id;
    b.block_id = block_id;
    if (G2sMruFind(w->blocks, w->block_count, b, G2sSameBlock))
        return MDB_STATUS_SUCCESS;
    std::uint8_t key[8];
    std::memcpy(key, &map_id, 4);
    std::memcpy(key + 4, &block_id, 4);
    std::uint32_t index = 0;
    int status = MDB_mph_get_index(&w->block_hash, key, sizeof key, &index);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    G2sReader_t r;
    std::uint64_t stored = 0, offset = 0;
    status = G2sStart(
        w, std::uint64_t{w->block_table_offset} * 8 + std::uint64_t{index} * w->block_record_bits,
        &r);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sTake(&r, w->map_id_bits, &stored);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sTake(&r, w->block_header_offset_bits, &offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (static_cast<std::uint32_t>(stored + w->map_id_base) != map_id)
        return MDB_STATUS_NOTHING;
    std::uint32_t header = 0;
    std::uint8_t h[gcG2sBlockHeaderMax] = {};
    const std::uint32_t length =
        w->block_header_length < gcG2sBlockHeaderMax ? w->block_header_length : gcG2sBlockHeaderMax;
    status = G2sOffset(w, offset, &header);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sBytes(w, header, h, length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t widths = mdb_le(h, 4);
    MDB_g2s_list_fmt_type& f = b.fmt;
    f.id_bits = static_cast<std::uint8_t>((widths & 0x3F) + 1);
    f.fraction_bits = static_cast<std::uint8_t>((widths >> 6 & 0x1F) + 1);
    f.info_bits = static_cast<std::uint8_t>(widths >> 11 & 0x3F);
    f.record_bits = static_cast<std::uint16_t>((widths >> 17 & 0xFF) + 1);
    f.list_offset_bits = static_cast<std::uint8_t>((widths >> 25 & 0x1F) + 1);
    f.ssid_base = mdb_le64(h + 16, 8);
    std::uint32_t hash = 0;
    status = G2sInfo(mdb_le(h + 24, 4), &f);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sRelative(w, header, mdb_le(h + 4, 4), &hash);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sRelative(w, header, mdb_le(h + 8, 4), &f.table_offset);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sRelative(w, header, mdb_le(h + 12, 4), &f.list_offset);
    if (status == MDB_STATUS_SUCCESS)
        status =
            MDB_mph_open_wa(w->file, hash, w->mph_version, w->mph_header_length, &b.adjacency_hash);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    G2sMruInsert(w->blocks, &w->block_count, b);
    return MDB_STATUS_SUCCESS;
}

int open_wa_for_map_id(MDB_g2s_wa_type* w, std::uint32_t map_id)
{
    MDB_g2s_map_type m{map_id, 0};
    if (G2sMruFind(w->maps, w->map_count, m, G2sSameMap))
        return MDB_STATUS_SUCCESS;
    MDB_mph_wa_type hash;
    std::uint32_t index = 0;
    int status =
        MDB_mph_open_wa(w->file, w->map_hash_offset, w->mph_version, w->mph_header_length, &hash);
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_mph_get_index(&hash, &map_id, sizeof map_id, &index);
    std::uint64_t value = 0;
    if (status == MDB_STATUS_SUCCESS)
        status = G2sValueAt(
            w, std::uint64_t{w->map_table_offset} * 8 + std::uint64_t{index} * w->map_record_bits,
            w->map_value_bits, &value);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sOffset(w, value, &m.road_header_offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    G2sMruInsert(w->maps, &w->map_count, m);
    return MDB_STATUS_SUCCESS;
}

int G2sOpenRegion(MDB_g2s_wa_type* w, std::uint32_t map_id, std::uint32_t region)
{
    MDB_g2s_region_type g{};
    g.map_id = map_id;
    g.region = region;
    if (G2sMruFind(w->regions, w->region_count, g, G2sSameRegion))
        return MDB_STATUS_SUCCESS;
    int status = open_wa_for_map_id(w, map_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::uint8_t road[gcG2sRoadHeaderSize] = {};
    status = G2sBytes(w, w->maps[0].road_header_offset, road, sizeof road);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t first_region = mdb_le(road, 4);
    const std::uint32_t value_bits = mdb_le(road + 4, 4);
    const std::uint32_t record_bits = mdb_le(road + 8, 4);
    if (value_bits == 0 || value_bits > 64 || record_bits < value_bits)
        return MDB_STATUS_FAILURE;
    if (region < first_region)
        return MDB_STATUS_NOTHING;
    std::uint64_t value = 0;
    std::uint32_t header = 0;
    status = G2sValueAt(w,
                        std::uint64_t{mdb_le(road + 12, 4)} * 8 +
                            std::uint64_t{region - first_region} * record_bits,
                        value_bits, &value);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sOffset(w, value, &header);
    std::uint8_t h[gcG2sRegionHeaderSize] = {};
    if (status == MDB_STATUS_SUCCESS)
        status = G2sBytes(w, header, h, sizeof h);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint32_t widths = mdb_le(h, 4);
    MDB_g2s_list_fmt_type& f = g.fmt;
    f.id_bits = static_cast<std::uint8_t>((widths & 0x3F) + 1);
    f.position_bits = static_cast<std::uint8_t>((widths >> 6 & 0x1F) + 1);
    f.info_bits = static_cast<std::uint8_t>(widths >> 11 & 0x3F);
    f.list_offset_bits = static_cast<std::uint8_t>((widths >> 17 & 0x1F) + 1);
    f.record_bits = static_cast<std::uint16_t>((widths >> 22 & 0x1F) + 1);
    f.fraction_bits = static_cast<std::uint8_t>((widths >> 27 & 0x1F) + 1);
    g.first_line = mdb_le(h + 4, 4);
    f.ssid_base = mdb_le64(h + 18, 8);
    status = G2sInfo(mdb_le(h + 26, 4), &f);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sRelative(w, header, mdb_le(h + 8, 4), &f.table_offset);
    if (status == MDB_STATUS_SUCCESS)
        status = G2sRelative(w, header, mdb_le(h + 14, 4), &f.list_offset);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    G2sMruInsert(w->regions, &w->region_count, g);
    return MDB_STATUS_SUCCESS;
}

// Looks in the current file, then in each file the opener gives, while the item is absent.
template <typename Load_t>
int G2sFind(MDB_g2s_wa_type* w, const MDB_g2s_opener_type* opener, Load_t load)
{
    for (bool retry = false;; retry = true)
    {
        const int status = w->file ? load() : MDB_STATUS_NOTHING;
        if (status != MDB_STATUS_NOTHING)
            return status;
        if (!opener || !opener->callback)
            return MDB_STATUS_NOTHING;
        const int opened = opener->callback(w, retry, opener->user);
        if (opened != MDB_STATUS_SUCCESS)
            return opened;
    }
}

std::uint16_t G2sScale(std::uint64_t value, std::uint32_t bits)
{
    return static_cast<std::uint16_t>(bits < 16 ? value << (16 - bits) : value >> (bits - 16));
}

// A segment id list at the reader's position, and the bit after it that tells whether a
// second list follows. Lines carry positions and a final position.
int G2sReadList(G2sReader_t* r, const MDB_g2s_list_fmt_type& f, bool line,
                MDB_g2s_ssid_list_type* list, bool* second)
{
    *list = {};
    std::uint32_t sum = 0;
    for (bool end = false; !end;)
    {
        if (list->count == gcMdbG2sMaxSsids)
            return MDB_STATUS_FAILURE;
        MDB_g2s_ssid_type& e = list->entries[list->count];
        std::uint64_t id = 0, info = 0, flags = 0, position = 0, fraction = 0;
        int status = G2sTake(r, f.id_bits, &id);
        if (status == MDB_STATUS_SUCCESS)
            status = G2sTake(r, f.info_bits, &info);
        if (status == MDB_STATUS_SUCCESS)
            status = G2sTake(r, 2, &flags);
        end = (flags & 2) != 0;
        if (status == MDB_STATUS_SUCCESS && line && !end)
            status = G2sTake(r, f.position_bits, &position);
        if (status == MDB_STATUS_SUCCESS && !end)
            status = G2sTake(r, f.fraction_bits, &fraction);
        if (status != MDB_STATUS_SUCCESS)
            return status;
        e.ssid = ((f.ssid_base + id) & gcG2sIdMask) | ((flags & 1) ? gcG2sDirection : 0);
        e.info = -1;
        if (f.info_bits != 0 && f.info_mask_bits != 0)
            e.info = static_cast<std::int32_t>(
                (info & ((std::uint64_t{1} << f.info_mask_bits) - 1)) + f.info_base);
        if (line)
        {
            e.position = end ? 0xFFFF : static_cast<std::uint16_t>(position);
            e.fraction = end ? 0xFFFF : G2sScale(fraction, f.fraction_bits);
        }
        else if (!end)
        {
            e.fraction = G2sScale(fraction, f.fraction_bits);
            sum += e.fraction;
        }
        else
        {
            // The last entry takes what the others leave of the whole.
            if (sum > 0xFFFF)
                return MDB_STATUS_FAILURE;
            e.fraction = static_cast<std::uint16_t>(0xFFFF - sum);
        }
        ++list->count;
    }
    std::uint64_t value = 0;
    int status = MDB_STATUS_SUCCESS;
    if (line)
    {
        status = G2sTake(r, f.position_bits, &value);
        list->final_position = static_cast<std::uint16_t>(value);
    }
    if (status == MDB_STATUS_SUCCESS)
        status = G2sTake(r, 1, &value);
    *second = value != 0;
    return status;
}

// The same list for the other orientation: every direction flipped, optionally reversed.
void G2sFlip(MDB_g2s_ssid_list_type* list, bool reverse)
{
    for (std::uint8_t i = 0; i < list->count; ++i)
        list->entries[i].ssid ^= gcG2sDirection;
    for (std::uint8_t i = 0, j = list->count; reverse && i + 1 < j; ++i, --j)
    {
        const MDB_g2s_ssid_type t = list->entries[i];
        list->entries[i] = list->entries[j - 1];
        list->entries[j - 1] = t;
    }
}

// The list whose bit position a table record holds.
int G2sListAt(const MDB_g2s_wa_type* w, const MDB_g2s_list_fmt_type& f, std::uint64_t index,
              G2sReader_t* r)
{
    std::uint64_t relative = 0;
    const int status = G2sValueAt(w, std::uint64_t{f.table_offset} * 8 + index * f.record_bits,
                                  f.list_offset_bits, &relative);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    return G2sStart(w, std::uint64_t{f.list_offset} * 8 + relative, r);
}
} // namespace

void MDB_g2s_init_wa(MDB_g2s_wa_type* work_area)
{
    std::memset(static_cast<void*>(work_area), 0, sizeof *work_area);
}

int mdb_g2s_read_packed_header(MDB_g2s_wa_type* work_area)
{
    MDB_g2s_wa_type& w = *work_area;
    std::uint8_t h[gcG2sHeaderMax] = {};
    int status = G2sBytes(&w, 0, h, 2);
    const std::uint32_t stored = mdb_le(h, 2);
    const std::uint32_t length = stored < gcG2sHeaderMax ? stored : gcG2sHeaderMax;
    if (status == MDB_STATUS_SUCCESS && length > 2)
        status = G2sBytes(&w, 2, h + 2, length - 2);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    w.header_length = static_cast<std::uint16_t>(stored);
    w.version = static_cast<std::uint16_t>(mdb_le(h + 12, 2));
    if (std::memcmp(h + 2, gcG2sSignature, sizeof gcG2sSignature) != 0 || w.version != 1)
        return MDB_STATUS_FAILURE;
    std::memcpy(w.held21, h + 21, sizeof w.held21);
    w.held29 = mdb_le(h + 29, 4);
    w.held33 = h[33];
    w.held34 = h[34];
    const std::uint32_t blocks = mdb_le(h + 35, 4);
    w.block_record_bits = static_cast<std::uint16_t>((blocks & 0xFF) + 1);
    w.map_id_bits = static_cast<std::uint8_t>((blocks >> 8 & 0x1F) + 1);
    w.block_header_offset_bits = static_cast<std::uint8_t>((blocks >> 13 & 0x3F) + 1);
    w.map_list_record_bits = static_cast<std::uint8_t>((blocks >> 19 & 0x3F) + 1);
    w.block_header_length = static_cast<std::uint16_t>(mdb_le(h + 39, 2));
    w.mph_header_length = static_cast<std::uint16_t>(mdb_le(h + 41, 2));
    w.mph_version = static_cast<std::uint16_t>(mdb_le(h + 43, 2));
    w.block_hash_offset = mdb_le(h + 45, 4);
    w.block_table_offset = mdb_le(h + 53, 4);
    w.map_id_base = mdb_le(h + 61, 4);
    w.part_number_offset = mdb_le(h + 65, 4);
    w.part_number_rec_size = static_cast<std::uint16_t>(mdb_le(h + 73, 2));
    w.part_number_count = static_cast<std::uint16_t>(mdb_le(h + 75, 2));
    w.map_list_offset = mdb_le(h + 77, 4);
    w.map_list_count = mdb_le(h + 85, 4);
    const std::uint32_t maps = mdb_le(h + 89, 4);
    w.map_record_bits = static_cast<std::uint16_t>((maps & 0xFF) + 1);
    w.map_value_bits = static_cast<std::uint8_t>((maps >> 8 & 0x3F) + 1);
    w.map_hash_offset = mdb_le(h + 93, 4);
    w.map_table_offset = mdb_le(h + 101, 4);
    return MDB_STATUS_SUCCESS;
}

int MDB_g2s_open_wa(MDB_file_hndl_type file, MDB_g2s_wa_type* work_area)
{
    if (work_area->file && work_area->file != file)
        mdb_fclose(&work_area->file);
    MDB_g2s_init_wa(work_area);
    work_area->file = file;
    const std::uint32_t size = mdb_fseek(file, 0, 2);
    if (size > gcG2sMaxOffset)
        return MDB_STATUS_FAILURE;
    work_area->file_size = size;
    int status = mdb_g2s_read_packed_header(work_area);
    if (status == MDB_STATUS_SUCCESS)
        status = MDB_mph_open_wa(file, work_area->block_hash_offset, work_area->mph_version,
                                 work_area->mph_header_length, &work_area->block_hash);
    return status;
}

int MDB_g2s_close_wa(MDB_g2s_wa_type* work_area)
{
    if (work_area->file)
        mdb_fclose(&work_area->file);
    MDB_g2s_init_wa(work_area);
    return MDB_STATUS_SUCCESS;
}

int MDB_g2s_find_wa_for_map_node_block(MDB_g2s_wa_type* work_area,
                                       const MDB_g2s_opener_type* opener, std::uint32_t map_id,
                                       std::uint32_t block_id)
{
    return G2sFind(work_area, opener,
                   [&] { return open_wa_for_map_id_node_block_id(work_area, map_id, block_id); });
}

int MDB_g2s_find_wa_for_map_region(MDB_g2s_wa_type* work_area, const MDB_g2s_opener_type* opener,
                                   std::uint32_t map_id, std::uint32_t region)
{
    return G2sFind(work_area, opener, [&] { return G2sOpenRegion(work_area, map_id, region); });
}

int MDB_g2s_get_ssids_for_adjacency(MDB_g2s_wa_type* work_area, const MDB_g2s_opener_type* opener,
                                    std::uint32_t map_id, std::uint32_t link_id, bool forward,
                                    bool orientation, std::uint32_t from_node,
                                    std::uint32_t to_node, std::uint32_t block_id,
                                    MDB_g2s_ssid_list_type* list)
{
    list->count = 0;
    if (map_id == 0 || block_id == 0xFFFFFFFFu || link_id == 0xFFFFFFFFu ||
        from_node == 0xFFFFFFFFu || to_node == 0xFFFFFFFFu)
        return MDB_STATUS_NOTHING;
    int status = MDB_g2s_find_wa_for_map_node_block(work_area, opener, map_id, block_id);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const MDB_g2s_node_block_type& b = work_area->blocks[0];
    std::uint8_t key[17] = {};
    const std::uint32_t words[4] = {map_id, link_id, forward ? from_node : to_node,
                                    forward ? to_node : from_node};
    std::memcpy(key + 1, words, sizeof words);
    std::uint32_t index = 0;
    status = MDB_mph_get_index(&b.adjacency_hash, key, sizeof key, &index);
    G2sReader_t r;
    if (status == MDB_STATUS_SUCCESS)
        status = G2sListAt(work_area, b.fmt, index, &r);
    bool second = false;
    if (status == MDB_STATUS_SUCCESS)
        status = G2sReadList(&r, b.fmt, false, list, &second);
    if (status != MDB_STATUS_SUCCESS || forward == orientation)
        return status;
    if (second)
        return G2sReadList(&r, b.fmt, false, list, &second);
    G2sFlip(list, true);
    return MDB_STATUS_SUCCESS;
}

int MDB_g2s_get_ssids_for_line(MDB_g2s_wa_type* work_area, const MDB_g2s_opener_type* opener,
                               std::uint32_t map_id, std::uint32_t line_id, bool first_only,
                               MDB_g2s_ssid_list_type lists[2])
{
    lists[0].count = 0;
    if ((line_id & 0x2000) == 0 || line_id == 0xFFFFFFFFu || map_id == 0)
        return MDB_STATUS_NOTHING;
    const std::uint32_t region = line_id >> 16;
    int status = MDB_g2s_find_wa_for_map_region(work_area, opener, map_id, region);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (line_id < 0x10000)
        return MDB_STATUS_NOTHING;
    const MDB_g2s_region_type& g = work_area->regions[0];
    if ((line_id & 0xFFF) < g.first_line)
        return MDB_STATUS_FAILURE;
    G2sReader_t r;
    status = G2sListAt(work_area, g.fmt, (line_id & 0xFFF) - g.first_line, &r);
    bool second = false;
    if (status == MDB_STATUS_SUCCESS)
        status = G2sReadList(&r, g.fmt, true, &lists[0], &second);
    if (status != MDB_STATUS_SUCCESS || first_only)
        return status;
    if (second)
        return G2sReadList(&r, g.fmt, true, &lists[1], &second);
    lists[1] = lists[0];
    G2sFlip(&lists[1], false);
    return MDB_STATUS_SUCCESS;
}

int MDB_g2s_map_info_get_first(MDB_g2s_wa_type* work_area, std::uint32_t* map_id,
                               std::uint32_t* iterator)
{
    *iterator = 0;
    return MDB_g2s_map_info_get_next(work_area, map_id, iterator);
}

int MDB_g2s_map_info_get_next(MDB_g2s_wa_type* work_area, std::uint32_t* map_id,
                              std::uint32_t* iterator)
{
    const MDB_g2s_wa_type& w = *work_area;
    if (w.map_list_record_bits < w.map_id_bits)
        return MDB_STATUS_FAILURE;
    if (*iterator >= w.map_list_count)
        return MDB_STATUS_NOTHING;
    std::uint64_t value = 0;
    const int status = G2sValueAt(&w,
                                  std::uint64_t{w.map_list_offset} * 8 +
                                      std::uint64_t{*iterator} * w.map_list_record_bits,
                                  w.map_id_bits, &value);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    *map_id = static_cast<std::uint32_t>(value + w.map_id_base);
    ++*iterator;
    return MDB_STATUS_SUCCESS;
}

int MDB_g2s_htf_part_number_get_first(MDB_g2s_wa_type* work_area, char* text,
                                      std::uint32_t* iterator)
{
    *iterator = 0;
    return MDB_g2s_htf_part_number_get_next(work_area, text, iterator);
}

int MDB_g2s_htf_part_number_get_next(MDB_g2s_wa_type* work_area, char* text,
                                     std::uint32_t* iterator)
{
    const MDB_g2s_wa_type& w = *work_area;
    if (*iterator >= w.part_number_count)
        return MDB_STATUS_NOTHING;
    if (w.part_number_rec_size < 12)
        return MDB_STATUS_FAILURE;
    const std::uint64_t at =
        w.part_number_offset + std::uint64_t{*iterator} * w.part_number_rec_size;
    if (at > gcG2sMaxOffset)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[12];
    const int status = G2sBytes(&w, static_cast<std::uint32_t>(at), bytes, sizeof bytes);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    std::memcpy(text, bytes, sizeof bytes);
    text[12] = '\0';
    ++*iterator;
    return MDB_STATUS_SUCCESS;
}
