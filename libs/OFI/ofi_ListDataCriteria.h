#pragma once
// The criteria on what a record is: its kind of user data, and a waypoint's symbol.
//
// Stored records: i32 1, i32 data type; i32 5, i32 symbol, i32 comparison.

#include "ODB/symbols/odb_Symbol.h"
#include "OFI/ofi_ListCriteria.h"

namespace ofi
{
class ListDataTypeCriteria_t : public ListCriteria_t
{
public:
    explicit ListDataTypeCriteria_t(UserDataType_t type) : mType(type) {}

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    bool Wants(const odb::KmlOverlayDataId_t& id, const odb::KmlOverlayData_t& data) const override;
    bool Wants(const odb::JnxOverlayDataId_t& id, const odb::JnxOverlayData_t& data) const override;
    // The plural of the data type, title-cased but for raster imagery; throws
    // glo::OutOfRange_t for a type without name (5).
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eUserDataType; }
    UserDataType_t DataType() const { return mType; }

private:
    UserDataType_t mType;
};

// Waypoints whose symbol is (0) or is not (1) the symbol; other comparisons throw
// glo::OutOfRange_t when asked. Routes and tracks are never wanted.
class ListWptSymbolCriteria_t : public ListCriteria_t
{
public:
    ListWptSymbolCriteria_t(const odb::Symbol_t& symbol, const Comparison_t& comparison)
        : mSymbol(symbol), mComparison(comparison)
    {
    }

    bool Wants(const odb::RouteId_t& id, const odb::Route_t& route) const override;
    bool Wants(const odb::WaypointId_t& id, const odb::Waypoint_t& waypoint) const override;
    bool Wants(const odb::TrackId_t& id, const odb::Track_t& track) const override;
    using ListCriteria_t::Wants;
    // "Waypoint Symbol".
    std::wstring ListName() const override;
    void Write(doc::Output_t& out) const override;
    ListCriteriaType_t CriteriaType() const override { return eWaypointSymbol; }
    const odb::Symbol_t& Symbol() const { return mSymbol; }
    Comparison_t Comparison() const { return mComparison; }

private:
    odb::Symbol_t mSymbol;
    Comparison_t mComparison;
};
} // namespace ofi
