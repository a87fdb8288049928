#pragma once
// The symbol codes of the waypoint records. Smbl102_t (16 bits) and Smbl101_t (one byte)
// share the table of 313 rows: every built-in symbol 0 to 248 and every custom symbol; a
// received code without a row becomes 18 (Waypoint), a symbol without a row is sent as 36.

#include "IOG/iog_CodedField.h"
#include "ODB/symbols/odb_Symbol.h"

#include <array>

namespace iog
{
class Smbl102_t : public CodedField_t<Smbl102_t, std::uint16_t, odb::Symbol_t>
{
public:
    using Smbl_t = Code_t;
    static constexpr Code_t gcDefaultCode = 36;
    // The code that replaces a received code without a row: Waypoint.
    static constexpr Code_t gcReplacementCode = 18;
    static constexpr odb::Symbol_t gcNoRowValue = 18;
    static const std::array<Pair_t, 313> mcArray;
    static const Table_t mcTable;

    Smbl102_t() : CodedField_t(gcReplacementCode) {}
    virtual ~Smbl102_t() = default;
    Smbl102_t(const Smbl102_t&) = default;
    Smbl102_t& operator=(const Smbl102_t&) = default;

    // Never fails on a code: one without a row is stored as 18.
    virtual void Read(bin::istream& in);
    virtual void Write(bin::ostream& out) const;

protected:
    template <class Wire> void ReadCode(bin::istream& in)
    {
        Wire code = 0;
        in >> code;
        if (!in.fail())
            mCode = HasRow(code) ? code : gcReplacementCode;
    }
};

// One byte on the wire; a code above 255 is written as 18.
class Smbl101_t : public Smbl102_t
{
public:
    void Read(bin::istream& in) override;
    void Write(bin::ostream& out) const override;
};

// D103, D107, D403: codes 0 to 15.
class Smbl103_t : public CodedField_t<Smbl103_t, std::uint8_t, odb::Symbol_t>
{
public:
    using Smbl_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr odb::Symbol_t gcNoRowValue = 18;
    static const Pair_t mcArray[16];
    static const Table_t mcTable;

    Smbl103_t() : CodedField_t(0) {}
};
} // namespace iog
