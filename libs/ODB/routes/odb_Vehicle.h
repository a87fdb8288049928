#pragma once
// Vehicles for fuel planning: a name, the default flag, the fuel capacity and the fuel-flow
// curve (flow by speed in metres per second, kept sorted by speed). Vehicle_t interpolates
// the curve linearly and holds its end values beyond it; Boat_t interpolates geometrically
// and follows the cube of the speed beyond the curve. The database keeps its own clones,
// shared through glo::SmartPtr_t on one thread.
//
// Record form: name (odb::String_t), fuel capacity (double), default flag (bool), point
// count (uint32), each point's speed and flow (doubles); a boat adds its cruising speed.

#include "DOC/doc_Input.h"
#include "DOC/doc_Output.h"
#include "GLO/glo_RefCounter.h"
#include "GLO/glo_SmartPtr.h"

#include <list>
#include <string>
#include <utility>

namespace odb
{
class VehicleIntf_t : public glo::RefCounter_t
{
public:
    // Speed, then fuel flow.
    using FuelFlowPoint_t = std::pair<double, double>;
    using FuelFlowPoints_t = std::list<FuelFlowPoint_t>;

    virtual glo::SmartPtr_t<VehicleIntf_t> Clone() const = 0;
    virtual std::wstring Name() const = 0;
    virtual void Name(const std::wstring& name) = 0;
    virtual bool IsDefault() const = 0;
    virtual void IsDefault(bool isDefault) = 0;
    virtual double FuelCapacity() const = 0;
    virtual void FuelCapacity(const double& capacity) = 0;
    virtual FuelFlowPoints_t FuelFlowPoints() const = 0;
    virtual void FuelFlowPoints(const FuelFlowPoints_t& points) = 0;
    virtual double CalculateFuelFlow(const double& speed) const = 0;
    virtual void Write(doc::Output_t& out) const = 0;
    virtual void Read(doc::Input_t& in) = 0;
    // The type byte of the record frame that stores the vehicle.
    virtual char RecordType() const = 0;
};

class Vehicle_t : public VehicleIntf_t
{
public:
    Vehicle_t() = default;
    explicit Vehicle_t(const std::wstring& name) : mName(name) {}

    glo::SmartPtr_t<VehicleIntf_t> Clone() const override;
    std::wstring Name() const override { return mName; }
    void Name(const std::wstring& name) override { mName = name; }
    bool IsDefault() const override { return mIsDefault; }
    void IsDefault(bool isDefault) override { mIsDefault = isDefault; }
    double FuelCapacity() const override { return mFuelCapacity; }
    void FuelCapacity(const double& capacity) override { mFuelCapacity = capacity; }
    FuelFlowPoints_t FuelFlowPoints() const override { return mPoints; }
    // Stable sort by speed: points of equal speed keep their order.
    void FuelFlowPoints(const FuelFlowPoints_t& points) override;
    // No points: 0; beyond the curve: the end point's flow; between two points: linear.
    double CalculateFuelFlow(const double& speed) const override;
    void Write(doc::Output_t& out) const override;
    // Capacity and flag are kept as read; name and points only when the stream is still good.
    void Read(doc::Input_t& in) override;
    // A plain vehicle is not stored: halts (glo::Assert).
    char RecordType() const override;

protected:
    // The points around the speed: an exact hit sets exact; otherwise lower and upper are
    // the last point below and the first above (null when there is none).
    struct Bracket_t
    {
        const FuelFlowPoint_t* exact = nullptr;
        const FuelFlowPoint_t* lower = nullptr;
        const FuelFlowPoint_t* upper = nullptr;
    };
    Bracket_t Bracket(double speed) const;

private:
    std::wstring mName;
    double mFuelCapacity = 0.0;
    bool mIsDefault = false;
    FuelFlowPoints_t mPoints;
};

class Boat_t : public Vehicle_t
{
public:
    static constexpr double gcReferenceSpeed = 2.778;
    static constexpr double gcReferenceFlow = 0.0028;
    // One knot in metres per second: the least speed extrapolated below the curve.
    static constexpr double gcMinimumSpeed = 0.514444444;
    static constexpr double gcMinimumFlow = 1.0 / 1800.0;

    Boat_t();
    explicit Boat_t(const std::wstring& name);

    glo::SmartPtr_t<VehicleIntf_t> Clone() const override;
    // Geometric between two points; the cube law from the nearest end point beyond the
    // curve (from the reference point without points), never below min(flow, 1/1800).
    // Zero speeds or flows at the bracketing points halt (glo::Assert).
    double CalculateFuelFlow(const double& speed) const override;
    void Write(doc::Output_t& out) const override;
    void Read(doc::Input_t& in) override;
    // 'B'.
    char RecordType() const override { return 'B'; }

    double CruisingSpeed() const { return mCruisingSpeed; }
    void CruisingSpeed(const double& speed) { mCruisingSpeed = speed; }

private:
    double mCruisingSpeed = gcReferenceSpeed;
};
} // namespace odb
