#pragma once
// The criteria bound to a library: the members of a named list, and the records no list
// holds. The library must outlive them.
//
// Stored records: i32 6, the list name as a text of the stream's encoding, i32 the list id
// as last resolved (-1 when none); i32 9.

#include "ODB/core/odb_Name.h"
#include "OFI/ofi_ListCriteria.h"
#include "OFI/ofi_OdbKeys.h"

#include <cstdint>
#include <string>

namespace ofi
{
class Database_t;

// What the named list held at the last refresh. The list is found by its name (without
// regard to case), else by the id it had, so that a renamed list is followed; the
// unlisted-data list is never taken.
class ListNameCriteria_t : public ListCriteria_t
{
public:
    // Not resolved yet: id -1, no members.
    ListNameCriteria_t(const odb::Name_t& name, const Database_t& library);

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const override;
    bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const override;
    // The list name as last resolved.
    std::wstring ListName() const override;
    // Takes the new name when no list bears the criterion's name any more, and refreshes.
    void UpdateListName(const std::wstring& name) override;
    // Resolves the list and copies its members.
    void UpdateSmartListContents() override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eListName; }

    std::int32_t ListId() const { return mListId; }

private:
    odb::Name_t mName;
    std::int32_t mListId = -1;
    const Database_t& mLibrary;
    WaypointIds_t mWaypoints;
    RouteIds_t mRoutes;
    TrackIds_t mTracks;
    KmlOverlayIds_t mKmlOverlays;
    JnxOverlayIds_t mJnxOverlays;
};

// The records held by no list but the unlisted-data list.
class ListUnlistedCriteria_t : public ListCriteria_t
{
public:
    explicit ListUnlistedCriteria_t(const Database_t& library) : mLibrary(library) {}

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const override;
    bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const override;
    // "Unlisted Data", looked up at the first call of the process.
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eUnlisted; }

private:
    const Database_t& mLibrary;
};
} // namespace ofi
