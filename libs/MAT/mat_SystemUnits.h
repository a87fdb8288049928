#pragma once
// The platform's measurement system: metric or statute, after the measurement system of the
// user's locale (LC_MEASUREMENT).

#include "MAT/mat_MeasurementSystem.h"

namespace mat
{
class SystemUnits_t
{
public:
    // Reads the locale of the environment now.
    SystemUnits_t();

    const MeasurementSystemIntf_t& System() const { return *mSystem; }

private:
    const MeasurementSystemIntf_t* mSystem;
};

// True unless the locale's measurement system is the imperial one. The locale is the one
// the environment names (LC_ALL, LC_MEASUREMENT, LANG); when it is not installed, its
// territory decides (US, Liberia and Myanmar use statute units).
bool LocaleUsesMetricUnits();
} // namespace mat
