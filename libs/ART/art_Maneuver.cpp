/*
 * Reads a turn kind and its flags from one byte: the low five bits hold the kind, and the meaning
 * of the upper three depends on it. The readers of those upper bits therefore check the kind first
 * and halt on a wrong one.
 */
#include "ART/art_Maneuver.h"

#include "GLO/glo_Assert.h"

namespace art
{
namespace
{
bool CarriesData(Maneuver_t::Turn_t turn)
{
    switch (turn)
    {
    case Maneuver_t::Ramp:
    case Maneuver_t::RoundaboutExitRight:
    case Maneuver_t::RoundaboutExitLeft:
    case Maneuver_t::RoundaboutExitRightFar:
    case Maneuver_t::RoundaboutExitLeftFar:
    case Maneuver_t::MapJump:
    case Maneuver_t::MapJumpEnd:
        return true;
    default:
        return false;
    }
}
} // namespace

Maneuver_t::Maneuver_t(Turn_t turn) : mManeuver(static_cast<std::uint8_t>(turn & 0x1F))
{
    // The check sees the turn before masking, so 0x25 halts instead of passing as kind 5. Kinds
    // listed in CarriesData are refused, as a bare kind leaves the upper bits 0.
    glo::Assert(turn <= 0x1F && !CarriesData(turn), __FILE__, __LINE__);
}

bool Maneuver_t::SkipName() const
{
    glo::Assert(!IsMapJump(), __FILE__, __LINE__);
    return (mManeuver.Byte() & 0x20) != 0;
}

bool Maneuver_t::IsBasemapTurnExit() const
{
    glo::Assert(Turn() == BasemapTurn, __FILE__, __LINE__);
    return (mManeuver.Byte() & 0x40) != 0;
}

bool Maneuver_t::IsRoundaboutExit() const
{
    const Turn_t turn = Turn();
    return turn == RoundaboutExitRight || turn == RoundaboutExitLeft ||
           turn == RoundaboutExitRightFar || turn == RoundaboutExitLeftFar;
}

unsigned Maneuver_t::RoundaboutExitIndex() const
{
    glo::Assert(IsRoundaboutExit(), __FILE__, __LINE__);
    // The top two bits give 0 to 3: a byte with 0x80 set and 0x40 clear yields 2.
    return mManeuver.Byte() >> 6;
}

bool Maneuver_t::RampIsLeft() const
{
    glo::Assert(Turn() == Ramp, __FILE__, __LINE__);
    return (mManeuver.Byte() & 0x40) != 0;
}

bool Maneuver_t::RampIsExit() const
{
    glo::Assert(Turn() == Ramp, __FILE__, __LINE__);
    return (mManeuver.Byte() & 0x80) != 0;
}
} // namespace art
