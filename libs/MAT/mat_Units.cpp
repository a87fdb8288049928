/*
 * Keeps the chosen units as values bound to a settings key and turns the current ones into
 * converters. The constructor settles the measurement system before it binds the units, because
 * the system supplies their defaults; it then repairs numbers out of range and, if no system was
 * stored, infers one from the units. The converter accessors read the unit at each call and look
 * it up in the shared tables. The setters write only what differs and then notify the listeners,
 * once for a whole group update.
 */
#include "MAT/mat_Units.h"

#include "GLO/glo_Assert.h"
#include "MAT/mat_SystemUnits.h"
#include "MAT/mat_UnitConverterTable.h"

namespace mat
{
namespace
{
template <class T>
void Bind(glo::AutoPtr<win::RegValue_t<T>>& value, const win::RegKey_t& key, const wchar_t* name,
          T unit)
{
    // The unit given here becomes the default that Repair falls back to, so the right system has
    // to be known before binding.
    value.reset(new win::RegValue_t<T>(key, name, unit));
}

// A value outside first..last takes its default and is written back.
template <class T> void Repair(win::RegValue_t<T>& value, T first, T last)
{
    // Relies on the enumerators being consecutive. An enumerator added at the end needs its new
    // bound in the constructor, or a stored choice of it would be reset at the next start.
    if (value.Get() < first || value.Get() > last)
        value.SetToDefault();
}

// Holds and writes the unit when it differs; true when it did.
template <class T> bool Change(win::RegValue_t<T>& value, T unit)
{
    // An equal value costs no write and, through the false result, no notification.
    if (value.Get() == unit)
        return false;
    value.Set(unit);
    value.Flush();
    return true;
}

const MeasurementSystemIntf_t& System(MeasurementSystemType_t type)
{
    const auto& table = MeasurementSystemTable();
    const auto found = table.find(type);
    // Guards the dereference below: a type without an entry in the table must not get here.
    glo::Assert(found != table.end(), __FILE__, __LINE__);
    return *found->second;
}

} // namespace

Units_t::Units_t(const win::RegKey_t& key, const MeasurementSystemIntf_t& platformSystem)
    : mSystem(key, L"MeasurementSystem")
{
    // Taken before anything is written, since it decides both the source of the defaults and, at
    // the end, whether a system has to be inferred.
    const bool stored = mSystem.IsKnown();
    if (stored &&
        (mSystem.Get() < MeasurementSystemStatute || mSystem.Get() > MeasurementSystemCustom))
    {
        mSystem.Set(platformSystem.Type());
        mSystem.Flush();
    }
    // A custom system says nothing about single units, so the platform supplies the defaults then,
    // as it does when no system is stored. MeasurementSystem() may be called this early because it
    // needs only mSystem.
    const MeasurementSystemIntf_t& defaults =
        stored && mSystem.Get() != MeasurementSystemCustom ? MeasurementSystem() : platformSystem;

    Bind(mDistance, key, L"DistanceUnitsType", defaults.DistanceUnitsType());
    Bind(mElevation, key, L"ElevationUnits", defaults.ElevationUnitsType());
    Bind(mDepth, key, L"DepthUnits", defaults.DepthUnitsType());
    Bind(mArea, key, L"AreaUnits", defaults.AreaUnitsType());
    Bind(mTemperature, key, L"TemperatureUnits", defaults.TemperatureUnitsType());
    Bind(mWeight, key, L"WeightUnitsType", defaults.WeightUnitsType());
    Bind(mLiquidVolume, key, L"LiquidVolumeUnitsType", defaults.LiquidVolumeUnitsType());
    Bind(mPressure, key, L"PressureUnitsType", defaults.PressureUnitsType());
    Bind(mFrequency, key, L"FrequencyUnitsType", defaults.FrequencyUnitsType());
    // A measurement system has no say in the grade, so its default is fixed.
    Bind(mGrade, key, L"GradeUnits", GradeUnitsPercentage);

    // After these checks each unit is one that the converter tables have a row for, so the
    // accessors do not throw for a damaged setting.
    Repair(*mDistance, DistUnitsStatute, DistUnitsNauticalMeters);
    Repair(*mElevation, ElevationUnitsFeet, ElevationUnitsMeters);
    Repair(*mDepth, DepthUnitsFeet, DepthUnitsFathoms);
    Repair(*mArea, AreaUnitsStatute, AreaUnitsHectares);
    Repair(*mTemperature, TemperatureUnitsCelsius, TemperatureUnitsFahrenheit);
    Repair(*mWeight, WeightUnitsKilogram, WeightUnitsPound);
    Repair(*mLiquidVolume, LiquidVolumeUnitsGallons, LiquidVolumeUnitsImperialGallons);
    Repair(*mGrade, GradeUnitsPercentage, GradeUnitsPermil);
    Repair(*mPressure, PressureUnitsPascal, PressureUnitsATM);
    Repair(*mFrequency, FrequencyUnitsHertz, FrequencyUnitsHertz);

    // With no units stored either, they hold the platform defaults, so a metric platform is
    // recorded as metric. A single stored unit that fits neither the statute nor the metric set
    // makes the system custom.
    if (!stored)
    {
        // Liquid volume takes no part; nautical is never inferred.
        const auto matches = [this](const MeasurementSystemIntf_t& system)
        {
            return mDistance->Get() == system.DistanceUnitsType() &&
                   mElevation->Get() == system.ElevationUnitsType() &&
                   mDepth->Get() == system.DepthUnitsType() &&
                   mArea->Get() == system.AreaUnitsType() &&
                   mTemperature->Get() == system.TemperatureUnitsType() &&
                   mWeight->Get() == system.WeightUnitsType() &&
                   mPressure->Get() == system.PressureUnitsType() &&
                   mFrequency->Get() == system.FrequencyUnitsType();
        };
        if (matches(System(MeasurementSystemStatute)))
            mSystem.Set(MeasurementSystemStatute);
        else if (matches(System(MeasurementSystemMetric)))
            mSystem.Set(MeasurementSystemMetric);
        else
            mSystem.Set(MeasurementSystemCustom);
        mSystem.Flush();
    }
}

const MeasurementSystemIntf_t& Units_t::MeasurementSystem() const
{
    // Looked up at each call, so the result follows a later change of system.
    return System(mSystem.Get());
}

// This and the accessors below return the converter for the unit of the moment. A reference kept
// across a change stays valid but still converts to the old unit, so it should be fetched again
// after UnitsChanged.
const UnitConverterIntf_t& Units_t::AreaConverter() const
{
    return UnitConverterTable().AreaConverter(mArea->Get());
}
const UnitConverterIntf_t& Units_t::DepthConverter() const
{
    return UnitConverterTable().DepthConverter(mDepth->Get());
}
const UnitConverterIntf_t& Units_t::DimensionConverter() const
{
    // The distance unit governs five converters: dimension, distance, scale distance, pace and
    // speed.
    return UnitConverterTable().DimensionConverter(mDistance->Get());
}
const UnitConverterIntf_t& Units_t::DistanceConverter() const
{
    return UnitConverterTable().DistanceConverter(mDistance->Get());
}
const UnitConverterIntf_t& Units_t::ScaleDistanceConverter() const
{
    return UnitConverterTable().ScaleDistanceConverter(mDistance->Get());
}
const UnitConverterIntf_t& Units_t::ElevationConverter() const
{
    return UnitConverterTable().ElevationConverter(mElevation->Get());
}
const UnitConverterIntf_t& Units_t::LiquidFlowConverter() const
{
    // Flow has no setting of its own and follows the unit of liquid volume.
    return UnitConverterTable().LiquidFlowConverter(mLiquidVolume->Get());
}
const UnitConverterIntf_t& Units_t::LiquidVolumeConverter() const
{
    return UnitConverterTable().LiquidVolumeConverter(mLiquidVolume->Get());
}
const UnitConverterIntf_t& Units_t::PaceConverter() const
{
    // The nautical settings are allowed here, because the table maps them to the statute or metric
    // pace.
    return UnitConverterTable().PaceConverter(mDistance->Get());
}
const UnitConverterIntf_t& Units_t::GradeConverter() const
{
    return UnitConverterTable().GradeConverter(mGrade->Get());
}
const UnitConverterIntf_t& Units_t::SpeedConverter() const
{
    return UnitConverterTable().SpeedConverter(mDistance->Get());
}
const UnitConverterIntf_t& Units_t::TemperatureConverter() const
{
    return UnitConverterTable().TemperatureConverter(mTemperature->Get());
}
const UnitConverterIntf_t& Units_t::WeightConverter() const
{
    return UnitConverterTable().WeightConverter(mWeight->Get());
}
const UnitConverterIntf_t& Units_t::PressureConverter() const
{
    return UnitConverterTable().PressureConverter(mPressure->Get());
}
const UnitConverterIntf_t& Units_t::FrequencyConverter() const
{
    return UnitConverterTable().FrequencyConverter(mFrequency->Get());
}

// Like the other single setters, changes its one unit and leaves the stored measurement system as
// it is. The range is not checked, so callers must pass a real enumerator.
void Units_t::DistUnitsType(DistUnitsTypes_t unit)
{
    if (Change(*mDistance, unit))
        Notify();
}
void Units_t::ElevUnitsType(ElevationUnits_t unit)
{
    if (Change(*mElevation, unit))
        Notify();
}
void Units_t::DepthUnitsType(DepthUnits_t unit)
{
    if (Change(*mDepth, unit))
        Notify();
}
void Units_t::AreaUnitsType(AreaUnits_t unit)
{
    if (Change(*mArea, unit))
        Notify();
}
void Units_t::TemperatureUnitsType(TemperatureUnits_t unit)
{
    if (Change(*mTemperature, unit))
        Notify();
}
void Units_t::WeightUnitsType(WeightUnitsTypes_t unit)
{
    if (Change(*mWeight, unit))
        Notify();
}
void Units_t::LiquidVolumeUnitsType(LiquidVolumeUnits_t unit)
{
    if (Change(*mLiquidVolume, unit))
        Notify();
}
void Units_t::PressureUnitsType(PressureUnits_t unit)
{
    if (Change(*mPressure, unit))
        Notify();
}
void Units_t::GradeUnitsType(GradeUnits_t unit)
{
    if (Change(*mGrade, unit))
        Notify();
}

// Sets eight units but not the system; grade and frequency keep their values.
void Units_t::UpdateAll(AreaUnits_t area, DepthUnits_t depth, DistUnitsTypes_t distance,
                        ElevationUnits_t elevation, LiquidVolumeUnits_t liquidVolume,
                        TemperatureUnits_t temperature, WeightUnitsTypes_t weight,
                        PressureUnits_t pressure)
{
    bool changed = Change(*mArea, area);
    // Change has to stand left of the ||. The other way round, the first difference would
    // short-circuit the rest and leave the remaining units unset.
    changed = Change(*mDepth, depth) || changed;
    changed = Change(*mDistance, distance) || changed;
    changed = Change(*mElevation, elevation) || changed;
    changed = Change(*mLiquidVolume, liquidVolume) || changed;
    changed = Change(*mTemperature, temperature) || changed;
    changed = Change(*mWeight, weight) || changed;
    changed = Change(*mPressure, pressure) || changed;
    // Comes after the last write, so listeners see the complete new set and are called once
    // however many units changed.
    if (changed)
        Notify();
}

void Units_t::UpdateAll(const MeasurementSystemIntf_t& system)
{
    // Besides the units, records the type of the system, so a switch between two systems with
    // equal units is still stored and notified.
    bool changed = Change(mSystem, system.Type());
    changed = Change(*mArea, system.AreaUnitsType()) || changed;
    changed = Change(*mDepth, system.DepthUnitsType()) || changed;
    changed = Change(*mDistance, system.DistanceUnitsType()) || changed;
    changed = Change(*mElevation, system.ElevationUnitsType()) || changed;
    changed = Change(*mLiquidVolume, system.LiquidVolumeUnitsType()) || changed;
    changed = Change(*mTemperature, system.TemperatureUnitsType()) || changed;
    changed = Change(*mWeight, system.WeightUnitsType()) || changed;
    changed = Change(*mPressure, system.PressureUnitsType()) || changed;
    if (changed)
        Notify();
}

// Const, so that code with read access to the units can register too. The pointer is not owned: a
// listener must be removed before it is destroyed, or Notify would call into a dead object.
void Units_t::AddListener(UnitsListener_t* listener) const
{
    glo::Assert(listener != nullptr, __FILE__, __LINE__);
    win::SmartCriticalSection_t lock(mListenerLock);
    mListeners.insert(listener);
}

void Units_t::RemoveListener(UnitsListener_t* listener) const
{
    win::SmartCriticalSection_t lock(mListenerLock);
    // Removing a listener that is not registered does nothing.
    mListeners.erase(listener);
}

void Units_t::Notify()
{
    // Held during the calls, so another thread that adds or removes a listener waits until the
    // round is over. A listener must not remove itself from within UnitsChanged, as that would
    // invalidate the position of the loop. The lock covers the list, not the unit values.
    win::SmartCriticalSection_t lock(mListenerLock);
    for (UnitsListener_t* listener : mListeners)
        listener->UnitsChanged();
}

Units_t& Units()
{
    // Must come before units, whose constructor takes its defaults from the platform system. The
    // first call therefore also reads the settings and may write repaired or inferred ones.
    static const SystemUnits_t platform;
    static Units_t units(win::SettingsKey(), platform.System());
    return units;
}
} // namespace mat
