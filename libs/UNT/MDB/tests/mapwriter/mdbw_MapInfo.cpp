/*
 * Each function builds a record table in memory, appends it to the TRE subfile and hands the place
 * Append returns to PutPosition, then writes the table's byte size and record size into the fields
 * behind it.
 */
#include "mapwriter/mdbw_MapInfo.h"

namespace mdbw
{
void PutCopyrights(Subfile_t& tre, const std::vector<std::uint32_t>& ids, std::uint16_t rec_size)
{
    Bytes_t records;
    for (const std::uint32_t id : ids)
    {
        Bytes_t record(rec_size, 0);
        // Low byte first: 0x012345 is stored as 45 23 01.
        for (unsigned i = 0; i < 3; ++i)
            record[i] = static_cast<std::uint8_t>(id >> (8 * i));
        records.insert(records.end(), record.begin(), record.end());
    }
    tre.PutPosition(49, tre.Append(records));
    tre.Put32(53, static_cast<std::uint32_t>(records.size()));
    tre.Put16(57, rec_size);
}

void PutLevelRecords(Subfile_t& tre, const std::vector<Bytes_t>& records, std::uint16_t rec_size)
{
    Bytes_t bytes;
    for (Bytes_t record : records)
    {
        // Padding or cutting to rec_size keeps the records evenly spaced.
        record.resize(rec_size, 0);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    tre.PutPosition(188, tre.Append(bytes));
    tre.Put32(192, static_cast<std::uint32_t>(bytes.size()));
    tre.Put16(196, rec_size);
}
} // namespace mdbw
