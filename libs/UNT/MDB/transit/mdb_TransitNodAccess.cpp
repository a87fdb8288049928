/*
 * Locates the table of station access records inside a routing graph's NOD file and decodes single
 * records from it. The table description comes first, from rte_get_entrance_table;
 * read_nod_access_record then uses its start, size and layout flags to find and unpack one record.
 * Both clear their output before anything can fail.
 */
#include "UNT/MDB/transit/mdb_TransitNodAccess.h"

#include "UNT/MDB/core/mdb_BitBuffer.h"
#include "UNT/MDB/core/mdb_Status.h"
#include "UNT/MDB/graph/mdb_LinkRoute.h"

int read_nod_access_record(std::uint32_t index, const _rte_entrance_record_type* table,
                           _rte_nod_access_record_type* record)
{
    *record = {};
    // The layout varies per table: hdr_flags 5 (binary 0101) means 1 length byte and 2 position
    // bytes, so a record needs at least 1+3+1+1+2+3 = 11 bytes.
    const std::uint32_t length_bytes = table->hdr_flags & 3u;
    const std::uint32_t position_bytes = (table->hdr_flags >> 2 & 3u) + 1;
    // The fields must fit the stated record size, and the record the table.
    const std::uint32_t needed = 1 + 3 + 1 + length_bytes + position_bytes + 3;
    // Multiplied in 64 bits, so a huge index fails the range check instead of wrapping back into
    // the table.
    const std::uint64_t at = std::uint64_t{index} * table->rec_size;
    if (table->rec_size < needed || at + table->rec_size > table->size ||
        std::uint64_t{table->start} + at > 0x7FFFFFFFu)
        return MDB_STATUS_FAILURE;
    mdb_fbitbuf_tag_type reader;
    std::uint32_t flags = 0, heading = 0;
    int status =
        mdb_fbitbuf_init(table->file, table->start + static_cast<std::uint32_t>(at), 0, &reader);
    if (status != MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_get_bits(&reader, &flags, 8)) != MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_get_bits(&reader, &record->node_ofs, 24)) != MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_get_bits(&reader, &heading, 8)) != MDB_STATUS_SUCCESS)
        return status;
    record->flags = static_cast<std::uint8_t>(flags);
    record->heading = static_cast<std::uint8_t>(heading);
    // Without a length field, code 0 to 3 in the flags gives 1, 2, 4 or 8.
    if (length_bytes == 0)
        record->length = 1u << (flags >> 4 & 3u);
    else if ((status = mdb_fbitbuf_get_bits(&reader, &record->length, 8 * length_bytes)) !=
             MDB_STATUS_SUCCESS)
        return status;
    std::uint32_t last = 0;
    if ((status = mdb_fbitbuf_get_bits(&reader, &record->position, 8 * position_bytes)) !=
            MDB_STATUS_SUCCESS ||
        (status = mdb_fbitbuf_get_bits(&reader, &last, 24)) != MDB_STATUS_SUCCESS)
        return status;
    record->last = last << 8;
    return MDB_STATUS_SUCCESS;
}

int rte_get_entrance_table(const MDB_rte_nod_wa_type* wa, _rte_entrance_record_type* table)
{
    const MDB_nod_wa_type& nod = wa->nod;
    *table = {};
    if (nod.ext_value4 == 0 || nod.ext_value8 == 0)
        return MDB_STATUS_NOTHING;
    *table = {nod.nod_file, nod.ext_value0, nod.ext_value4, nod.ext_value8,
              static_cast<std::uint8_t>(nod.ext_value10 & 0xFF)};
    return MDB_STATUS_SUCCESS;
}
