/*
 * Decides by a list of shared criteria which records belong to a list. The overloads of Wants
 * differ in the record type alone and pass it to Combined, which merges the answers of the
 * criteria. The update methods hand their call on to each criterion in turn.
 */
#include "OFI/ofi_UserSmartList.h"

namespace ofi
{
UserSmartList_t::UserSmartList_t(const odb::Name_t& name, ListType_t type,
                                 const ListCriterias_t& criteria, bool matchAll)
    : List_t(name, type), mMatchAll(matchAll), mCriteria(criteria)
{
}

void UserSmartList_t::AddCriteria(const ListCriteriaPtr_t& criterion)
{
    mCriteria.push_back(criterion);
}

void UserSmartList_t::ClearCriterias()
{
    // Popping one at a time fixes the order in which the criteria are released.
    while (!mCriteria.empty())
        mCriteria.pop_back();
}

void UserSmartList_t::UpdateSmartListData() const
{
    for (const ListCriteriaPtr_t& criterion : mCriteria)
        criterion->UpdateSmartListContents();
}

void UserSmartList_t::UpdateSmartListName(const std::wstring& name)
{
    for (const ListCriteriaPtr_t& criterion : mCriteria)
        criterion->UpdateListName(name);
}

template <class Id, class Record>
bool UserSmartList_t::Combined(const Id& id, const Record& record) const
{
    // An answer that differs from mMatchAll settles the result. Match-all with yes, no stops at
    // the no and gives false; match-any with no, yes stops at the yes and gives true. When nothing
    // differs, mMatchAll itself is the result.
    for (const ListCriteriaPtr_t& criterion : mCriteria)
        if (criterion->Wants(id, record) != mMatchAll)
            return !mMatchAll;
    return mMatchAll;
}

bool UserSmartList_t::Wants(const odb::RouteId_t& id, const odb::Route_t& route) const
{
    return Combined(id, route);
}

bool UserSmartList_t::Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const
{
    return Combined(id, waypoint);
}

bool UserSmartList_t::Wants(const odb::TrackId_t& id, const odb::Track_t& track) const
{
    return Combined(id, track);
}

bool UserSmartList_t::Wants(const odb::KmlOverlayDataId_t& id,
                            const odb::KmlOverlayData_t& data) const
{
    return Combined(id, data);
}

bool UserSmartList_t::Wants(const odb::JnxOverlayDataId_t& id,
                            const odb::JnxOverlayData_t& data) const
{
    return Combined(id, data);
}
} // namespace ofi
