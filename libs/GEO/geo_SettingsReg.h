#pragma once
// The records of the position-format settings that describe the user grid, the user datum
// and the Beijing 1954 and Xian 1980 grids, each on its own sub-key of the settings key.
// Missing, unreadable and wrongly sized values take their defaults, written at once; the
// doubles are taken as stored, whatever they hold (a grid refuses to convert with parameters
// that are not finite).

#include "GEO/geo_Datum.h"
#include "GEO/geo_SettingValue.h"
#include "GEO/geo_UserGrid.h"
#include "WIN/win_RegKey.h"

namespace geo
{
// The argument of the Beijing 1954 and Xian 1980 setters.
using Lon0Grid_t = UserGrid_t;

// Sub-key "User Grid": "Lon0" (degrees), "Scale", "FalseEasting", "FalseNorthing" (metres).
// The older 4-byte integers "False Easting" and "False Northing" are moved into the new
// values and removed.
class UserGridReg_t
{
public:
    explicit UserGridReg_t(const win::RegKey_t& parent);

    // Grid 27.
    UserGrid_t Get() const;
    // Writes the four parameters, the central meridian in degrees.
    void Set(const UserGrid_t& grid);

private:
    void Migrate(const wchar_t* oldName, SettingValue_t<double>& value);

    win::RegKey_t mKey;
    SettingValue_t<double> mLon0;
    SettingValue_t<double> mScale;
    SettingValue_t<double> mFalseEasting;
    SettingValue_t<double> mFalseNorthing;
};

// Sub-key "User Datum": "DeltaX", "DeltaY", "DeltaZ" (metres), "Geoid" (the negation of the
// ellipsoidal-heights flag), "SemiMajorAxis" (metres) and "Flatness" (the flattening itself).
// The defaults are those of WGS 84.
class UserDatumReg_t
{
public:
    explicit UserDatumReg_t(const win::RegKey_t& parent);

    // Datum 127.
    Datum_t Get() const;
    void Set(const Datum_t& datum);

private:
    win::RegKey_t mKey;
    SettingValue_t<double> mDeltaX;
    SettingValue_t<double> mDeltaY;
    SettingValue_t<double> mDeltaZ;
    SettingValue_t<bool> mGeoid;
    SettingValue_t<double> mSemiMajorAxis;
    SettingValue_t<double> mFlatness;
};

// A named sub-key with the central meridian "Lon0" (degrees, default 117) of a zoned
// transverse Mercator grid whose scale (1), false easting (500000 m) and false northing (0)
// are fixed: the Beijing 1954 and Xian 1980 grids.
class Lon0GridReg_t
{
public:
    Lon0GridReg_t(const win::RegKey_t& parent, const wchar_t* name, Grids_t id);

    UserGrid_t Get() const;
    // Writes the grid's central meridian in degrees; nothing else is stored.
    void Set(const Lon0Grid_t& grid);

private:
    win::RegKey_t mKey;
    Grids_t mId;
    SettingValue_t<double> mLon0;
};
} // namespace geo
