#include "ODB/routes/odb_Vehicle.h"

#include "GLO/glo_Assert.h"
#include "ODB/core/odb_String.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace odb
{
namespace
{
constexpr double gcSameSpeed = 0.00001;

// The cube law from a reference point; below it the speed is raised to at least one knot.
double Extrapolate(double referenceSpeed, double referenceFlow, double speed)
{
    glo::Assert(referenceSpeed != 0.0, __FILE__, __LINE__);
    if (speed < referenceSpeed)
        speed = std::max(speed, Boat_t::gcMinimumSpeed);
    const double ratio = speed / referenceSpeed;
    return std::max(referenceFlow * ratio * ratio * ratio,
                    std::min(referenceFlow, Boat_t::gcMinimumFlow));
}
} // namespace

glo::SmartPtr_t<VehicleIntf_t> Vehicle_t::Clone() const
{
    return glo::SmartPtr_t<VehicleIntf_t>(new Vehicle_t(*this));
}

void Vehicle_t::FuelFlowPoints(const FuelFlowPoints_t& points)
{
    mPoints = points;
    // std::list::sort is stable.
    mPoints.sort([](const FuelFlowPoint_t& a, const FuelFlowPoint_t& b)
                 { return a.first < b.first; });
}

Vehicle_t::Bracket_t Vehicle_t::Bracket(double speed) const
{
    Bracket_t bracket;
    for (const FuelFlowPoint_t& point : mPoints)
    {
        if (point.first == speed)
        {
            bracket.exact = &point;
            return bracket;
        }
        if (point.first < speed)
            bracket.lower = &point;
        else if (bracket.upper == nullptr)
            bracket.upper = &point;
    }
    return bracket;
}

double Vehicle_t::CalculateFuelFlow(const double& speed) const
{
    if (mPoints.empty())
        return 0.0;
    if (mPoints.size() == 1)
        return mPoints.front().second;
    const Bracket_t bracket = Bracket(speed);
    if (bracket.exact != nullptr)
        return bracket.exact->second;
    if (bracket.upper == nullptr)
        return mPoints.back().second;
    if (bracket.lower == nullptr)
        return mPoints.front().second;
    const auto [s0, f0] = *bracket.lower;
    const auto [s1, f1] = *bracket.upper;
    if (std::fabs(s1 - s0) < gcSameSpeed)
        return f0;
    return f0 + (speed - s0) / (s1 - s0) * (f1 - f0);
}

void Vehicle_t::Write(doc::Output_t& out) const
{
    String_t(mName).Write(out);
    out.Stream() << mFuelCapacity << mIsDefault << static_cast<std::uint32_t>(mPoints.size());
    for (const auto& [speed, flow] : mPoints)
        out.Stream() << speed << flow;
}

void Vehicle_t::Read(doc::Input_t& in)
{
    String_t name;
    name.Read(in);
    in.Stream() >> mFuelCapacity >> mIsDefault;
    if (in.Stream().fail())
        return;
    mName = name.Str();
    std::uint32_t count = 0;
    in.Stream() >> count;
    FuelFlowPoints_t points;
    // Each point is read before the next is kept, so a short stream allocates nothing more.
    for (std::uint32_t n = 0; n < count && !in.Stream().fail(); ++n)
    {
        FuelFlowPoint_t point;
        in.Stream() >> point.first >> point.second;
        if (!in.Stream().fail())
            points.push_back(point);
    }
    if (!in.Stream().fail())
        FuelFlowPoints(points);
}

char Vehicle_t::RecordType() const
{
    glo::Assert(false, __FILE__, __LINE__);
    return 0;
}

Boat_t::Boat_t() : Boat_t(std::wstring()) {}

Boat_t::Boat_t(const std::wstring& name) : Vehicle_t(name)
{
    FuelCapacity(100.0);
    FuelFlowPoints({{gcReferenceSpeed, gcReferenceFlow}});
}

glo::SmartPtr_t<VehicleIntf_t> Boat_t::Clone() const
{
    return glo::SmartPtr_t<VehicleIntf_t>(new Boat_t(*this));
}

double Boat_t::CalculateFuelFlow(const double& speed) const
{
    const FuelFlowPoints_t points = FuelFlowPoints();
    if (points.empty())
        return Extrapolate(gcReferenceSpeed, gcReferenceFlow, speed);
    const Bracket_t bracket = Bracket(speed);
    if (bracket.exact != nullptr)
        return bracket.exact->second;
    if (bracket.upper == nullptr)
        return Extrapolate(bracket.lower->first, bracket.lower->second, speed);
    if (bracket.lower == nullptr)
        return Extrapolate(bracket.upper->first, bracket.upper->second, speed);
    const auto [s0, f0] = *bracket.lower;
    const auto [s1, f1] = *bracket.upper;
    if (s0 == s1)
        return f0;
    glo::Assert(s0 != 0.0, __FILE__, __LINE__);
    glo::Assert(f0 != 0.0, __FILE__, __LINE__);
    glo::Assert(s1 != 0.0, __FILE__, __LINE__);
    glo::Assert(f1 != 0.0, __FILE__, __LINE__);
    static const double lnThree = std::log(3.0);
    const double t = (speed - s0) / (s1 - s0);
    return f0 * std::pow(3.0, t * (std::log(f1) / lnThree - std::log(f0) / lnThree));
}

void Boat_t::Write(doc::Output_t& out) const
{
    Vehicle_t::Write(out);
    out.Stream() << mCruisingSpeed;
}

void Boat_t::Read(doc::Input_t& in)
{
    Vehicle_t::Read(in);
    if (in.Stream().fail())
        return;
    double speed = 0.0;
    in.Stream() >> speed;
    if (!in.Stream().fail())
        mCruisingSpeed = speed;
}
} // namespace odb
