#include "UNT/MDB/tile/mdb_TypeFilter.h"

#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/tile/mdb_FeatureTypes.h"

#include <cstdlib>

namespace
{
// Which basic kind a list descriptor of the work area belongs to.
std::uint8_t TypeFilterKind(const MDB_work_area_tag_type* wa, const MDB_flist_info_type* basic)
{
    if (basic == &wa->tre.line_types)
        return MDB_FLIST_LINES;
    if (basic == &wa->tre.area_types)
        return MDB_FLIST_AREAS;
    return MDB_FLIST_POINTS;
}

bool TypeFilterGrow(void** buffer, std::uint32_t* capacity, std::uint32_t wanted, std::size_t size)
{
    if (*capacity >= wanted && *buffer)
        return true;
    void* grown = std::realloc(*buffer, wanted * size);
    if (!grown)
        return false;
    *buffer = grown;
    *capacity = wanted;
    return true;
}

int TypeFilterBuild(MDB_work_area_tag_type* wa, std::uint8_t kind, const MDB_flist_info_type* basic,
                    const MDB_flist_info_type* extended, std::uint16_t rgn_capacity,
                    MDB_flist_cache_type* cache)
{
    std::uint32_t capacity = std::uint32_t{basic->count} + extended->count;
    if (kind == MDB_FLIST_POINTS)
        for (std::uint8_t flags = mdb_stadium_flags(wa); flags != 0; flags >>= 1)
            capacity += flags & 1;
    if (capacity == 0)
        return MDB_STATUS_NOTHING;
    if (capacity > 0xFFFF)
        capacity = 0xFFFF;
    if (!TypeFilterGrow(&cache->buffer[0], &cache->size[0], capacity, sizeof(std::uint16_t)) ||
        !TypeFilterGrow(&cache->buffer[1], &cache->size[1], capacity, sizeof(std::uint32_t)) ||
        (rgn_capacity > 0 && !TypeFilterGrow(&cache->buffer[2], &cache->size[2], rgn_capacity,
                                             sizeof(MDB_rgn_fltr_type))))
        return MDB_STATUS_LIMIT;
    MDB_type_tbl_type table = {static_cast<std::uint16_t*>(cache->buffer[0]),
                               static_cast<std::uint32_t*>(cache->buffer[1]),
                               static_cast<std::uint16_t>(capacity),
                               0,
                               rgn_capacity > 0 ? static_cast<MDB_rgn_fltr_type*>(cache->buffer[2])
                                                : nullptr,
                               rgn_capacity,
                               0};
    const std::uint8_t level = wa->search.rsltn_level;
    int status = mdb_read_flist(wa, kind, basic, level, nullptr, &table);
    if (status == MDB_STATUS_SUCCESS || status == MDB_STATUS_NOTHING)
        status = mdb_read_flist(wa, static_cast<std::uint8_t>(kind + 3), extended, level, nullptr,
                                &table);
    if (status != MDB_STATUS_SUCCESS && status != MDB_STATUS_NOTHING)
        return status;
    cache->count = table.count;
    cache->rgn_count = table.rgn_count;
    cache->level = level;
    cache->built = 1;
    return MDB_STATUS_SUCCESS;
}

bool TypeFilterExtended(std::uint8_t kind, std::uint16_t type)
{
    return kind == MDB_FLIST_POINTS || (kind == MDB_FLIST_LINES && type >= 64) ||
           (kind == MDB_FLIST_AREAS && type >= 128);
}
} // namespace

int mdb_filter_in_flist(MDB_work_area_tag_type* wa, const mpl::Filter_t* filter,
                        const MDB_flist_info_type* basic, const MDB_flist_info_type* extended,
                        std::uint16_t rgn_capacity, MDB_flist_cache_type* cache)
{
    if (!wa || !filter || !basic || !extended || !cache || wa->id.map_id == 0 ||
        !MDB_fopen_chk(wa->tre.tre_file))
        return 0;
    if (filter->size() == 0 || (basic->count == 0 && extended->count == 0))
        return 1;
    const std::uint8_t kind = TypeFilterKind(wa, basic);
    if (!cache->built || cache->level != wa->search.rsltn_level)
    {
        cache->built = 0;
        const int status = TypeFilterBuild(wa, kind, basic, extended, rgn_capacity, cache);
        if (status == MDB_STATUS_NOTHING)
            return 0;
        if (status != MDB_STATUS_SUCCESS)
            return 1;
    }
    const auto* types = static_cast<const std::uint16_t*>(cache->buffer[0]);
    const auto* masks = static_cast<const std::uint32_t*>(cache->buffer[1]);
    if (!filter->exclusive())
    {
        for (const mpl::FilterElement_t& element : *filter)
        {
            const int status = mdb_type_in_map(element.Type(), element.Mask(), types, masks,
                                               cache->count, nullptr);
            if (status == MDB_STATUS_SUCCESS)
                return 1;
            if (status != MDB_STATUS_NOTHING)
                return 0;
        }
        return 0;
    }
    for (std::uint16_t i = 0; i < cache->count; ++i)
    {
        if (TypeFilterExtended(kind, types[i]) && masks)
        {
            for (std::uint8_t s = 0; s < 32; ++s)
                if ((masks[i] >> s & 1) && filter->has(types[i], s))
                    return 1;
        }
        else if (filter->has(types[i], 0))
            return 1;
    }
    return 0;
}

std::uint32_t mdb_bld_rgn_fltr_mask(const MDB_work_area_tag_type* wa,
                                    const MDB_flist_cache_type* cache, const mpl::Filter_t* filter)
{
    if (!filter || filter->size() == 0 || filter->exclusive() || !(wa->tre.ext_ofs_flags & 0x400) ||
        !cache || !cache->built || cache->rgn_count == 0 || !cache->buffer[2])
        return 0;
    const auto* types = static_cast<const std::uint16_t*>(cache->buffer[0]);
    const auto* masks = static_cast<const std::uint32_t*>(cache->buffer[1]);
    const auto* regions = static_cast<const MDB_rgn_fltr_type*>(cache->buffer[2]);
    std::uint32_t result = 0;
    for (const mpl::FilterElement_t& element : *filter)
    {
        const std::uint16_t type = element.Type();
        const std::uint32_t element_mask = element.Mask();
        std::uint16_t index = 0;
        const std::uint32_t wanted_mask = element_mask == 0 ? 0xFFFFFFFFu : element_mask;
        if (mdb_type_in_map(type, wanted_mask, types, masks, cache->count, &index) !=
            MDB_STATUS_SUCCESS)
            continue;
        const std::uint32_t in_map = masks ? masks[index] : 0xFFFFFFFFu;
        std::uint32_t wanted = wanted_mask;
        std::uint16_t r = 0;
        for (; r < cache->rgn_count && (wanted & in_map) != 0; ++r)
        {
            if (regions[r].type != type || (regions[r].mask & wanted) == 0)
                continue;
            if (regions[r].region < 32)
                result |= 1u << regions[r].region;
            wanted &= ~regions[r].mask;
        }
        if ((wanted & in_map) != 0)
            return 0;
    }
    return result;
}
