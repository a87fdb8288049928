#pragma once
// A rule of a smart list: whether it wants a record, its display text and its stored record.
// Criteria are shared through glo::SmartPtr_t between smart lists, undo actions and the
// smart-list dialog.

#include "DOC/doc_Output.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <cstdint>
#include <string>
#include <vector>

namespace odb
{
class JnxOverlayData_t;
class JnxOverlayDataId_t;
class KmlOverlayData_t;
class KmlOverlayDataId_t;
class Route_t;
class RouteId_t;
class Track_t;
class TrackId_t;
class Waypoint_t;
class WaypointId_t;
} // namespace odb

namespace ofi
{
// The first field of every stored criterion record.
enum ListCriteriaType_t : std::int32_t
{
    eDateCreated = 0,
    eUserDataType = 1,
    eGeocacheSize = 2,
    eGeocacheTerrain = 3,
    eGeocacheDifficulty = 4,
    eWaypointSymbol = 5,
    eListName = 6,
    eGeocacheStatus = 7,
    eGeocacheType = 8,
    eUnlisted = 9,
    eGeocacheAwesomeness = 10,
    eDateModified = 11
};

class ListCriteria_t : public glo::RefCounter_t
{
public:
    virtual bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const = 0;
    virtual bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const = 0;
    virtual bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const = 0;
    // No overlay unless a criterion says otherwise.
    virtual bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const;
    virtual bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const;
    // The display text.
    virtual std::wstring ListName() const = 0;
    // A list of the library was renamed to the name; nothing unless a criterion follows names.
    virtual void UpdateListName(const std::wstring& name);
    // Called before a pass of Wants over a smart list; nothing unless a criterion keeps data.
    virtual void UpdateSmartListContents();
    // The stored record.
    virtual void Write(doc::Output_t& out) const = 0;
    virtual ListCriteriaType_t CriteriaType() const = 0;
};

using ListCriteriaPtr_t = glo::SmartPtr_t<ListCriteria_t>;
using ListCriterias_t = std::vector<ListCriteriaPtr_t>;

// The base of the geocache criteria, which want geocache waypoints only.
class ListGeoCriteriaBase_t : public ListCriteria_t
{
public:
    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    using ListCriteria_t::Wants;
};
} // namespace ofi
