#pragma once
// The user's units: a measurement system and a unit per quantity, kept in the settings,
// written back on every change, with listeners told of each change.

#include "GLO/glo_AutoPtr.h"
#include "MAT/mat_MeasurementSystem.h"
#include "MAT/mat_UnitConverterIntf.h"
#include "MAT/mat_UnitTypes.h"
#include "WIN/win_CriticalSection.h"
#include "WIN/win_RegKey.h"
#include "WIN/win_RegValue.h"

#include <set>

namespace mat
{
class UnitsListener_t
{
public:
    virtual ~UnitsListener_t() = default;
    virtual void UnitsChanged() = 0;
};

class Units_t
{
public:
    // Reads every value from the key, taking defaults from the stored system or, when none
    // or the custom one is stored, from the platform's system; missing and invalid values
    // are written back. Throws win::RegError_t when the stored system is not binary data.
    Units_t(const win::RegKey_t& key, const MeasurementSystemIntf_t& platformSystem);
    Units_t(const Units_t&) = delete;
    Units_t& operator=(const Units_t&) = delete;

    const MeasurementSystemIntf_t& MeasurementSystem() const;

    const UnitConverterIntf_t& AreaConverter() const;
    const UnitConverterIntf_t& DepthConverter() const;
    const UnitConverterIntf_t& DimensionConverter() const;
    const UnitConverterIntf_t& DistanceConverter() const;
    const UnitConverterIntf_t& ScaleDistanceConverter() const;
    const UnitConverterIntf_t& ElevationConverter() const;
    const UnitConverterIntf_t& LiquidFlowConverter() const;
    const UnitConverterIntf_t& LiquidVolumeConverter() const;
    // The nautical distance units give the statute and metric pace.
    const UnitConverterIntf_t& PaceConverter() const;
    const UnitConverterIntf_t& GradeConverter() const;
    const UnitConverterIntf_t& SpeedConverter() const;
    const UnitConverterIntf_t& TemperatureConverter() const;
    const UnitConverterIntf_t& WeightConverter() const;
    const UnitConverterIntf_t& PressureConverter() const;
    const UnitConverterIntf_t& FrequencyConverter() const;

    // Each writes and notifies only when the unit changes; the system value stays. A unit out
    // of range is written as given: its converter request throws glo::OutOfRange_t.
    void DistUnitsType(DistUnitsTypes_t unit);
    void ElevUnitsType(ElevationUnits_t unit);
    void DepthUnitsType(DepthUnits_t unit);
    void AreaUnitsType(AreaUnits_t unit);
    void TemperatureUnitsType(TemperatureUnits_t unit);
    void WeightUnitsType(WeightUnitsTypes_t unit);
    void LiquidVolumeUnitsType(LiquidVolumeUnits_t unit);
    void PressureUnitsType(PressureUnits_t unit);
    void GradeUnitsType(GradeUnits_t unit);

    // Sets the units that differ, with one notification at most.
    void UpdateAll(AreaUnits_t area, DepthUnits_t depth, DistUnitsTypes_t distance,
                   ElevationUnits_t elevation, LiquidVolumeUnits_t liquidVolume,
                   TemperatureUnits_t temperature, WeightUnitsTypes_t weight,
                   PressureUnits_t pressure);
    // Makes the system the user's: its type and its units but frequency.
    void UpdateAll(const MeasurementSystemIntf_t& system);

    void AddListener(UnitsListener_t* listener) const;
    // An unknown listener is ignored.
    void RemoveListener(UnitsListener_t* listener) const;
    // Tells every listener once, in the order of their addresses.
    void Notify();

private:
    friend class CustomUnits_t;

    win::RegValue_t<MeasurementSystemType_t> mSystem;
    glo::AutoPtr<win::RegValue_t<DistUnitsTypes_t>> mDistance;
    glo::AutoPtr<win::RegValue_t<ElevationUnits_t>> mElevation;
    glo::AutoPtr<win::RegValue_t<DepthUnits_t>> mDepth;
    glo::AutoPtr<win::RegValue_t<AreaUnits_t>> mArea;
    glo::AutoPtr<win::RegValue_t<TemperatureUnits_t>> mTemperature;
    glo::AutoPtr<win::RegValue_t<WeightUnitsTypes_t>> mWeight;
    glo::AutoPtr<win::RegValue_t<LiquidVolumeUnits_t>> mLiquidVolume;
    glo::AutoPtr<win::RegValue_t<GradeUnits_t>> mGrade;
    glo::AutoPtr<win::RegValue_t<PressureUnits_t>> mPressure;
    glo::AutoPtr<win::RegValue_t<FrequencyUnits_t>> mFrequency;
    mutable std::set<UnitsListener_t*> mListeners;
    mutable win::CriticalSection_t mListenerLock;
};

// The user's units on win::SettingsKey(), made on the first call after the locale.
Units_t& Units();
} // namespace mat
