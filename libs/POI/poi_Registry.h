#pragma once
// The POI tool's settings.

#include "WIN/win_RegValue.h"

#include <string>

namespace poi
{
// Values of Units.
enum UnitSystem_t : int
{
    eStatute = 0,
    eMetric = 1,
    eNautical = 2
};

class Registry_t
{
public:
    // Writes the missing defaults.
    explicit Registry_t(const win::RegKey_t& key);

    // The distance-unit system (UnitSystem_t); by default the user's distance units.
    win::RegValue_t<int> mUnits;
    // The last source folder or file; empty by default.
    win::RegValue_t<std::wstring> mDirectory;
    // Prompt level: 0 alerts from the file names, 1 per-file settings; 0 by default.
    win::RegValue_t<int> mLevel;
    // The last folder the POI file was saved to; empty by default.
    win::RegValue_t<std::wstring> mSaveDirectory;
};

// The system of the user's distance units (mat::Units()).
UnitSystem_t DefaultUnitSystem();

// On the "POI" key below win::SettingsKey(), built on first use.
Registry_t& Registry();
} // namespace poi
