#pragma once
// The base of the coded fields of the device records: a device code that converts to and from
// a geographic value through the class's two-way table (Derived::mcTable). Derived names its
// default code (gcDefaultCode, sent for a value without a row) and the value of a code without
// a row (gcNoRowValue); it may hide Accepts to take more codes than the table's.

#include "BIN/bin_istream.h"
#include "BIN/bin_ostream.h"
#include "GLO/glo_TwoWayLookupTable.h"

#include <cstdint>
#include <iterator>

namespace iog
{
// The table of an array of pairs, inserted in array order; a repeated code or value halts.
template <class Table, class Array> Table MakeTable(const Array& pairs)
{
    Table table;
    table.InsertRange(std::data(pairs), std::data(pairs) + std::size(pairs));
    return table;
}

template <class Derived, class Wire, class Value_t> class CodedField_t
{
public:
    using Code_t = std::uint32_t;
    using Table_t = glo::TwoWayLookupTable_t<Code_t, Value_t>;
    using Pair_t = typename Table_t::Pair_t;

    Code_t Code() const { return mCode; }

    // The code of the value's row, or the default code.
    void Value(const Value_t& value) { mCode = CodeOf(value); }
    // The value of the stored code's row, or gcNoRowValue.
    Value_t Value() const
    {
        const auto row = Derived::mcTable.FindByFirst(mCode);
        return row == Derived::mcTable.end() ? Derived::gcNoRowValue : row->second;
    }

    // Reads one code; a code the class does not accept fails the stream and is not stored.
    void Read(bin::istream& in)
    {
        Wire wire = 0;
        in >> wire;
        if (in.fail())
            return;
        if (Derived::Accepts(wire))
            mCode = wire;
        else
            in.setstate(bin::ios::gcFail);
    }
    void Write(bin::ostream& out) const { out << static_cast<Wire>(mCode); }

    static bool HasRow(Code_t code)
    {
        return Derived::mcTable.FindByFirst(code) != Derived::mcTable.end();
    }
    static bool Accepts(Code_t code) { return HasRow(code); }
    static Code_t CodeOf(const Value_t& value)
    {
        const auto row = Derived::mcTable.FindBySecond(value);
        return row == Derived::mcTable.end() ? Derived::gcDefaultCode : row->first;
    }

protected:
    explicit CodedField_t(Code_t code) : mCode(code) {}

    Code_t mCode;
};
} // namespace iog
