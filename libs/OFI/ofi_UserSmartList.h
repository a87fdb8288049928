#pragma once
// A list whose contents follow its criteria: every record that all of them want (match-all)
// or any of them wants. Lists of types 3, 5 and 8 are of this class.

#include "OFI/ofi_List.h"
#include "OFI/ofi_ListCriteria.h"

#include <string>

namespace ofi
{
class UserSmartList_t : public List_t
{
public:
    // The criteria are shared, not copied.
    UserSmartList_t(const odb::Name_t& name, ListType_t type, const ListCriterias_t& criteria,
                    bool matchAll);

    // One more holder of the criterion.
    void AddCriteria(const ListCriteriaPtr_t& criterion);
    // Releases every criterion, the last first.
    void ClearCriterias();
    // Lets each criterion refresh what it keeps; before a pass of Wants.
    void UpdateSmartListData() const;
    // Tells each criterion that a list of the library now bears the name.
    void UpdateSmartListName(const std::wstring& name);
    // With match-all: no criterion refuses (true without criteria); else some criterion
    // wants it (false without criteria). The walk stops at the first deciding answer.
    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const;
    bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const;
    bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const;

    bool MatchAll() const { return mMatchAll; }
    void MatchAll(bool matchAll) { mMatchAll = matchAll; }
    const ListCriterias_t& Criteria() const { return mCriteria; }
    void Criteria(const ListCriterias_t& criteria) { mCriteria = criteria; }

private:
    template <class Id, class Record> bool Combined(const Id& id, const Record& record) const;

    bool mMatchAll;
    ListCriterias_t mCriteria;
};
} // namespace ofi
