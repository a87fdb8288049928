#pragma once
// The turn instruction of a route node, packed in one byte: bits 0 to 4 the turn kind; for
// a map jump (kinds 20 and 21) bits 5 to 7 the jump value; for a ramp (kind 10) bit 6 a
// ramp on the left and bit 7 an exit.
//
// Stored as its byte from data version 1.10 on; older documents read as 0.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"

#include <cstdint>

namespace odb
{
class Maneuver_t
{
public:
    // The other kinds are named by automatic routing.
    enum Turn_t : std::uint8_t
    {
        TurnRamp = 10,
        TurnMapJump = 20,
        TurnMapJump2 = 21
    };

    Maneuver_t() = default;
    explicit Maneuver_t(std::uint8_t byte) : mByte(byte) {}

    std::uint8_t Byte() const { return mByte; }
    Turn_t Turn() const { return static_cast<Turn_t>(mByte & 0x1F); }
    bool IsMapJump() const { return Turn() == TurnMapJump || Turn() == TurnMapJump2; }
    // These assert that the turn is of their kind.
    std::uint8_t MapJump() const;
    bool RampIsLeft() const;
    bool RampIsExit() const;

    bool operator==(const Maneuver_t&) const = default;

    void Read(doc::Input_t& in);
    void Write(doc::Output_t& out) const;

private:
    std::uint8_t mByte = 0;
};
} // namespace odb
