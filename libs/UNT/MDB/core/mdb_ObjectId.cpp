#include "UNT/MDB/core/mdb_ObjectId.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/core/mdb_WorkArea.h"

#include <cstring>

namespace
{
// Byte positions in the id.
constexpr int gcOidWord0 = 0;
constexpr int gcOidWord1 = 4;
constexpr int gcOidKind = 8;
constexpr int gcOidByte9 = 9;
constexpr int gcOidByte10 = 10;
constexpr int gcOidByte11 = 11;
constexpr int gcOidWord3 = 12;

std::uint32_t OidWord(const MDB_omap_id_type* id, int at)
{
    return std::uint32_t{id->bytes[at]} | std::uint32_t{id->bytes[at + 1]} << 8 |
           std::uint32_t{id->bytes[at + 2]} << 16 | std::uint32_t{id->bytes[at + 3]} << 24;
}

void OidSetWord(MDB_omap_id_type* id, int at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        id->bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint8_t OidByte(std::uint32_t value, int shift)
{
    return static_cast<std::uint8_t>(value >> shift);
}

std::uint8_t OidBit(std::uint32_t word, int bit)
{
    return static_cast<std::uint8_t>(word >> bit & 1);
}

std::uint32_t OidFlag(std::uint8_t flag, int bit)
{
    return flag != 0 ? std::uint32_t{1} << bit : 0;
}

// A 24-bit value widened back to 32 bits with its low 8 bits 0.
std::int32_t OidWiden24(std::uint32_t value24)
{
    return static_cast<std::int32_t>(value24 << 8);
}

// A position rounded to its top 24 bits.
std::uint32_t OidRound24(std::int32_t value)
{
    return static_cast<std::uint32_t>((std::int64_t{value} + 128) >> 8);
}

bool OidIsObjectKind(std::uint8_t kind)
{
    switch (kind)
    {
    case 5:
    case 8:
    case 12:
    case 14:
    case 18:
    case 20:
    case 32:
        return true;
    default:
        return false;
    }
}

bool OidIsPositionKind(std::uint8_t kind)
{
    return kind == 3 || kind == 13 || kind == 15 || kind == 30;
}

void OidBuildPosition(std::uint8_t kind, MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto lat = static_cast<std::uint32_t>(in->obj.lat);
    const auto lon = static_cast<std::uint32_t>(in->obj.lon);
    OidSetWord(id, gcOidWord1, static_cast<std::uint32_t>(in->obj.object_index));
    OidSetWord(id, gcOidWord3, (lat >> 8 & 0xFFFF) | (lon >> 8 & 0xFFFF) << 16);
    id->bytes[gcOidByte9] = OidByte(lat, 24);
    id->bytes[gcOidByte10] = OidByte(lon, 24);
    if (kind == 15 || kind == 30)
    {
        id->bytes[gcOidKind] = 15;
        std::uint8_t byte11 = in->obj.level & 0x0F;
        // A map without road data keeps its resolution level in the high 4 bits.
        const MDB_work_area_tag_type* map = in->obj.work_area;
        if (map != nullptr && map->net.road_size == 0 && map->net.value67_size == 0)
            byte11 = static_cast<std::uint8_t>(byte11 | map->search.rsltn_level << 4);
        id->bytes[gcOidByte11] = byte11;
    }
}

void OidBuildKind1(MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k1;
    OidSetWord(id, gcOidWord1,
               (static_cast<std::uint32_t>(k.p) & 0x1FFFFFF) | OidFlag(k.r & 4, 31) |
                   OidFlag(k.flag, 30));
    id->bytes[gcOidByte9] =
        static_cast<std::uint8_t>((k.q & 0x1F) | (k.r & 3) << 5 | (k.t & 1) << 7);
    id->bytes[gcOidByte10] = OidByte(k.value, 0);
    id->bytes[gcOidByte11] = OidByte(k.value, 8);
    OidSetWord(id, gcOidWord3, (k.u & 0xFFFFFFF) | OidFlag(k.s & 1, 28));
}

void OidBuildKind23(MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k23;
    OidSetWord(id, gcOidWord1, (k.p & 0x7FFFFF) | OidFlag(k.flag31, 31) | OidFlag(k.flag30, 30));
    id->bytes[gcOidByte9] = k.bytes[0];
    id->bytes[gcOidByte10] = k.bytes[1];
    id->bytes[gcOidByte11] = k.bytes[2];
    OidSetWord(id, gcOidWord3, static_cast<std::uint32_t>(k.value));
}

void OidBuildKind31(std::uint8_t kind, MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k31;
    const bool f8 = k.f[8] != 0;
    const bool f9 = k.f[9] != 0;
    std::uint32_t word0 = in->map_id & 0xFFFFFFF;
    if (!f9)
        word0 |= static_cast<std::uint32_t>(k.g1) << 28;
    std::uint32_t word1 = k.p & 0x3FFFFF;
    std::uint32_t low24;
    if (kind == 31 && k.v != -1)
    {
        low24 = static_cast<std::uint32_t>(k.v);
        word1 |= OidFlag(k.f[1], 22);
    }
    else
    {
        low24 = OidRound24(k.y);
    }
    const std::uint32_t x24 = OidRound24(k.x);
    word1 |= OidFlag(k.f[2], 23) | OidFlag(k.f[3], 24) | OidFlag(k.f[4], 25) | OidFlag(k.f[5], 26) |
             static_cast<std::uint32_t>(k.g0) << 28;
    if (!f8)
        word1 |= OidFlag(k.f[6], 27) | OidFlag(k.f[7], 30);
    else
        word1 |= OidFlag(k.f[10], 30) | OidFlag(1, 31) | OidFlag(k.f[11], 29);
    if (f9 && !f8)
        word1 |= OidFlag(1, 27) | OidFlag(1, 31);
    OidSetWord(id, gcOidWord0, word0);
    OidSetWord(id, gcOidWord1, word1);
    OidSetWord(id, gcOidWord3, (low24 & 0xFFFF) | (x24 & 0xFFFF) << 16);
    id->bytes[gcOidByte9] = k.q;
    id->bytes[gcOidByte10] = OidByte(low24, 16);
    id->bytes[gcOidByte11] = OidByte(x24, 16);
}

void OidBuildKind43(MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k43;
    const auto m = static_cast<std::uint32_t>(k.m);
    const auto n = static_cast<std::uint32_t>(k.n);
    OidSetWord(id, gcOidWord1,
               (k.p & 0x3FFFFF) | std::uint32_t{k.b5 & 0x1Fu} << 22 |
                   std::uint32_t{k.b3 & 7u} << 27 | std::uint32_t{k.b1 & 1u} << 30);
    OidSetWord(id, gcOidWord3, (m & 0xFFFF) | (n & 0xFFFF) << 16);
    id->bytes[gcOidByte9] = OidByte(m, 16);
    id->bytes[gcOidByte10] = OidByte(n, 16);
}

void OidBuildKind44(MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k44;
    const auto p = static_cast<std::uint32_t>(k.p);
    const auto m = static_cast<std::uint32_t>(k.m);
    OidSetWord(id, gcOidWord1, (p & 0xFFFF0000) | m >> 16);
    OidSetWord(id, gcOidWord3, static_cast<std::uint32_t>(k.n));
    id->bytes[gcOidByte9] = k.q;
    id->bytes[gcOidByte10] = OidByte(p, 8);
    id->bytes[gcOidByte11] = OidByte(m, 8);
}

void OidBuildKind45(MDB_omap_id_type* id, const MDB_bld_omap_id_input_type* in)
{
    const auto& k = in->k45;
    OidSetWord(id, gcOidWord1, k.p);
    OidSetWord(id, gcOidWord3, static_cast<std::uint32_t>(k.value));
    id->bytes[gcOidByte9] =
        k.k == 2 || k.k == 4 ? static_cast<std::uint8_t>(k.l << 4 | (k.k & 0x0F)) : k.k;
}

void OidExtractKind31(std::uint8_t kind, MDB_bld_omap_id_input_type* out,
                      const MDB_omap_id_type* id)
{
    auto& k = out->k31;
    const std::uint32_t word0 = OidWord(id, gcOidWord0);
    const std::uint32_t word1 = OidWord(id, gcOidWord1);
    const std::uint32_t word3 = OidWord(id, gcOidWord3);
    out->map_id = word0 & 0xFFFFFFF;
    k.g1 = OidByte(word0, 28);
    k.p = word1 & 0x3FFFFF;
    k.q = id->bytes[gcOidByte9];
    const std::uint32_t low24 = (word3 & 0xFFFF) | std::uint32_t{id->bytes[gcOidByte10]} << 16;
    k.x = OidWiden24((word3 >> 16) | std::uint32_t{id->bytes[gcOidByte11]} << 16);
    if (kind == 33)
    {
        k.v = -1;
        k.y = OidWiden24(low24);
    }
    else
    {
        k.v = static_cast<std::int32_t>(low24);
        k.y = 0xFFFFFF;
        k.f[1] = OidBit(word1, 22);
    }
    const bool bit31 = OidBit(word1, 31) != 0;
    k.f[2] = OidBit(word1, 23);
    k.f[3] = OidBit(word1, 24);
    k.f[4] = OidBit(word1, 25);
    k.f[5] = OidBit(word1, 26);
    k.f[6] = OidBit(word1, 27) != 0 && !bit31;
    k.g0 = static_cast<std::uint8_t>(word1 >> 28 & 3);
    k.f[7] = OidBit(word1, 30) != 0 && !bit31;
    k.f[10] = OidBit(word1, 30) != 0 && bit31;
    k.f[11] = OidBit(word1, 29) != 0 && bit31;
    k.f[8] = bit31;
    k.f[9] = OidBit(word1, 27) != 0 && bit31;
}
} // namespace

int MDB_bld_omap_id(std::uint8_t kind, MDB_omap_id_type* id,
                    const MDB_bld_omap_id_input_type* input)
{
    std::memset(id->bytes, 0, sizeof id->bytes);
    OidSetWord(id, gcOidWord0, input->map_id);
    id->bytes[gcOidKind] = kind;
    if (OidIsObjectKind(kind))
        OidSetWord(id, gcOidWord1, static_cast<std::uint32_t>(input->obj.object_index));
    else if (OidIsPositionKind(kind))
        OidBuildPosition(kind, id, input);
    else if (kind == 1)
        OidBuildKind1(id, input);
    else if (kind == 23)
        OidBuildKind23(id, input);
    else if (kind == 31 || kind == 33)
        OidBuildKind31(kind, id, input);
    else if (kind == 43)
        OidBuildKind43(id, input);
    else if (kind == 44)
        OidBuildKind44(id, input);
    else if (kind == 45)
        OidBuildKind45(id, input);
    else
    {
        std::memset(id->bytes, 0, sizeof id->bytes);
        return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}

int MDB_extract_omap_id(MDB_bld_omap_id_input_type* output, const MDB_omap_id_type* id)
{
    std::memset(output, 0, sizeof *output);
    const std::uint8_t kind = id->bytes[gcOidKind];
    const std::uint32_t word1 = OidWord(id, gcOidWord1);
    const std::uint32_t word3 = OidWord(id, gcOidWord3);
    const std::uint8_t byte9 = id->bytes[gcOidByte9];
    const std::uint8_t byte10 = id->bytes[gcOidByte10];
    const std::uint8_t byte11 = id->bytes[gcOidByte11];
    output->map_id = OidWord(id, gcOidWord0);
    if (OidIsObjectKind(kind))
    {
        output->obj.object_index = static_cast<std::int32_t>(word1);
    }
    else if (kind == 3 || kind == 13 || kind == 15)
    {
        output->obj.object_index = static_cast<std::int32_t>(word1);
        output->obj.lat = OidWiden24((word3 & 0xFFFF) | std::uint32_t{byte9} << 16);
        output->obj.lon = OidWiden24((word3 >> 16) | std::uint32_t{byte10} << 16);
        if (kind == 15)
        {
            output->obj.level = byte11 & 0x0F;
            output->obj.level_high = byte11 & 0xF0;
        }
    }
    else if (kind == 1)
    {
        auto& k = output->k1;
        k.p = static_cast<std::int32_t>(word1 & 0x1FFFFFF);
        k.q = byte9 & 0x1F;
        k.r = static_cast<std::uint8_t>((byte9 >> 5 & 3) | OidBit(word1, 31) << 2);
        k.s = OidBit(word3, 28);
        k.t = OidBit(byte9, 7);
        k.value = static_cast<std::uint16_t>(byte10 | byte11 << 8);
        k.u = word3 & 0xFFFFFFF;
        k.flag = OidBit(word1, 30);
    }
    else if (kind == 31 || kind == 33)
    {
        OidExtractKind31(kind, output, id);
    }
    else if (kind == 43)
    {
        auto& k = output->k43;
        k.p = word1 & 0x1FFFFF;
        k.m = static_cast<std::int32_t>((word3 & 0xFFFF) | std::uint32_t{byte9} << 16);
        k.n = static_cast<std::int32_t>((word3 >> 16) | std::uint32_t{byte10} << 16);
        k.b5 = static_cast<std::uint8_t>(word1 >> 22 & 0x1F);
        k.b3 = static_cast<std::uint8_t>(word1 >> 27 & 7);
        k.b1 = OidBit(word1, 30);
    }
    else if (kind == 44)
    {
        auto& k = output->k44;
        k.p = static_cast<std::int32_t>((word1 & 0xFFFF0000) | std::uint32_t{byte10} << 8);
        k.m = static_cast<std::int32_t>((word1 & 0xFFFF) << 16 | std::uint32_t{byte11} << 8);
        k.n = static_cast<std::int32_t>(word3);
        k.q = byte9;
    }
    else if (kind == 45)
    {
        auto& k = output->k45;
        k.p = word1;
        k.value = static_cast<std::int32_t>(word3);
        const std::uint8_t low = byte9 & 0x0F;
        if (low == 2 || low == 4)
        {
            k.k = low;
            k.l = byte9 >> 4;
        }
        else
        {
            k.k = byte9;
        }
    }
    else
    {
        std::memset(output, 0, sizeof *output);
        return MDB_STATUS_FAILURE;
    }
    return MDB_STATUS_SUCCESS;
}
