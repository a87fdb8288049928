#include "POI/poi_CategoryDatabase.h"

#include "ODB/odb_ContactInfo.h"
#include "POI/poi_CsvReader.h"

namespace poi
{
namespace
{
// Names are never cut: no source field is longer than a CSV record.
const unsigned gcMaxNameLength = gcMaxCsvRecordBytes;
} // namespace

CategoryDatabase_t::CategoryDatabase_t(const std::wstring& name)
    : mDatabase(odb::Name_t(name), gcMaxNameLength)
{
}

void CategoryDatabase_t::Add(Point_t point)
{
    // Equal names are numbered; an empty one gets the database's next name.
    odb::WaypointId_t key(odb::Name_t(point.mName), odb::WaypointType_t::UserWaypoint);
    mDatabase.wpt_unique_key(key);
    odb::Waypoint_t waypoint(point.mPosition);
    waypoint.Description(point.mComment);
    waypoint.Proximity(point.mProximity);
    if (!point.mStreetAddress.empty())
        waypoint.StreetAddress(point.mStreetAddress);
    if (!point.mPhones.empty())
    {
        std::vector<odb::ContactInfo_t> phones;
        for (const std::wstring& phone : point.mPhones)
            phones.emplace_back(phone, glo::Optional_t<std::wstring>());
        waypoint.ContactInfos(phones);
    }
    mDatabase.wpt_insert(key, waypoint);
}

std::uint32_t CategoryDatabase_t::Count() const
{
    return static_cast<std::uint32_t>(mDatabase.wpt_size());
}

void CategoryDatabase_t::ForEach(const std::function<void(const Point_t&)>& visit) const
{
    for (auto entry = mDatabase.wpt_begin(); entry != mDatabase.wpt_end(); ++entry)
    {
        Point_t point;
        point.mPosition = entry->second.Position();
        point.mName = entry->first.Name();
        point.mComment = entry->second.Description();
        point.mProximity = entry->second.Proximity();
        point.mStreetAddress = entry->second.StreetAddress();
        for (const odb::ContactInfo_t& contact : entry->second.ContactInfos())
            point.mPhones.push_back(contact.Number());
        visit(point);
    }
}
} // namespace poi
