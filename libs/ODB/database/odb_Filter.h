/*
 * Declares one yes-or-no question per kind of record and an implementation that answers yes to
 * each. A map is judged by the whole record, the other kinds by key alone, so a filter that needs
 * more must find the record itself.
 */
#pragma once
// Which records a box or circle query of a geographic database returns. Filter_t passes
// every record.

namespace odb
{
class JnxOverlayDataId_t;
class KmlOverlayDataId_t;
class Map_t;
class RouteId_t;
class TrackId_t;
class WaypointId_t;

class FilterIntf_t
{
public:
    virtual ~FilterIntf_t() = default;
    virtual bool HasMap(const Map_t& map) const = 0;
    virtual bool HasRoute(const RouteId_t& key) const = 0;
    virtual bool HasTrack(const TrackId_t& key) const = 0;
    virtual bool HasWaypoint(const WaypointId_t& key) const = 0;
    virtual bool HasOverlay(const KmlOverlayDataId_t& key) const = 0;
    virtual bool HasOverlay(const JnxOverlayDataId_t& key) const = 0;
};

// A filter derived from here restricts just the kinds it overrides again. Overriding one
// HasOverlay hides the other for calls through the derived type, though not through FilterIntf_t.
class Filter_t : public FilterIntf_t
{
public:
    bool HasMap(const Map_t&) const override { return true; }
    bool HasRoute(const RouteId_t&) const override { return true; }
    bool HasTrack(const TrackId_t&) const override { return true; }
    bool HasWaypoint(const WaypointId_t&) const override { return true; }
    bool HasOverlay(const KmlOverlayDataId_t&) const override { return true; }
    bool HasOverlay(const JnxOverlayDataId_t&) const override { return true; }
};
} // namespace odb
