#include "UNT/MDB/mdb_MapInfo.h"

#include "UNT/MDB/mdb_Status.h"

#include <algorithm>

int MDB_get_map_info(MDB_work_area_tag_type* wa, MDB_map_info_tag_type* record, std::uint32_t n,
                     std::uint32_t* ids)
{
    if (!wa || !record || (n != 0 && !ids))
        return MDB_STATUS_FAILURE;
    *record = {};
    const MDB_tre_block_type& tre = wa->tre;
    record->tre_value207 = tre.value207;
    if (tre.header_length >= 67)
    {
        const std::uint32_t props = tre.tre_props;
        // For example, properties 0x15 (bits 0, 2 and 4) give 0x20 | 0x1000 | 0x8000 = 0x9020.
        record->flags |= (props & 3u) << 5 | (props >> 2 & 3u) << 12 | (props >> 4 & 1u) << 15;
        record->flags_a = static_cast<std::uint8_t>((props >> 8 & 0x1F) | (props >> 1 & 1u) << 5);
    }
    if (tre.header_length >= 71)
    {
        record->series = static_cast<std::uint8_t>(tre.family_series >> 8);
        record->family = static_cast<std::uint16_t>(tre.family_series >> 16 & 0xFF);
    }
    // The family is still 0 when the header is shorter than 71 bytes, so such a map passes this
    // test.
    if (MDB_fopen_chk(wa->nod_wa.nod_file) && record->family != 42)
        record->flags |= 1u << 14;
    record->map_id = wa->id.map_id;
    record->bbox = wa->id.bbox;

    if (tre.header_length >= 63 && n != 0 && tre.copyright_rec_size != 0)
    {
        const std::uint32_t count =
            std::min<std::uint32_t>(tre.copyright_size / tre.copyright_rec_size, n);
        for (std::uint32_t i = 0; i < count; ++i)
        {
            // Computed in 64 bits so that a large offset cannot wrap before the range check.
            const std::uint64_t at =
                std::uint64_t{tre.copyright_offset} + std::uint64_t{i} * tre.copyright_rec_size;
            if (at > 0x7FFFFFFF)
                return MDB_STATUS_FAILURE;
            std::uint8_t bytes[3] = {};
            const int status =
                mdb_fread(tre.tre_file, static_cast<std::int32_t>(at), bytes,
                          std::min<std::uint32_t>(3, tre.copyright_rec_size), nullptr);
            if (status != MDB_STATUS_SUCCESS)
                return status;
            ids[i] = (ids[i] & 0xFF000000u) | bytes[0] | bytes[1] << 8 | bytes[2] << 16;
        }
    }

    for (std::uint8_t level = 0; level <= tre.max_level && level < gcMdbLevelCount; ++level)
        if (tre.level_subdiv_count[level] != 0 && !(tre.inherited_levels >> level & 1))
        {
            if (record->level_count == 0)
                record->resolution = tre.level_bits[level];
            record->level_display_bits[record->level_count++] = tre.level_display_bits[level];
        }
    // For example, May 2011 gives 111 * 16 + 5 = 1781; a year below 1900 leaves the month alone.
    record->date =
        tre.creation_year >= 1900
            ? static_cast<std::uint16_t>((tre.creation_year - 1900) * 16 + tre.creation_month)
            : tre.creation_month;
    return MDB_STATUS_SUCCESS;
}
