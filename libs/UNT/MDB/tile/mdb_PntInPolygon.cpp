/*
 * Walks the ring once, starting with the edge that joins the last point to the first, and returns
 * the parity of the edges crossed: odd is inside.
 */
#include "UNT/MDB/tile/mdb_PntInPolygon.h"

#include "UNT/MDB/core/mdb_SearchWindow.h"
#include "UNT/MDB/core/mdb_WorkArea.h"
#include "UNT/MDB/tile/mdb_DeltaStream.h"

std::uint8_t MDB_pnt_in_polygon(const MDB_posn_list_type* points, MDB_bbox_type box,
                                const scposn_type* position)
{
    if (!points || !position || points->count == 0 || !points->items)
        return 0;
    // Longitudes are compared after subtracting h (32-bit wrap), which puts the west edge of a
    // box across the meridian at the smallest value.
    const std::uint32_t h =
        box.east < box.west ? static_cast<std::uint32_t>(box.west) + 0x80000000u : 0u;
    const auto shifted = [h](std::int32_t lon)
    { return static_cast<std::int32_t>(static_cast<std::uint32_t>(lon) - h); };
    const std::int32_t lon = shifted(position->lon);
    const scposn_type* items = points->items;
    const std::uint32_t count = points->count;
    unsigned crossings = 0;
    const scposn_type* q = &items[count - 1];
    for (std::uint32_t i = 0; i < count; q = &items[i++])
    {
        const scposn_type* p = &items[i];
        // An end exactly at the position's latitude counts as above, so an outline passing through
        // that latitude at a vertex is counted once. Edges of constant latitude are skipped here
        // too, which keeps the divisor q->lat - p->lat from being 0.
        if ((q->lat >= position->lat) == (p->lat >= position->lat))
            continue;
        const std::int32_t qLon = shifted(q->lon);
        const std::int32_t pLon = shifted(p->lon);
        if (qLon >= lon && pLon >= lon)
            ++crossings;
        else if (qLon < lon && pLon < lon)
            continue;
        else
        {
            // Interpolates from p: with p at lat 0, lon 10, q at lat 10, lon 30 and the position
            // at lat 5, s is -10 and x is 20.
            const std::int32_t s =
                MDB_scale_s32(p->lat - position->lat, qLon - pLon, q->lat - p->lat);
            const std::int64_t x = static_cast<std::int64_t>(pLon) - s;
            if (x >= lon)
                ++crossings;
        }
    }
    return static_cast<std::uint8_t>(crossings & 1);
}
