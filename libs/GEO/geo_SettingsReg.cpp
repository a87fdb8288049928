#include "GEO/geo_SettingsReg.h"

#include "GEO/geo_Semicircle.h"
#include "WIN/win_RegException.h"

#include <cstdint>

namespace geo
{
namespace
{
constexpr double scLon0GridScale = 1.0;
constexpr double scLon0GridFalseEasting = 500000.0;
constexpr double scLon0GridFalseNorthing = 0.0;
constexpr double scLon0GridCentralMeridian = 117.0;
} // namespace

UserGridReg_t::UserGridReg_t(const win::RegKey_t& parent)
    : mKey(parent, L"User Grid"), mLon0(mKey, L"Lon0", 0.0), mScale(mKey, L"Scale", 1.0),
      mFalseEasting(mKey, L"FalseEasting", 0.0), mFalseNorthing(mKey, L"FalseNorthing", 0.0)
{
    Migrate(L"False Easting", mFalseEasting);
    Migrate(L"False Northing", mFalseNorthing);
}

// A failure on the old value ends its migration and leaves it in place.
void UserGridReg_t::Migrate(const wchar_t* oldName, SettingValue_t<double>& value)
{
    if (!mKey.ValueExists(oldName))
        return;
    try
    {
        std::int32_t metres = 0;
        if (mKey.GetBinaryValue(oldName, &metres, sizeof metres) != sizeof metres)
            return;
        value.Write(static_cast<double>(metres));
        mKey.Delete(oldName);
    }
    catch (const win::RegException_t&)
    {
    }
}

UserGrid_t UserGridReg_t::Get() const
{
    return UserGrid_t(eUserGrid, mLon0.Get(), mScale.Get(), mFalseEasting.Get(),
                      mFalseNorthing.Get());
}

void UserGridReg_t::Set(const UserGrid_t& grid)
{
    mLon0.Write(grid.CentralMeridian() * gcDegreesPerRadian);
    mScale.Write(grid.ScaleFactor());
    mFalseEasting.Write(grid.FalseEasting());
    mFalseNorthing.Write(grid.FalseNorthing());
}

UserDatumReg_t::UserDatumReg_t(const win::RegKey_t& parent)
    : mKey(parent, L"User Datum"), mDeltaX(mKey, L"DeltaX", 0.0), mDeltaY(mKey, L"DeltaY", 0.0),
      mDeltaZ(mKey, L"DeltaZ", 0.0), mGeoid(mKey, L"Geoid", true, false, true),
      mSemiMajorAxis(mKey, L"SemiMajorAxis", gcWGS84Spheroid.a),
      mFlatness(mKey, L"Flatness", gcWGS84Spheroid.f)
{
}

Datum_t UserDatumReg_t::Get() const
{
    return Datum_t(eUserDefinedDatum, Spheroid_t(mSemiMajorAxis.Get(), 1.0 / mFlatness.Get()),
                   mDeltaX.Get(), mDeltaY.Get(), mDeltaZ.Get(), !mGeoid.Get());
}

void UserDatumReg_t::Set(const Datum_t& datum)
{
    mDeltaX.Write(datum.Dx());
    mDeltaY.Write(datum.Dy());
    mDeltaZ.Write(datum.Dz());
    mGeoid.Write(!datum.EllipsoidalHeights());
    mSemiMajorAxis.Write(datum.Spheroid().a);
    mFlatness.Write(datum.Spheroid().f);
}

Lon0GridReg_t::Lon0GridReg_t(const win::RegKey_t& parent, const wchar_t* name, Grids_t id)
    : mKey(parent, name), mId(id), mLon0(mKey, L"Lon0", scLon0GridCentralMeridian)
{
}

UserGrid_t Lon0GridReg_t::Get() const
{
    return UserGrid_t(mId, mLon0.Get(), scLon0GridScale, scLon0GridFalseEasting,
                      scLon0GridFalseNorthing);
}

void Lon0GridReg_t::Set(const Lon0Grid_t& grid)
{
    mLon0.Write(grid.CentralMeridian() * gcDegreesPerRadian);
}
} // namespace geo
