#pragma once
// The proximity waypoint records: D400 (D100 and a proximity distance, 62 bytes) and D403
// (D103 and a proximity distance, 64 bytes).

#include "IOG/iog_D100Records.h"

namespace iog
{
class D400Prx_t : public D101Base_t
{
public:
    D400Prx_t(std::uint16_t packetId, bool removeSpaces) : D101Base_t(packetId, removeSpaces) {}
};

class D403Prx_t : public D103Wpt_t
{
public:
    D403Prx_t(std::uint16_t packetId, bool removeSpaces) : D103Wpt_t(packetId, removeSpaces) {}

    float Proximity() const { return mProximity; }
    void Proximity(float metres) { mProximity = metres; }

    void AcceptOdbWaypoint(const odb::WaypointId_t& key, const odb::Waypoint_t& waypoint) override;
    void ProduceOdbWaypoint(std::string& text, odb::WaypointId_t& key,
                            odb::Waypoint_t& waypoint) const override;

    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;

private:
    float mProximity = 0;
};
} // namespace iog
