#pragma once
// The kinds of user data a transfer moves: maps, waypoints, proximity waypoints, routes and
// tracks.

#include <bitset>
#include <cstdint>

namespace odb
{
class Database_t;
}

namespace odx
{
class XferTypes_t
{
public:
    enum Type_t : std::uint8_t
    {
        eMaps = 0,
        eWaypoints = 1,
        eProxWaypoints = 2,
        eRoutes = 3,
        eTracks = 4
    };

    XferTypes_t(bool maps, bool waypoints, bool proxWaypoints, bool routes, bool tracks);
    // All five, or none.
    explicit XferTypes_t(bool all);
    // The kinds the database holds: maps, waypoints of a user type, waypoints with a
    // proximity distance, routes, tracks.
    explicit XferTypes_t(const odb::Database_t& database);

    bool Maps() const { return Has(eMaps); }
    void Maps(bool on) { Set(eMaps, on); }
    bool Waypoints() const { return Has(eWaypoints); }
    void Waypoints(bool on) { Set(eWaypoints, on); }
    bool ProxWaypoints() const { return Has(eProxWaypoints); }
    void ProxWaypoints(bool on) { Set(eProxWaypoints, on); }
    bool Routes() const { return Has(eRoutes); }
    void Routes(bool on) { Set(eRoutes, on); }
    bool Tracks() const { return Has(eTracks); }
    void Tracks(bool on) { Set(eTracks, on); }

    bool All() const { return mTypes.all(); }
    void All(bool on);
    bool None() const { return mTypes.none(); }
    bool Any() const { return mTypes.any(); }

    static XferTypes_t Intersection(const XferTypes_t& a, const XferTypes_t& b);
    static XferTypes_t Union(const XferTypes_t& a, const XferTypes_t& b);
    // The members of a that are not in b.
    static XferTypes_t Difference(const XferTypes_t& a, const XferTypes_t& b);

    bool operator==(const XferTypes_t& other) const = default;

private:
    explicit XferTypes_t(std::bitset<5> types) : mTypes(types) {}
    bool Has(Type_t type) const { return mTypes.test(type); }
    void Set(Type_t type, bool on) { mTypes.set(type, on); }

    std::bitset<5> mTypes;
};

// Removes from the database what the types leave out: with neither waypoints nor routes, every
// route and waypoint; else without waypoints, the waypoints no route uses; else without
// routes, every route; then without tracks, every track. Proximity waypoints go with
// waypoints; maps are not touched.
void KeepXferTypes(odb::Database_t& database, const XferTypes_t& types);
} // namespace odx
