#pragma once
// One route record of an ADM route list: a header record (name, point count, point offset)
// followed by its points, route-point waypoint records.

#include "ADM/adm_Descriptor.h"
#include "ADM/adm_Waypoint.h"
#include "FIL/fil_FileIntf.h"
#include "ODB/database/odb_Database.h"
#include "ODB/routes/odb_Route.h"
#include "ODB/routes/odb_RouteId.h"

#include <cstdint>
#include <string>
#include <vector>

namespace adm
{
class Route_t
{
public:
    // Looks every point up in the database (odb::KeyNotFound_t for a missing one); the points
    // are written without their extended feature ids.
    Route_t(const odb::Database_t& database, const odb::RouteId_t& key, const odb::Route_t& route);
    // Reads the header record at the current position, then its points at the header's point
    // offset; the position ends behind the last point. A point whose reading raises
    // glo::OutOfRange_t is left out.
    Route_t(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
            const DescriptorTable_t& pointTable);

    void Write(fil::FileIntf_t& file, const DescriptorTable_t& headerTable,
               const DescriptorTable_t& pointTable) const;
    odb::RouteId_t ProduceOdbRouteId() const;
    void UpdateDTableStringSizes(DescriptorTable_t& headerTable,
                                 DescriptorTable_t& pointTable) const;

    const std::vector<Waypoint_t>& Points() const { return mPoints; }
    // The point count of the header record read, points left out included.
    std::uint32_t StoredPointCount() const { return mStoredPointCount; }

private:
    std::wstring mName;
    std::vector<Waypoint_t> mPoints;
    std::uint32_t mStoredPointCount = 0;
};
} // namespace adm
