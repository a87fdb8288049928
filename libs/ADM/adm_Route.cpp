/*
 * Carries a route between the database and its file record. Built from the database, it collects
 * copies of the waypoints the route passes through and is then measured and written; built from a
 * file, it supplies a route id and its points. Reading and writing both follow the descriptor
 * table field by field, so the table decides order and widths. Reading skips fields it does not
 * know, writing asserts on them.
 */
#include "ADM/adm_Route.h"

#include "ADM/adm_Fields.h"
#include "ADM/adm_Items.h"
#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Key.h"
#include "ODB/core/odb_Name.h"

namespace adm
{
Route_t::Route_t(const odb::Database_t& database, const odb::RouteId_t& key,
                 const odb::Route_t& route)
    : mName(key.Name())
{
    for (auto via = route.via_begin(); via != route.via_end(); ++via)
    {
        const odb::WaypointId_t& id = via->WaypointId();
        const auto entry = database.wpt_find(id);
        if (entry == database.wpt_end())
            throw odb::KeyNotFound_t(id.String(), __FILE__, __LINE__);
        odb::Waypoint_t copy = entry->second;
        // The id is cleared on a copy, so the waypoint in the database keeps its own.
        copy.ExtFeatureId(odb::ExtFeatureId_t());
        mPoints.emplace_back(id, copy);
    }
}

Route_t::Route_t(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
                 const DescriptorTable_t& pointTable)
{
    // The fields come in table order, so count and offset are collected first and the points read
    // after the loop. Without a count field the route has no points.
    std::uint32_t count = 0;
    std::uint32_t offset = 0;
    for (const Descriptor_t& field : headerTable)
    {
        switch (field.Id())
        {
        case eRouteName:
            mName = ReadFixedSizeString(file, field.Size());
            break;
        case eRoutePointCount:
            // The read takes 4 bytes whatever the table says; another width would shift all fields
            // behind it.
            VerifySizesEqual(4, field.Size(), __FILE__, __LINE__);
            count = ReadValue<std::uint32_t>(file);
            break;
        case eRoutePointOffset:
            VerifySizesEqual(4, field.Size(), __FILE__, __LINE__);
            offset = ReadValue<std::uint32_t>(file);
            break;
        default:
            file.RelativeSeek(field.Size());
            break;
        }
    }
    // Kept apart from the number of points, which can be smaller: 5 stored points with one left
    // out give 5 here and 4 in mPoints.
    mStoredPointCount = count;
    ReadItems(file, offset, count, pointTable, mPoints);
}

void Route_t::Write(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
                    const DescriptorTable_t& pointTable) const
{
    // Must be computed before the first field is written, while the position is still the start of
    // the header record: 200 plus a 28-byte header gives 228.
    const std::uint32_t offset = ItemOffset(file, headerTable);
    for (const Descriptor_t& field : headerTable)
    {
        switch (field.Id())
        {
        case eRouteName:
            WriteFixedSizeString(file, mName, field.Size());
            break;
        case eRoutePointCount:
            VerifySizesEqual(4, field.Size(), __FILE__, __LINE__);
            WriteValue(file, static_cast<std::uint32_t>(mPoints.size()));
            break;
        case eRoutePointOffset:
            VerifySizesEqual(4, field.Size(), __FILE__, __LINE__);
            WriteValue(file, offset);
            break;
        default:
            glo::Assert_t(__FILE__, __LINE__);
        }
    }
    // The points must follow the header record directly, since the offset written above counts on
    // it.
    for (const Waypoint_t& point : mPoints)
        point.Write(file, pointTable);
}

odb::RouteId_t Route_t::ProduceOdbRouteId() const
{
    return odb::RouteId_t(odb::Name_t(mName), false);
}

void Route_t::UpdateDTableStringSizes(DescriptorTable_t& headerTable,
                                      DescriptorTable_t& pointTable) const
{
    // The name is the only text in the header record; the points widen their own table.
    for (Descriptor_t& field : headerTable)
        if (field.Id() == eRouteName)
            field.Widen(mName);
    for (const Waypoint_t& point : mPoints)
        point.UpdateDTableStringSizes(pointTable);
}
} // namespace adm
