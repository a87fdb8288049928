/*
 * Appends the photo data first and the index table second, then points the LBL header at both.
 */
#include "mapwriter/mdbw_Photo.h"

namespace mdbw
{
void PutPhotos(Subfile_t& lbl, const Bytes_t& data, const std::vector<PhotoRecord_t>& records,
               std::uint32_t flags)
{
    const std::uint32_t data_place = lbl.Append(data);
    Bytes_t table;
    const auto put = [&table](std::uint32_t value)
    {
        const Bytes_t bytes = Le32(value);
        table.insert(table.end(), bytes.begin(), bytes.end());
    };
    for (const PhotoRecord_t& r : records)
    {
        // The order of the columns is data offset, second offset, link; a link of -1 is stored as
        // 0xFFFFFFFF.
        put(r.data_offset);
        if (flags & 1)
            put(r.second_offset);
        if (flags & 2)
            put(static_cast<std::uint32_t>(r.link));
    }
    // Must agree with the columns written in the loop: 4 bytes with flags 0, 8 with one of the two
    // bits, 12 with flags 3.
    const std::uint16_t rec_size =
        static_cast<std::uint16_t>(4 + (flags & 1 ? 4 : 0) + (flags & 2 ? 4 : 0));
    lbl.PutPosition(388, lbl.Append(table));
    lbl.Put32(392, static_cast<std::uint32_t>(table.size()));
    lbl.Put16(396, rec_size);
    lbl.Put32(398, flags);
    lbl.PutPosition(402, data_place);
    // The end: the data's position plus its size, resolved like the base.
    lbl.PutPosition(406, data_place + static_cast<std::uint32_t>(data.size()));
}
} // namespace mdbw
