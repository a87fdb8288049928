/*
 * Binds the tool's settings to values under one key and derives the default unit system from the
 * user's distance units.
 */
#include "POI/poi_Registry.h"

#include "MAT/mat_MeasurementSystem.h"
#include "MAT/mat_Units.h"
#include "WIN/win_RegKey.h"

namespace poi
{
Registry_t::Registry_t(const win::RegKey_t& key)
    : mUnits(key, L"Units", static_cast<int>(DefaultUnitSystem())),
      mDirectory(key, L"Directory", std::wstring()), mLevel(key, L"Level", 0),
      mSaveDirectory(key, L"SaveDirectory", std::wstring())
{
}

UnitSystem_t DefaultUnitSystem()
{
    switch (mat::Units().MeasurementSystem().DistanceUnitsType())
    {
    case mat::DistUnitsStatute:
        return eStatute;
    case mat::DistUnitsMetric:
        return eMetric;
    // Every other distance type ends here, not just nautical.
    default:
        return eNautical;
    }
}

Registry_t& Registry()
{
    // Built once, even when threads race here, so later calls do not work out the default units
    // again.
    static Registry_t theRegistry(win::RegKey_t(win::SettingsKey(), L"POI"));
    return theRegistry;
}
} // namespace poi
