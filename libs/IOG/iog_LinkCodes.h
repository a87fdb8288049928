#pragma once
// The codes of the D210 route link: the kind of leg and its direction.

#include "IOG/iog_CodedField.h"
#include "ODB/routes/odb_Path.h"

namespace iog
{
// Two bytes: 0 to 3, and 255 without a row, which reads as a direct leg (3).
class Type210_t : public CodedField_t<Type210_t, std::uint16_t, odb::Path_t::Type_t>
{
public:
    using Type_t = Code_t;
    static constexpr Code_t gcDefaultCode = 3;
    static constexpr Code_t gcNoRowCode = 255;
    static constexpr odb::Path_t::Type_t gcNoRowValue = odb::Path_t::Direct;
    static const Pair_t mcArray[4];
    static const Table_t mcTable;

    Type210_t() : CodedField_t(3) {}
    static bool Accepts(Code_t code) { return code == gcNoRowCode || HasRow(code); }
};

// 0 to 2.
class Direction210_t : public CodedField_t<Direction210_t, std::uint8_t, odb::Path_t::Direction_t>
{
public:
    using Direction_t = Code_t;
    static constexpr Code_t gcDefaultCode = 0;
    static constexpr odb::Path_t::Direction_t gcNoRowValue = odb::Path_t::NoDirection;
    static const Pair_t mcArray[3];
    static const Table_t mcTable;

    Direction210_t() : CodedField_t(0) {}
};
} // namespace iog
