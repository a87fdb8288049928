#pragma once
// The points of one category as a geographic database: each point a user waypoint whose name
// is made unique in the database (equal names are numbered: "Cafe", "Cafe1", "Cafe2", ...).
// The POI file's writer walks the waypoints in the database's key order.

#include "ODB/odb_Database.h"
#include "POI/poi_Point.h"

#include <string>

namespace poi
{
class CategoryDatabase_t : public PointListIntf_t
{
public:
    // The database takes the category's name.
    explicit CategoryDatabase_t(const std::wstring& name);

    // Inserts the point as a waypoint under a name no other waypoint of the database has.
    void Add(Point_t point) override;
    std::uint32_t Count() const override;
    void ForEach(const std::function<void(const Point_t&)>& visit) const override;

    // Closes the batch of insertions (one transaction).
    void Complete() { mDatabase.transaction_complete(); }
    const odb::Database_t& Database() const { return mDatabase; }

private:
    odb::Database_t mDatabase;
};
} // namespace poi
