#include "UNT/MDB/core/mdb_PerfectHash.h"

#include "UNT/MDB/core/mdb_Status.h"

namespace
{
constexpr std::uint32_t gcMphGolden = 0x9E3779B9u;
constexpr std::uint64_t gcMphMaxOffset = 0x7FFFFFFFu;

std::uint32_t MphU32(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8 | static_cast<std::uint32_t>(p[2]) << 16 |
           static_cast<std::uint32_t>(p[3]) << 24;
}

void MphMixc(std::uint32_t s[8])
{
    // clang-format off
    std::uint32_t &a = s[0], &b = s[1], &c = s[2], &d = s[3], &e = s[4], &f = s[5], &g = s[6],
                  &h = s[7];
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
    // clang-format on
}

[[gnu::always_inline]] inline void MphMix(std::uint32_t& a, std::uint32_t& b, std::uint32_t& c)
{
    // clang-format off
    a -= b; a -= c; a ^= c >> 13;
    b -= c; b -= a; b ^= a << 8;
    c -= a; c -= b; c ^= b >> 13;
    a -= b; a -= c; a ^= c >> 12;
    b -= c; b -= a; b ^= a << 16;
    c -= a; c -= b; c ^= b >> 5;
    a -= b; a -= c; a ^= c >> 3;
    b -= c; b -= a; b ^= a << 10;
    c -= a; c -= b; c ^= b >> 15;
    // clang-format on
}

int read_file_table_value(const MDB_mph_wa_type* w, const MDB_mph_table_type& table,
                          std::uint32_t index, std::uint32_t* value)
{
    const std::uint64_t at = std::uint64_t{index} * table.width;
    if (table.width == 0 || table.width > 4 || at >= table.size)
        return MDB_STATUS_FAILURE;
    std::uint8_t bytes[4] = {};
    const int status = mdb_fread(w->file, static_cast<std::int32_t>(table.offset + at), bytes,
                                 table.width, nullptr);
    *value = MphU32(bytes);
    return status;
}

int mdb_mph_read_packed_header(MDB_mph_wa_type* w, std::uint32_t header_offset,
                               std::uint16_t stored_length)
{
    std::uint8_t h[gcMdbMphHeaderSize] = {};
    const std::uint32_t length =
        stored_length < gcMdbMphHeaderSize ? stored_length : gcMdbMphHeaderSize;
    if (length > 0)
    {
        const int status =
            mdb_fread(w->file, static_cast<std::int32_t>(header_offset), h, length, nullptr);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    w->kind = h[0];
    w->seed = MphU32(h + 1);
    w->range = MphU32(h + 5);
    w->first_count = MphU32(h + 9);
    w->key_count = MphU32(h + 13);
    w->second = {MphU32(h + 17), MphU32(h + 21), MphU32(h + 25)};
    w->first = {MphU32(h + 29), MphU32(h + 33), MphU32(h + 37)};
    return MDB_STATUS_SUCCESS;
}

// Makes a table's offset absolute, checking that it lies inside the file.
int MphPlaceTable(MDB_mph_table_type* table, std::uint32_t header_offset, std::uint32_t file_size)
{
    const std::uint64_t start = std::uint64_t{header_offset} + table->offset;
    if (start + table->size > file_size)
        return MDB_STATUS_FAILURE;
    table->offset = static_cast<std::uint32_t>(start);
    return MDB_STATUS_SUCCESS;
}
} // namespace

void MDB_mph_init_wa(MDB_mph_wa_type* work_area)
{
    *work_area = {};
}

int MDB_mph_open_wa(MDB_file_hndl_type file, std::uint32_t header_offset, std::uint16_t version,
                    std::uint16_t stored_length, MDB_mph_wa_type* work_area)
{
    MDB_mph_init_wa(work_area);
    if (version != 1 || header_offset > gcMphMaxOffset)
        return MDB_STATUS_FAILURE;
    work_area->file = file;
    int status = mdb_mph_read_packed_header(work_area, header_offset, stored_length);
    if (status != MDB_STATUS_SUCCESS)
        return status;
    const std::uint8_t kind = work_area->kind;
    if (kind < 1 || kind > 4)
        return MDB_STATUS_FAILURE;
    if (kind >= 3)
    {
        status = MDB_mph_get_a_value(kind, work_area->range, &work_area->shift);
        if (status != MDB_STATUS_SUCCESS)
            return status;
    }
    const std::uint32_t file_size = mdb_fseek(file, 0, 2);
    if (file_size > gcMphMaxOffset)
        return MDB_STATUS_FAILURE;
    status = MphPlaceTable(&work_area->first, header_offset, file_size);
    if (status == MDB_STATUS_SUCCESS)
        status = MphPlaceTable(&work_area->second, header_offset, file_size);
    return status;
}

int MDB_mph_get_a_value(std::uint8_t kind, std::uint32_t range, std::uint32_t* shift)
{
    // A range above 2^31 leaves no shift.
    if ((kind != 3 && kind != 4) || range > 0x80000000u)
        return MDB_STATUS_FAILURE;
    std::uint32_t c = 1;
    while ((std::uint64_t{1} << (c - 1)) < range)
        ++c;
    *shift = 33 - c;
    return MDB_STATUS_SUCCESS;
}

void MDB_mph_checksum(const void* bytes, std::uint32_t length, std::uint32_t state[8])
{
    const auto* k = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t left = length;
    for (; left >= 32; left -= 32, k += 32)
    {
        for (unsigned i = 0; i < 8; ++i)
            state[i] += MphU32(k + 4 * i);
        for (unsigned i = 0; i < 4; ++i)
            MphMixc(state);
    }
    state[7] += length;
    // The lowest byte of the eighth word holds the length.
    for (std::uint32_t i = 0; i < left; ++i)
        state[i / 4] += static_cast<std::uint32_t>(k[i]) << (8 * (i % 4) + (i >= 28 ? 8 : 0));
    for (unsigned i = 0; i < 4; ++i)
        MphMixc(state);
}

std::uint32_t MDB_mph_lookup(const void* bytes, std::uint32_t length, std::uint32_t initial)
{
    const auto* k = static_cast<const std::uint8_t*>(bytes);
    std::uint32_t a = gcMphGolden, b = gcMphGolden, c = initial;
    std::uint32_t left = length;
    for (; left >= 12; left -= 12, k += 12)
    {
        a += MphU32(k);
        b += MphU32(k + 4);
        c += MphU32(k + 8);
        MphMix(a, b, c);
    }
    c += length;
    // The tail byte by byte into the three words; the lowest byte of the third word holds the
    // length, so its bytes go in from bit 8.
    const auto byte = [k](std::uint32_t i, unsigned shift)
    { return static_cast<std::uint32_t>(k[i]) << shift; };
    switch (left)
    {
    case 11:
        c += byte(10, 24);
        [[fallthrough]];
    case 10:
        c += byte(9, 16);
        [[fallthrough]];
    case 9:
        c += byte(8, 8);
        [[fallthrough]];
    case 8:
        b += byte(7, 24);
        [[fallthrough]];
    case 7:
        b += byte(6, 16);
        [[fallthrough]];
    case 6:
        b += byte(5, 8);
        [[fallthrough]];
    case 5:
        b += byte(4, 0);
        [[fallthrough]];
    case 4:
        a += byte(3, 24);
        [[fallthrough]];
    case 3:
        a += byte(2, 16);
        [[fallthrough]];
    case 2:
        a += byte(1, 8);
        [[fallthrough]];
    case 1:
        a += byte(0, 0);
        break;
    default:
        break;
    }
    MphMix(a, b, c);
    return c;
}

int MDB_mph_get_index(const MDB_mph_wa_type* work_area, const void* key, std::uint32_t length,
                      std::uint32_t* index)
{
    const MDB_mph_wa_type& w = *work_area;
    std::uint32_t x = 0, y = 0, result = 0;
    int status = MDB_STATUS_SUCCESS;
    switch (w.kind)
    {
    case 1:
        break;
    case 2:
    {
        std::uint32_t state[8];
        for (std::uint32_t& word : state)
            word = w.seed;
        MDB_mph_checksum(key, length, state);
        status = read_file_table_value(&w, w.first, state[1] & (w.first_count - 1), &x);
        if (status == MDB_STATUS_SUCCESS)
            status = read_file_table_value(&w, w.second, x, &y);
        result = (state[0] & (w.range - 1)) ^ y;
        break;
    }
    case 3:
    case 4:
    {
        const std::uint32_t h = MDB_mph_lookup(key, length, w.seed);
        const std::uint32_t high = w.shift >= 32 ? 0 : h >> w.shift;
        status = read_file_table_value(&w, w.first, h & (w.first_count - 1), &x);
        if (status == MDB_STATUS_SUCCESS && w.kind == 4)
            status = read_file_table_value(&w, w.second, x, &y);
        result = high ^ (w.kind == 3 ? x : y);
        break;
    }
    default:
        return MDB_STATUS_FAILURE;
    }
    if (status != MDB_STATUS_SUCCESS)
        return status;
    if (result >= w.key_count)
        return MDB_STATUS_NOTHING;
    *index = result;
    return MDB_STATUS_SUCCESS;
}
