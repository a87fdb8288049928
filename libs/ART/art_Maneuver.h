#pragma once
// The turn instruction of a route node as directions read it: the turn kind of the maneuver
// byte (bits 0-4) and the bits above it, whose meaning depends on the kind. Reading a bit on a
// kind that has no such bit is a programming error and halts (glo::Assert).

#include "ODB/routes/odb_Maneuver.h"

#include <cstdint>

namespace art
{
class Maneuver_t
{
public:
    enum Turn_t : std::uint8_t
    {
        NoTurn = 0,
        BearRight = 1,
        TurnRight = 2,
        SharpRight = 3,
        UTurn = 4,
        SharpLeft = 5,
        TurnLeft = 6,
        BearLeft = 7,
        Straight = 8,
        Ramp = 10,
        RampEnd = 11,
        FerryBoard = 12,
        FerryLeave = 13,
        RoundaboutEnter = 14,
        RoundaboutExitRight = 15,
        RoundaboutExitLeft = 16,
        BasemapTurn = 17,
        RoundaboutExitRightFar = 18,
        RoundaboutExitLeftFar = 19,
        MapJump = 20,
        MapJumpEnd = 21,
        JoinRoad = 22,
        LeaveRoad = 23,
        KeepLeft = 24,
        KeepRight = 25,
        AttributeChange = 26,
        MapManeuver = 27,
        SegmentChange = 28
    };

    // The byte unchanged.
    explicit Maneuver_t(odb::Maneuver_t maneuver) : mManeuver(maneuver) {}
    // A kind without data bits (every kind but 10, 15, 16, 18, 19, 20 and 21; halts otherwise).
    explicit Maneuver_t(Turn_t turn);

    odb::Maneuver_t Byte() const { return mManeuver; }
    Turn_t Turn() const { return static_cast<Turn_t>(mManeuver.Byte() & 0x1F); }
    bool IsMapJump() const { return Turn() == MapJump || Turn() == MapJumpEnd; }

    // Bit 5: the directions should not name the road of the node's link (not a map jump).
    bool SkipName() const;
    // Bit 6 of BasemapTurn: announced as an exit.
    bool IsBasemapTurnExit() const;
    bool IsRoundaboutExit() const;
    // Bits 6-7 of a roundabout exit, 0 to 3.
    unsigned RoundaboutExitIndex() const;
    // Bits 6 and 7 of Ramp.
    bool RampIsLeft() const;
    bool RampIsExit() const;

private:
    odb::Maneuver_t mManeuver;
};
} // namespace art
