/*
 * Unpacks the bit fields of a maneuver byte and stores the byte whole, depending on the data
 * version.
 */
#include "ODB/routes/odb_Maneuver.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_Stream.h"

namespace odb
{
namespace
{
constexpr std::uint16_t gcFirstManeuverDataVersion = 110;
constexpr std::uint8_t gcRampLeftBit = 0x40;
constexpr std::uint8_t gcRampExitBit = 0x80;
constexpr int gcMapJumpShift = 5;
} // namespace

std::uint8_t Maneuver_t::MapJump() const
{
    glo::Assert(IsMapJump(), __FILE__, __LINE__);
    // The shift alone isolates the top three bits: 0xB4 has kind 20 and gives jump value 5.
    return mByte >> gcMapJumpShift;
}

bool Maneuver_t::RampIsLeft() const
{
    glo::Assert(Turn() == TurnRamp, __FILE__, __LINE__);
    // For example, 0x4A is kind 10 with bit 6 set: a ramp on the left that is not an exit.
    return (mByte & gcRampLeftBit) != 0;
}

bool Maneuver_t::RampIsExit() const
{
    glo::Assert(Turn() == TurnRamp, __FILE__, __LINE__);
    return (mByte & gcRampExitBit) != 0;
}

void Maneuver_t::Read(doc::Input_t& in)
{
    std::uint8_t byte = 0;
    if (DataVersion(in) >= gcFirstManeuverDataVersion)
        in.Stream() >> byte;
    if (!in.Stream().fail())
        mByte = byte;
}

void Maneuver_t::Write(doc::Output_t& out) const
{
    if (DataVersion(out) >= gcFirstManeuverDataVersion)
        out.Stream() << mByte;
}
} // namespace odb
